#pragma once

// A main window over a program folder of the test's own, with the user's settings, window
// sockets and message boxes kept away from the real ones, the shell's starts recorded, a clock
// that moves on by a millisecond at every reading and, unless a test asks for the read threads,
// the files read as each event comes.

#include "app/Main.h"
#include "app/TForm1Probe.h"
#include "platform/Registry.h"
#include "support/Recorders.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

class WindowTest : public ::testing::Test {
protected:
    WindowTest() {
        ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    }
    ~WindowTest() override { CloseWindow(); }

    // The window as a portable program in the test's folder, or over the folders given.
    orbalon::TForm1Probe& OpenWindow() {
        const std::string dir = program.path() + "/";
        return OpenWindow({dir, dir, "mp3", {}, true});
    }
    orbalon::TForm1Probe& OpenWindow(orbalon::ProgramFolders folders) {
        if (folders.OptionFile.empty())
            folders.OptionFile = orbalon::RegistryFilePath();
        probe.reset();
        form = std::make_unique<orbalon::TForm1>(
            orbalon::WindowServices{clock, shell, readsInFlight}, std::move(folders));
        probe = std::make_unique<orbalon::TForm1Probe>(*form);
        return *probe;
    }
    void CloseWindow() {
        probe.reset();
        form.reset();
    }

    TempDir program, config, runtime;
    MessageBoxRecorder boxes;
    StartRecorder shell;
    FakeClock clock{46000.5, 1};
    // Reads on the window's own thread, so that every event shows all it reads before it returns.
    std::size_t readsInFlight = 0;
    std::unique_ptr<orbalon::TForm1> form;
    std::unique_ptr<orbalon::TForm1Probe> probe;
};

} // namespace testing_support
