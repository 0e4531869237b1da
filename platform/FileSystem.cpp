#include "platform/FileSystem.h"

#include "platform/Descriptors.h"
#include "util/ExtSys.h"
#include "util/KeyedOrder.h"
#include "util/Parallel.h"
#include "util/TextCodec.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace orbalon {

namespace {

bool StatFollowing(const std::string& path, struct stat& st) {
    return ::stat(path.c_str(), &st) == 0;
}

bool PathPresent(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The entries of folder by their compare form, each the first in listing order of the names
// that share it; empty when the folder cannot be read.
std::unordered_map<std::string, std::string> CaselessNames(const std::string& folder) {
    std::unordered_map<std::string, std::string> names;
    FolderHandle dir(folder.empty() ? "." : folder);
    if (!dir)
        return names;
    while (const dirent* e = dir.next()) {
        const std::string_view name = e->d_name;
        auto [it, added] = names.try_emplace(FileNameKey(name), name);
        if (!added && ListsBefore(name, it->second))
            it->second = std::string(name);
    }
    return names;
}

std::string JoinPath(const std::string& folder, std::string_view name) {
    if (folder.empty())
        return std::string(name);
    if (folder.back() == '/')
        return folder + std::string(name);
    return folder + "/" + std::string(name);
}

// Listings of a network share or a FUSE view often carry no entry types; each such entry then
// costs a request of its own, and these many are sent together.
constexpr std::size_t kMaxExaminationsInFlight = 16;

// What the listing itself tells of an entry's kind; nothing for a link or an untyped entry.
std::optional<EntryKind> ListedKind(unsigned char type) {
    if (type == DT_DIR)
        return EntryKind::Folder;
    if (type == DT_REG)
        return EntryKind::File;
    if (type == DT_LNK || type == DT_UNKNOWN)
        return std::nullopt;
    return EntryKind::Other;
}

struct ListedEntry {
    std::string name;
    std::optional<EntryKind> kind;
};

// The folder's entries but hidden ones, in the order the system gives them, typed where the
// listing or a look at the entry can tell; those that cannot be examined keep no kind.
std::vector<ListedEntry> ReadEntries(const std::string& folder,
                                     const EntryFilter& leaveUnexamined) {
    std::vector<ListedEntry> listed;
    FolderHandle dir(folder);
    if (!dir)
        return listed;
    std::vector<std::size_t> untyped;
    while (const dirent* e = dir.next()) {
        if (e->d_name[0] == '.')
            continue;
        listed.push_back({e->d_name, ListedKind(e->d_type)});
        if (listed.back().kind)
            continue;
        if (leaveUnexamined && leaveUnexamined(listed.back().name))
            listed.back().kind = EntryKind::Unexamined;
        else
            untyped.push_back(listed.size() - 1);
    }
    ForEachIndexInParallel(untyped.size(), kMaxExaminationsInFlight, [&](std::size_t i) {
        ListedEntry& entry = listed[untyped[i]];
        entry.kind = ExamineEntry(JoinPath(folder, entry.name));
    });
    return listed;
}

// Listing order: by the names' keys, and names of one key by their bytes.
bool KeyedBefore(std::string_view keyA, std::string_view nameA, std::string_view keyB,
                 std::string_view nameB) {
    if (const int order = keyA.compare(keyB); order != 0)
        return order < 0;
    return nameA < nameB;
}

bool HasExtension(std::string_view name, const std::string& extKey) {
    if (name.size() < extKey.size())
        return false;
    return FileNameKey(name.substr(name.size() - extKey.size())) == extKey;
}

} // namespace

// A name on disk may be Windows-1251 bytes from a Windows disk or an old archive: it compares
// as the text it decodes to, so that it meets the same name spelled in UTF-8.
std::string FileNameKey(std::string_view name) {
    std::string key = DecodeText(name);
    UpperCaseRusInPlace(key);
    return key;
}

bool ListsBefore(std::string_view a, std::string_view b) {
    return KeyedBefore(FileNameKey(a), a, FileNameKey(b), b);
}

std::string FolderOf(std::string_view path) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return ".";
    return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

std::optional<std::string> ResolvePath(std::string_view path) {
    return CaselessResolver().Resolve(path);
}

const std::unordered_map<std::string, std::string>&
CaselessResolver::Listing(const std::string& folder) {
    const auto it = listings_.find(folder);
    if (it != listings_.end())
        return it->second;
    return listings_.emplace(folder, CaselessNames(folder)).first->second;
}

std::optional<std::string> CaselessResolver::Resolve(std::string_view path) {
    std::string exact(path);
    if (exact.empty())
        return std::nullopt;
    if (PathPresent(exact))
        return exact;
    // Walk the components, taking each exactly when it exists and else its case-insensitive twin.
    std::string resolved = path.front() == '/' ? "/" : "";
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t next = path.find('/', pos);
        if (next == std::string_view::npos)
            next = path.size();
        const std::string_view component = path.substr(pos, next - pos);
        pos = next + 1;
        if (component.empty())
            continue;
        std::string candidate = JoinPath(resolved, component);
        if (component != "." && component != ".." && !PathPresent(candidate)) {
            const auto& names = Listing(resolved);
            const auto match = names.find(FileNameKey(component));
            if (match == names.end())
                return std::nullopt;
            candidate = JoinPath(resolved, match->second);
        }
        resolved = std::move(candidate);
    }
    if (!path.empty() && path.back() == '/' && resolved.back() != '/')
        resolved += '/';
    return resolved;
}

