#include "platform/Registry.h"

#include "platform/Descriptors.h"
#include "platform/FileSystem.h"
#include "platform/ProgramDir.h"
#include "util/ExtSys.h"
#include "util/Numbers.h"
#include "util/Strings.h"
#include "util/TextCodec.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace orbalon {

namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kRoot = "HKEY_CURRENT_USER";
constexpr std::string_view kDwordMark = "dword:";
// A string whose bytes are not UTF-8 (a folder named in another code page) is kept as its bytes,
// so that the file stays UTF-8 and the value reads back exactly.
constexpr std::string_view kBytesMark = "hex:";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// The file holds a handful of values; a bigger one is not ours and counts as damaged.
constexpr std::size_t kMaxRegistryFileBytes = 1024 * 1024;
// A writer that stopped while holding the lock must not keep both programs from starting: after
// this long the write is given up, as when the file cannot be written.
constexpr std::chrono::milliseconds kLockPatience{1000};
constexpr std::chrono::milliseconds kLockRetryPause{10};
// More links than this in a row is a loop.
constexpr int kMaxLinksFollowed = 40;

std::string CompareForm(std::string_view name) {
    return UpperCaseRus(name);
}

bool StartsWithCaseless(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           CompareForm(text.substr(0, prefix.size())) == CompareForm(prefix);
}

// A key path as asked for: without the backslashes at either end.
std::string_view BareKeyPath(std::string_view path) {
    const std::size_t first = path.find_first_not_of('\\');
    if (first == std::string_view::npos)
        return {};
    return path.substr(first, path.find_last_not_of('\\') - first + 1);
}

bool HasLineBreakOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool IsStorableName(std::string_view name) {
    return IsValidUtf8(name) && !HasLineBreakOrNul(name);
}

bool IsStorableKeyPath(std::string_view path) {
    return !path.empty() && path.front() != '\\' && path.back() != '\\' &&
           path.find("\\\\") == std::string_view::npos && IsStorableName(path);
}

bool IsStorableValue(const RegistryValue& value) {
    const auto* text = std::get_if<std::string>(&value.data);
    return IsStorableName(value.name) && !(text && HasLineBreakOrNul(*text));
}

// --- Reading the text ---------------------------------------------------------------------------

// The string in double quotes that starts at line[pos] (nothing when no quote is there), with
// \\ and \" unescaped; pos moves past the closing quote. Nothing for any other escape or a missing
// closing quote.
std::optional<std::string> ParseQuoted(std::string_view line, std::size_t& pos) {
    if (pos >= line.size() || line[pos] != '"')
        return std::nullopt;
    std::string out;
    for (++pos; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (c == '"') {
            ++pos;
            return out;
        }
        if (c == '\\') {
            if (++pos == line.size() || (line[pos] != '\\' && line[pos] != '"'))
                return std::nullopt;
        }
        out += line[pos];
    }
    return std::nullopt;
}

// One to eight hexadecimal digits, the whole text.
std::optional<std::uint32_t> ParseDword(std::string_view digits) {
    std::uint32_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, 16);
    if (digits.size() > 8 || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// Two-digit hexadecimal bytes separated by commas. A list whose bytes are UTF-8 text would be
// written back as a string, and one holding a line break or NUL as no string at all: nothing.
std::optional<std::string> ParseByteList(std::string_view list) {
    std::string bytes;
    for (std::size_t pos = 0; pos < list.size(); pos += 3) {
        const auto high = HexDigitValue(list[pos]);
        const auto low = pos + 1 < list.size() ? HexDigitValue(list[pos + 1]) : std::nullopt;
        if (!high || !low || (pos + 2 < list.size() && list[pos + 2] != ','))
            return std::nullopt;
        bytes += static_cast<char>(*high * 16 + *low);
    }
    if (IsValidUtf8(bytes) || HasLineBreakOrNul(bytes) || list.ends_with(','))
        return std::nullopt;
    return bytes;
}

// `@=...` or `"name"=...` with a "string", hex: byte list or dword:hex value.
std::optional<RegistryValue> ParseValueLine(std::string_view line) {
    RegistryValue value;
    std::size_t pos = 0;
    if (line.front() == '@') {
        pos = 1;
    } else {
        auto name = ParseQuoted(line, pos);
        if (!name)
            return std::nullopt;
        value.name = std::move(*name);
    }
    if (pos >= line.size() || line[pos] != '=')
        return std::nullopt;
    const std::string_view data = line.substr(pos + 1);
    if (!data.empty() && data.front() == '"') {
        pos = 0;
        auto text = ParseQuoted(data, pos);
        if (!text || pos != data.size())
            return std::nullopt;
        value.data = std::move(*text);
        return value;
    }
    if (StartsWithCaseless(data, kBytesMark)) {
        auto bytes = ParseByteList(data.substr(kBytesMark.size()));
        if (!bytes)
            return std::nullopt;
        value.data = std::move(*bytes);
        return value;
    }
    if (!StartsWithCaseless(data, kDwordMark))
        return std::nullopt;
    const auto number = ParseDword(data.substr(kDwordMark.size()));
    if (!number)
        return std::nullopt;
    value.data = *number;
    return value;
}

// The key path of a `[HKEY_CURRENT_USER\...]` line ("" for the root itself).
std::optional<std::string> ParseKeyHeader(std::string_view line) {
    if (line.size() < 2 || line.back() != ']')
        return std::nullopt;
    const std::string_view inner = line.substr(1, line.size() - 2);
    if (!StartsWithCaseless(inner, kRoot))
        return std::nullopt;
    const std::string_view rest = inner.substr(kRoot.size());
    if (rest.empty())
        return std::string();
    if (rest.front() != '\\' || !IsStorableKeyPath(rest.substr(1)))
        return std::nullopt;
    return std::string(rest.substr(1));
}

// The first of items whose name (nameOf) equals name without regard to case.
template <typename Items, typename NameOf>
auto FindCaseless(Items& items, std::string_view name, NameOf nameOf) {
    const std::string wanted = CompareForm(name);
    return std::find_if(items.begin(), items.end(), [&](const auto& item) {
        return CompareForm(std::invoke(nameOf, item)) == wanted;
    });
}

RegistryKey& KeyFor(RegistryContents& contents, std::string_view path) {
    const auto it = FindCaseless(contents, path, &RegistryKey::path);
    if (it != contents.end())
        return *it;
    return contents.emplace_back(RegistryKey{std::string(path), {}});
}

void SetValue(RegistryKey& key, const RegistryValue& value) {
    const auto it = FindCaseless(key.values, value.name, &RegistryValue::name);
    if (it != key.values.end())
        it->data = value.data;
    else
        key.values.push_back(value);
}

// --- Writing the text ---------------------------------------------------------------------------

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + '"';
}

