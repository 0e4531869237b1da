// Started by the shell tests. Writes to the file named by ORBALON_ARGV_FILE, each entry ended by
// a NUL: "sid=N" (its session), "streams=devnull" or "streams=other" (where fds 0-2 lead),
// "fds=N" (how many other descriptors it inherited), then its arguments after the name. The file
// appears whole (written aside, then renamed), so a test that sees it can read it.

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool StandardStreamsOnDevNull() {
    struct stat devNull;
    if (::stat("/dev/null", &devNull) != 0)
        return false;
    for (int fd = 0; fd <= 2; ++fd) {
        struct stat st;
        if (::fstat(fd, &st) != 0 || st.st_rdev != devNull.st_rdev || st.st_ino != devNull.st_ino)
            return false;
    }
    return true;
}

int InheritedDescriptors() {
    DIR* dir = ::opendir("/proc/self/fd");
    if (dir == nullptr)
        return -1;
    int count = 0;
    while (const dirent* e = ::readdir(dir)) {
        const int fd = std::atoi(e->d_name);
        if (e->d_name[0] != '.' && fd > 2 && fd != ::dirfd(dir))
            ++count;
    }
    ::closedir(dir);
    return count;
}

} // namespace

int main(int argc, char** argv) {
    const char* target = std::getenv("ORBALON_ARGV_FILE");
    if (target == nullptr)
        return 2;
    std::string record = "sid=" + std::to_string(::getsid(0)) + '\0';
    record += std::string("streams=") + (StandardStreamsOnDevNull() ? "devnull" : "other") + '\0';
    record += "fds=" + std::to_string(InheritedDescriptors()) + '\0';
    for (int i = 1; i < argc; ++i)
        record += std::string(argv[i]) + '\0';
    const std::string part = std::string(target) + ".part";
    FILE* out = std::fopen(part.c_str(), "wb");
    if (out == nullptr)
        return 2;
    const bool written = std::fwrite(record.data(), 1, record.size(), out) == record.size();
    if (std::fclose(out) != 0 || !written)
        return 2;
    return std::rename(part.c_str(), target) == 0 ? 0 : 2;
}