namespace {

// stat of the path, resolving its letter case only when the exact name is not there: the common
// case costs one lookup.
bool StatResolved(std::string_view path, struct stat& st) {
    std::string exact(path);
    if (exact.empty())
        return false;
    if (StatFollowing(exact, st))
        return true;
    if (errno != ENOENT && errno != ENOTDIR)
        return false;
    const auto resolved = ResolvePath(path);
    return resolved && *resolved != exact && StatFollowing(*resolved, st);
}

} // namespace

bool FileExists(std::string_view path) {
    struct stat st;
    return StatResolved(path, st) && S_ISREG(st.st_mode);
}

bool DirectoryExists(std::string_view path) {
    struct stat st;
    return StatResolved(path, st) && S_ISDIR(st.st_mode);
}

bool IsFolder(std::string_view path) {
    struct stat st;
    return StatFollowing(std::string(path), st) && S_ISDIR(st.st_mode);
}

std::optional<EntryKind> ExamineEntry(std::string_view path) {
    struct stat st;
    if (!StatFollowing(std::string(path), st))
        return std::nullopt;
    if (S_ISDIR(st.st_mode))
        return EntryKind::Folder;
    if (S_ISREG(st.st_mode))
        return EntryKind::File;
    return EntryKind::Other;
}

namespace {

struct KeyedListing {
    std::vector<FolderEntry> entries;
    std::vector<std::string> keys; // each entry's FileNameKey
};

KeyedListing ListKeyed(std::string_view folder, const EntryFilter& leaveUnexamined) {
    KeyedListing listing;
    const auto resolved = ResolvePath(folder.empty() ? std::string_view(".") : folder);
    if (!resolved)
        return listing;
    std::vector<ListedEntry> listed = ReadEntries(*resolved, leaveUnexamined);
    std::erase_if(listed, [](const ListedEntry& entry) { return !entry.kind; });
    std::vector<std::string> keys;
    keys.reserve(listed.size());
    for (const auto& entry : listed)
        keys.push_back(FileNameKey(entry.name));
    const auto order = KeyedOrder(
        keys, [&](std::uint32_t a, std::uint32_t b) { return listed[a].name < listed[b].name; });
    listing.entries.reserve(listed.size());
    listing.keys.reserve(listed.size());
    // Copied rather than moved, the names and keys lie in memory in listing order, as every later
    // pass over a big folder's entries reads them.
    for (const std::uint32_t i : order) {
        listing.entries.push_back({listed[i].name, *listed[i].kind});
        listing.keys.push_back(keys[i]);
    }
    return listing;
}

} // namespace

std::vector<FolderEntry> ListFolder(std::string_view folder, const EntryFilter& leaveUnexamined) {
    return ListKeyed(folder, leaveUnexamined).entries;
}

FolderListing::FolderListing(std::string_view folder, const EntryFilter& leaveUnexamined)
    : folder_(folder) {
    KeyedListing listing = ListKeyed(folder, leaveUnexamined);
    entries_ = std::move(listing.entries);
    keys_ = std::move(listing.keys);
}