std::string ByteList(std::string_view bytes) {
    std::string list(kBytesMark);
    for (const char c : bytes) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02x,", static_cast<unsigned char>(c));
        list += digits;
    }
    list.pop_back();
    return list;
}

std::string FormatValue(const RegistryValue& value) {
    std::string line = value.name.empty() ? "@" : Quoted(value.name);
    line += '=';
    if (const auto* text = std::get_if<std::string>(&value.data)) {
        line += IsValidUtf8(*text) ? Quoted(*text) : ByteList(*text);
    } else {
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08x",
                      static_cast<unsigned>(std::get<0>(value.data)));
        line += std::string(kDwordMark) + digits;
    }
    return line;
}

// --- The file -----------------------------------------------------------------------------------

// The file's contents; empty when it is missing, nothing when it is damaged or unreadable.
std::optional<RegistryContents> LoadRegistryFile(const std::string& file) {
    struct stat st;
    if (::stat(file.c_str(), &st) != 0)
        return errno == ENOENT ? std::optional<RegistryContents>(RegistryContents{}) : std::nullopt;
    const auto bytes = ReadFileBytes(file, kMaxRegistryFileBytes + 1);
    if (!bytes || bytes->size() > kMaxRegistryFileBytes)
        return std::nullopt;
    return ParseRegistryText(*bytes);
}

// The folder and its missing parents, new ones with mode 0700.
bool MakeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string prefix = folder.substr(0, slash);
        if (::mkdir(prefix.c_str(), 0700) != 0 && !(errno == EEXIST && IsFolder(prefix)))
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

// An exclusive flock on a lock file, held while the object lives; not held when another
// process keeps it longer than kLockPatience.
class FileLock {
public:
    explicit FileLock(const std::string& path)
        : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600)) {
        if (fd_ && !TakeWithin(kLockPatience))
            fd_.reset();
    }
    bool held() const { return static_cast<bool>(fd_); }

private:
    bool TakeWithin(std::chrono::milliseconds patience) const {
        const auto giveUp = std::chrono::steady_clock::now() + patience;
        for (;;) {
            if (::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0)
                return true;
            if ((errno != EWOULDBLOCK && errno != EINTR) ||
                std::chrono::steady_clock::now() >= giveUp)
                return false;
            std::this_thread::sleep_for(kLockRetryPause);
        }
    }

    UniqueFd fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void SyncFolder(const std::string& folder) {
    const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        ::fsync(fd.get());
}

// The file a chain of links ends at (the path itself when it is no link), so that a file kept in a
// dotfiles folder and linked into place is written where it lives and the links stay. Nothing
// for a loop.
std::optional<std::string> LinkTarget(std::string path) {
    for (int followed = 0; followed < kMaxLinksFollowed; ++followed) {
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0)
            return errno == EINVAL || errno == ENOENT ? std::optional(path) : std::nullopt;
        target.resize(static_cast<std::size_t>(length));
        path = target.starts_with('/') ? target : FolderOf(path) + "/" + target;
    }
    return std::nullopt;
}

