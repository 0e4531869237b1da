#include "TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace testing_support {

namespace {

// The tests' folder in the build tree, open for every user to pass through whatever the umask
// (the other-user tests need that). What builds this file without one (the benchmarks, which
// start no program) gets the system's temporary folder.
std::string TempRoot() {
    if (const char* root = std::getenv(kTempRootVariable))
        return root;
#ifdef ORBALON_TEST_TEMP_ROOT
    if (::mkdir(ORBALON_TEST_TEMP_ROOT, 0755) == 0)
        ::chmod(ORBALON_TEST_TEMP_ROOT, 0755);
    return ORBALON_TEST_TEMP_ROOT;
#else
    return fs::temp_directory_path().string();
#endif
}

} // namespace

TempDir::TempDir() {
    std::string pattern = TempRoot() + "/orbalon-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Tests may leave folders without permissions behind; give them back before removing.
    for (auto it = fs::recursive_directory_iterator(
             path_, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

std::string TempDir::operator/(std::string_view relative) const {
    return path_ + "/" + std::string(relative);
}

std::string TempDir::write(std::string_view relative, std::string_view bytes) const {
    const fs::path p = *this / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + p.string());
    return p.string();
}

std::string TempDir::mkdir(std::string_view relative) const {
    const fs::path p = *this / relative;
    fs::create_directories(p);
    return p.string();
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace testing_support
