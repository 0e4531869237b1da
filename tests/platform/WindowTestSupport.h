#pragma once

// Fixtures for tests that talk over window sockets: a runtime folder of the test's own, so that
// parallel tests never meet, and a window that records what it receives.

#include "platform/WindowMessages.h"
#include "support/TempDir.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Points XDG_RUNTIME_DIR at a fresh temporary folder while it lives.
class PrivateRuntimeDir {
public:
    PrivateRuntimeDir();
    ~PrivateRuntimeDir();
    PrivateRuntimeDir(const PrivateRuntimeDir&) = delete;
    PrivateRuntimeDir& operator=(const PrivateRuntimeDir&) = delete;

    const TempDir& folder() const { return folder_; }

private:
    TempDir folder_;
    std::optional<std::string> previous_;
};

// A window of a class that answers every message with reply() and keeps a copy of each.
class RecordingWindow {
public:
    explicit RecordingWindow(std::string className = "Winamp v1.x");

    bool exists() const { return window_ != nullptr; }
    orbalon::HWND handle() const { return window_->handle(); }
    void setReply(std::int32_t reply);
    // Messages after the first count are still recorded but left unanswered, as by a player that
    // hangs or goes away; nothing answers all of them again.
    void answerOnly(std::optional<std::size_t> count);
    std::vector<orbalon::WindowMessage> received() const;
    // Stops the window; its socket file goes with it.
    void destroy() { window_.reset(); }

private:
    mutable std::mutex mutex_;
    std::vector<orbalon::WindowMessage> received_;
    std::int32_t reply_ = 0;
    std::optional<std::size_t> answered_;
    std::unique_ptr<orbalon::MessageWindow> window_;
};

// A socket file of className bound by the test itself, listening when asked but never accepting.
// When the object goes the file stays behind, stale, as a crashed player leaves it.
class RawSocketFile {
public:
    RawSocketFile(const std::string& className, bool listening);
    ~RawSocketFile();
    RawSocketFile(const RawSocketFile&) = delete;
    RawSocketFile& operator=(const RawSocketFile&) = delete;

private:
    int fd_ = -1;
};

void MakeStaleSocketFile(const std::string& className);

} // namespace testing_support