// Replaces the file by one holding text, so that a reader sees the old file or the new one whole.
bool ReplaceFile(const std::string& file, std::string_view text) {
    std::string temp = file + ".tmp-XXXXXX";
    UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd)
        return false;
    const bool written = WriteAll(fd.get(), text) && ::fsync(fd.get()) == 0;
    const bool closed = fd.close();
    if (!written || !closed || ::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is done; syncing the folder only makes it survive a power cut.
    SyncFolder(FolderOf(file));
    return true;
}

} // namespace

std::optional<RegistryContents> ParseRegistryText(std::string_view bytes) {
    std::string_view text = bytes;
    if (text.starts_with(kUtf8Mark))
        text.remove_prefix(kUtf8Mark.size());
    // Text in another code page would be rewritten in UTF-8, changing every other program's values.
    if (!IsValidUtf8(text) || text.find('\0') != std::string_view::npos)
        return std::nullopt;
    RegistryContents contents;
    bool headerSeen = false;
    RegistryKey* current = nullptr;
    for (const std::string& rawLine : SplitLines(text)) {
        const std::string line = Trim(rawLine);
        if (line.empty())
            continue;
        if (!headerSeen) {
            if (line != kHeader)
                return std::nullopt;
            headerSeen = true;
        } else if (line.front() == '[') {
            const auto path = ParseKeyHeader(line);
            if (!path)
                return std::nullopt;
            current = &KeyFor(contents, *path);
        } else {
            const auto value = ParseValueLine(line);
            if (!value || current == nullptr)
                return std::nullopt;
            SetValue(*current, *value);
        }
    }
    return contents;
}

std::string FormatRegistryText(const RegistryContents& contents) {
    std::string text = std::string(kHeader) + "\n";
    for (const RegistryKey& key : contents) {
        text += "\n[" + std::string(kRoot);
        if (!key.path.empty())
            text += "\\" + key.path;
        text += "]\n";
        for (const RegistryValue& value : key.values)
            text += FormatValue(value) + "\n";
    }
    return text;
}

std::string RegistryFilePath() {
    return OptionFilePath(ThisProcessEnvironment());
}

Registry::Registry(std::string file)
    : file_(std::move(file)), contents_(LoadRegistryFile(file_).value_or(RegistryContents{})) {}

const RegistryKey* Registry::FindKey(std::string_view keyPath) const {
    const auto it = FindCaseless(contents_, BareKeyPath(keyPath), &RegistryKey::path);
    return it == contents_.end() ? nullptr : &*it;
}

const RegistryValue* Registry::FindValue(std::string_view keyPath, std::string_view name) const {
    const RegistryKey* key = FindKey(keyPath);
    if (key == nullptr)
        return nullptr;
    const auto it = FindCaseless(key->values, name, &RegistryValue::name);
    return it == key->values.end() ? nullptr : &*it;
}

bool Registry::KeyExists(std::string_view keyPath) const {
    const std::string wanted = CompareForm(BareKeyPath(keyPath));
    return std::any_of(contents_.begin(), contents_.end(), [&](const RegistryKey& key) {
        const std::string have = CompareForm(key.path);
        return wanted.empty() || have == wanted ||
               (have.size() > wanted.size() && have.starts_with(wanted) &&
                have[wanted.size()] == '\\');
    });
}

std::optional<std::uint32_t> Registry::ReadDword(std::string_view keyPath,
                                                 std::string_view name) const {
    const RegistryValue* value = FindValue(keyPath, name);
    const auto* number = value ? std::get_if<std::uint32_t>(&value->data) : nullptr;
    return number ? std::optional(*number) : std::nullopt;
}

std::optional<std::string> Registry::ReadString(std::string_view keyPath,
                                                std::string_view name) const {
    const RegistryValue* value = FindValue(keyPath, name);
    const auto* text = value ? std::get_if<std::string>(&value->data) : nullptr;
    return text ? std::optional(*text) : std::nullopt;
}

bool Registry::SetValues(std::string_view keyPath, const std::vector<RegistryValue>& values) {
    const std::string_view path = BareKeyPath(keyPath);
    if (file_.empty() || file_.back() == '/' || !IsStorableKeyPath(path) ||
        !std::all_of(values.begin(), values.end(), IsStorableValue))
        return false;
    const std::string folder = FolderOf(file_);
    if (!MakeFolders(folder))
        return false;
    const FileLock lock(file_ + ".lock");
    if (!lock.held())
        return false;
    // Read again under the lock: another process may have written since this one last read.
    auto contents = LoadRegistryFile(file_);
    if (!contents)
        return false;
    RegistryKey& key = KeyFor(*contents, path);
    for (const RegistryValue& value : values)
        SetValue(key, value);
    const auto target = LinkTarget(file_);
    if (!target || !ReplaceFile(*target, FormatRegistryText(*contents)))
        return false;
    contents_ = std::move(*contents);
    return true;
}

} // namespace orbalon
