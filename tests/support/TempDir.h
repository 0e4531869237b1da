#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// A fresh folder below the build tree's folder for them (never below the world-writable /tmp, so
// that programs planted in it can be trusted), removed with everything in it when the object
// goes. Paths it hands out are absolute and never end in '/'.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + relative
    std::string operator/(std::string_view relative) const;

    // Creates the file (and its parent folders) with the given bytes; returns its path.
    std::string write(std::string_view relative, std::string_view bytes) const;
    // Creates the folder and its parents; returns its path.
    std::string mkdir(std::string_view relative) const;

private:
    std::string path_;
};

// The environment variable that, when set, names the folder temporary folders are made in instead
// (a test run as another user needs one that user may write to).
inline constexpr const char* kTempRootVariable = "ORBALON_TEST_TEMP_ROOT";

// The whole contents of a file; throws std::runtime_error when it cannot be read.
std::string ReadWholeFile(const std::string& path);

} // namespace testing_support
