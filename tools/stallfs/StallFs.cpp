// stallfs SOURCE MOUNTPOINT --flag FILE [--under PATH]... [--closes]
//
// A read-only view of SOURCE whose requests stop being answered while FILE exists, as a network
// share does when its server goes away: each lookup, listing, open and read that arrives while
// the flag is up waits until it is taken down, then is served. With --under, only the listing of
// PATH (relative to SOURCE) and requests for what lies in it wait; the rest answers on. The
// view caches nothing, so a request that the kernel could answer from an earlier one still
// reaches it. With --closes, closing a file waits too (the kernel waits on the view for the
// close's flush), as on a share whose client tells the server of every close. Unmount with
// `fusermount3 -u MOUNTPOINT` (take the flag down first, or blocked readers see the view vanish).
#define FUSE_USE_VERSION 31
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fuse3/fuse.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::string root;
std::string flag;
std::vector<std::string> stalledPaths; // each begins with "/"
bool stallCloses = false;

// A stalled folder's own entry still answers: its lookup runs under the lock of the folder above,
// and holding that would stall the folder's neighbours too. What lies in it, and its listing, wait.
enum class Request { Entry, Listing };

bool Stalled(std::string_view path, Request request) {
    if (stalledPaths.empty())
        return true;
    for (const std::string& s : stalledPaths) {
        if (path.starts_with(s + "/") || (path == s && request == Request::Listing))
            return true;
    }
    return false;
}

// Waits while the flag is up; the request is then served as usual.
std::string Late(const char* path, Request request = Request::Entry) {
    while (Stalled(path, request) && ::access(flag.c_str(), F_OK) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return root + path;
}

void* Init(fuse_conn_info* conn, fuse_config* cfg) {
    conn->want &= ~FUSE_CAP_READDIRPLUS;
    cfg->entry_timeout = 0;
    cfg->attr_timeout = 0;
    cfg->negative_timeout = 0;
    cfg->direct_io = 1;
    return nullptr;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info*) {
    return ::lstat(Late(path).c_str(), st) == 0 ? 0 : -errno;
}

int ReadDir(const char* path, void* buf, fuse_fill_dir_t filler, off_t, fuse_file_info*,
            fuse_readdir_flags) {
    DIR* d = ::opendir(Late(path, Request::Listing).c_str());
    if (!d)
        return -errno;
    for (dirent* e; (e = ::readdir(d)) != nullptr;)
        if (filler(buf, e->d_name, nullptr, 0, fuse_fill_dir_flags{}))
            break;
    ::closedir(d);
    return 0;
}

int ReadLink(const char* path, char* buf, size_t size) {
    const ssize_t n = ::readlink(Late(path).c_str(), buf, size - 1);
    if (n < 0)
        return -errno;
    buf[n] = 0;
    return 0;
}

int Open(const char* path, fuse_file_info* fi) {
    if (fi->flags & (O_WRONLY | O_RDWR))
        return -EROFS;
    const int fd = ::open(Late(path).c_str(), fi->flags);
    if (fd < 0)
        return -errno;
    fi->fh = static_cast<uint64_t>(fd);
    return 0;
}

int Read(const char* path, char* buf, size_t size, off_t off, fuse_file_info* fi) {
    Late(path);
    const ssize_t n = ::pread(static_cast<int>(fi->fh), buf, size, off);
    return n < 0 ? -errno : static_cast<int>(n);
}

int Flush(const char* path, fuse_file_info*) {
    Late(path);
    return 0;
}

int Release(const char*, fuse_file_info* fi) {
    ::close(static_cast<int>(fi->fh));
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: stallfs SOURCE MOUNTPOINT --flag FILE [--under PATH]... [--closes]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const char* source = nullptr;
    const char* mountpoint = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--flag") && i + 1 < argc)
            flag = argv[++i];
        else if (!std::strcmp(argv[i], "--under") && i + 1 < argc)
            stalledPaths.push_back("/" + std::string(argv[++i]));
        else if (!std::strcmp(argv[i], "--closes"))
            stallCloses = true;
        else if (!source)
            source = argv[i];
        else if (!mountpoint)
            mountpoint = argv[i];
        else
            return Usage();
    }
    char resolved[PATH_MAX];
    if (!source || !mountpoint || flag.empty())
        return Usage();
    if (!::realpath(source, resolved)) {
        std::perror(source);
        return 1;
    }
    root = resolved;
    // libfuse changes to "/" before it serves, so a relative flag would name another file.
    if (flag.front() != '/') {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd)) {
            std::perror("getcwd");
            return 1;
        }
        flag = std::string(cwd) + "/" + flag;
    }
    fuse_operations ops{};
    ops.init = Init;
    ops.getattr = GetAttr;
    ops.readdir = ReadDir;
    ops.readlink = ReadLink;
    ops.open = Open;
    ops.read = Read;
    ops.release = Release;
    if (stallCloses)
        ops.flush = Flush;
    char options[] = "ro,max_threads=64";
    char foreground[] = "-f";
    char dashO[] = "-o";
    char* fuseArgv[] = {argv[0], const_cast<char*>(mountpoint), foreground, dashO, options,
                        nullptr};
    return fuse_main(5, fuseArgv, &ops, nullptr);
}