const FolderEntry* FolderListing::Find(std::string_view name, bool filesOnly) const {
    const std::string wanted = FileNameKey(name);
    const FolderEntry* match = nullptr;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const FolderEntry& e = entries_[i];
        if (filesOnly && e.kind != EntryKind::File)
            continue;
        if (e.name == name)
            return &e;
        if (match == nullptr && keys_[i] == wanted)
            match = &e;
    }
    return match;
}

std::optional<std::string> FolderListing::FileNamed(std::string_view name) const {
    const FolderEntry* file = Find(name, true);
    if (file == nullptr)
        return std::nullopt;
    return file->name;
}

const FolderEntry* FolderListing::EntryNamed(std::string_view name) const {
    return Find(name, false);
}

std::vector<std::string> FolderListing::FilesWithExtension(std::string_view ext) const {
    const std::string extKey = FileNameKey(ext);
    std::vector<std::string> names;
    for (const auto& e : entries_) {
        if (e.kind == EntryKind::File && HasExtension(e.name, extKey))
            names.push_back(e.name);
    }
    return names;
}

std::vector<std::string> ListFilesWithExtension(std::string_view folder, std::string_view ext) {
    return FolderListing(folder).FilesWithExtension(ext);
}

ReadOnlyFile::ReadOnlyFile(std::string&& path, OpenCheck check) : path_(std::move(path)) {
    // O_NONBLOCK so that a FIFO never holds us at open; it is refused right after, or its reads
    // fail.
    constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    fd_.reset(path_.empty() ? -1 : ::open(path_.c_str(), kFlags));
    const bool twinWanted = check != OpenCheck::ExactPlainFile;
    if (!fd_ && twinWanted && (path_.empty() || errno == ENOENT || errno == ENOTDIR)) {
        const auto resolved = ResolvePath(path_);
        if (!resolved || *resolved == path_)
            throw FileError("Cannot open file \"" + path_ + "\". No such file.");
        fd_.reset(::open(resolved->c_str(), kFlags));
        // Not the entry the listing typed.
        check = OpenCheck::PlainFile;
    }
    if (!fd_)
        throw FileError("Cannot open file \"" + path_ + "\". " + std::strerror(errno));
    if (check != OpenCheck::Listed)
        size_ = LookUpSize();
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : fd_(std::move(other.fd_)), path_(std::move(other.path_)), size_(other.size_.load()) {}

std::uint64_t ReadOnlyFile::LookUpSize() const {
    struct stat st;
    if (::fstat(fd_.get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw FileError("Cannot open file \"" + path_ + "\". Not a file.");
    return static_cast<std::uint64_t>(st.st_size);
}

std::uint64_t ReadOnlyFile::size() const {
    std::uint64_t size = size_.load(std::memory_order_relaxed);
    if (size == kSizeUnknown) {
        size = LookUpSize();
        size_.store(size, std::memory_order_relaxed);
    }
    return size;
}

std::size_t ReadOnlyFile::readAt(std::uint64_t offset, void* buf, std::size_t count) const {
    std::size_t done = 0;
    auto* out = static_cast<char*>(buf);
    while (done < count) {
        const ssize_t n =
            ::pread(fd_.get(), out + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw FileError(std::string("Read error. ") + std::strerror(errno));
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void FileHead::ReadUpTo(const ReadOnlyFile& file, std::size_t end) {
    end = static_cast<std::size_t>(std::min<std::uint64_t>(end, file.size()));
    if (end <= size_)
        return;
    std::unique_ptr<char[]> grown(new char[end]);
    std::copy_n(data_.get(), size_, grown.get());
    const std::size_t read = file.readAt(size_, grown.get() + size_, end - size_);
    data_ = std::move(grown);
    size_ += read;
}

std::optional<std::string> ReadFileBytes(std::string_view path, std::size_t maxBytes) {
    try {
        ReadOnlyFile file(path);
        std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), maxBytes)),
                          '\0');
        bytes.resize(file.readAt(0, bytes.data(), bytes.size()));
        return bytes;
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::string WorkingFolder() {
    std::error_code error;
    const auto folder = std::filesystem::current_path(error);
    return error ? std::string(".") : folder.string();
}

} // namespace orbalon
