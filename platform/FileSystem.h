#pragma once

// The file system as the collection expects it: names compare without regard to letter case,
// folders list in name order, names beginning with "." are hidden, and every file is opened for
// reading only. A name compares as its decoded text (a name that is not UTF-8 is Windows-1251),
// while files open by the bytes on disk.

#include "platform/Descriptors.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orbalon {

// The platform's file error: an existing file that cannot be opened or read.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The path as it exists on disk: the exact name when it exists, otherwise for each component the
// entry of its folder whose name equals it under UpperCaseRus (the first in listing order).
// Nothing when some component has no such entry.
std::optional<std::string> ResolvePath(std::string_view path);

// ResolvePath for many paths below the same folders (the entries of a playlist): each folder is
// listed at most once for the life of the object, so it must not outlive the batch it serves.
class CaselessResolver {
public:
    std::optional<std::string> Resolve(std::string_view path);

private:
    // The folder's entries by their UpperCaseRus form, each the first in listing order.
    const std::unordered_map<std::string, std::string>& Listing(const std::string& folder);

    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> listings_;
};

// A plain file (links followed) at the resolved path. FIFOs, devices and folders are not files.
bool FileExists(std::string_view path);
// A folder (links followed) at the resolved path.
bool DirectoryExists(std::string_view path);
// A folder (links followed) at exactly this path, never a name in another letter case: for names
// the user typed, and for folders this program makes.
bool IsFolder(std::string_view path);

// Unexamined: the listing gave no type and the caller asked to settle it itself (see ListFolder).
enum class EntryKind { File, Folder, Other, Unexamined };

struct FolderEntry {
    std::string name;
    EntryKind kind;
};

// The entries of a folder in listing order: by name compared under UpperCaseRus, then by the
// exact bytes. Hidden names (leading ".") never appear; entries that cannot be examined are
// passed over. An unreadable or missing folder lists as empty.
//
// On a network share or a FUSE view the listing often gives no entry types, and each look at an
// entry is a request of its own. An untyped entry whose name leaveUnexamined accepts is listed
// as EntryKind::Unexamined without a look, for a caller that opens it anyway and can tell its
// kind from the open file.
using EntryFilter = std::function<bool(std::string_view name)>;
std::vector<FolderEntry> ListFolder(std::string_view folder,
                                    const EntryFilter& leaveUnexamined = {});

// The kind of the entry at exactly this path, links followed; nothing when it cannot be examined.
std::optional<EntryKind> ExamineEntry(std::string_view path);

// One listing of a folder that answers several questions about it, so that a view built from one
// folder lists it once.
class FolderListing {
public:
    explicit FolderListing(std::string_view folder, const EntryFilter& leaveUnexamined = {});

    // The folder as given.
    const std::string& folder() const { return folder_; }
    const std::vector<FolderEntry>& entries() const { return entries_; }
    // Each entry's FileNameKey, parallel to entries(): the listing's order was made of them.
    const std::vector<std::string>& keys() const { return keys_; }
    // The plain file of that name: the exact name, else the first in listing order whose name
    // equals it under UpperCaseRus. Nothing when there is none.
    std::optional<std::string> FileNamed(std::string_view name) const;
    // The entry of that name, of any kind, by the same rule; null when there is none.
    const FolderEntry* EntryNamed(std::string_view name) const;
    // The plain files whose extension equals ext (with its dot, compared without regard to case),
    // in listing order.
    std::vector<std::string> FilesWithExtension(std::string_view ext) const;

private:
    const FolderEntry* Find(std::string_view name, bool filesOnly) const;

    std::string folder_;
    std::vector<FolderEntry> entries_;
    std::vector<std::string> keys_;
};

// FolderListing(folder).FilesWithExtension(ext).
std::vector<std::string> ListFilesWithExtension(std::string_view folder, std::string_view ext);

// The form names are compared in: the decoded text (see the top of this file) under UpperCaseRus.
std::string FileNameKey(std::string_view name);

// The folder a path names its last component in: "." for a bare name, "/" for one in the root.
std::string FolderOf(std::string_view path);

// True when a comes before b in listing order.
bool ListsBefore(std::string_view a, std::string_view b);

// What opening a file makes sure of besides the open itself.
enum class OpenCheck {
    // That it is a plain file: a look at the open file, which also gives its size.
    PlainFile,
    // The same, at exactly the path given: no twin under another letter case is looked for.
    ExactPlainFile,
    // Nothing more, for an entry its folder's listing has just typed as a plain file, where the
    // look would only repeat the listing. The size is looked up at its first use. Should the
    // entry have turned into something else since, its size is refused; a folder's or a FIFO's
    // reads fail.
    Listed
};

// A file opened for reading only, closed when the object goes. Opening never blocks: a FIFO or
// device is refused, so is a folder.
class ReadOnlyFile {
public:
    // Throws FileError when the file is missing, not a plain file or cannot be opened. A file
    // found under another letter case than the path's is always looked at.
    explicit ReadOnlyFile(std::string_view path, OpenCheck check = OpenCheck::PlainFile)
        : ReadOnlyFile(std::string(path), check) {}
    // The same for a path handed over: kept for the texts of the file's errors, it is moved in.
    ReadOnlyFile(std::string&& path, OpenCheck check);
    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&&) = delete;

    // Throws FileError when a file opened as listed turns out to be no plain file.
    std::uint64_t size() const;
    // Reads up to count bytes at offset into buf; returns the number read (short at the end).
    // Throws FileError on a read error.
    std::size_t readAt(std::uint64_t offset, void* buf, std::size_t count) const;
    int fd() const { return fd_.get(); }

private:
    static constexpr std::uint64_t kSizeUnknown = ~std::uint64_t{0};

    // The size of the plain file open; throws FileError for anything else.
    std::uint64_t LookUpSize() const;

    UniqueFd fd_;
    std::string path_;
    // Settled at the first use for a file opened as listed; any thread may be the one.
    mutable std::atomic<std::uint64_t> size_{kSizeUnknown};
};

// The first bytes of a file, read in as wanted into storage that is never cleared first: a
// picture of megabytes costs its read alone.
class FileHead {
public:
    // Reads on until the first end bytes of the file (fewer at its end) are in. Throws FileError.
    void ReadUpTo(const ReadOnlyFile& file, std::size_t end);
    std::string_view bytes() const { return {data_.get(), size_}; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
};

// The whole file, at most maxBytes of it, or nothing when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(std::string_view path, std::size_t maxBytes);

// The process's working folder, which names on the command line are relative to; "." when it has
// no name any more (it was removed), so that such names stay relative and are refused where a
// folder is needed to place them.
std::string WorkingFolder();

} // namespace orbalon
