#pragma once

// A main window over a program folder of the test's own, with the user's settings, window
// sockets and message boxes kept away from the real ones.

#include "app/Main.h"
#include "app/ProgramDir.h"
#include "platform/MessageBox.h"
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
        orbalon::SetProgramDirForTests(program.path());
    }
    ~WindowTest() override { orbalon::SetProgramDirForTests({}); }

    orbalon::TForm1& OpenWindow() {
        form = std::make_unique<orbalon::TForm1>();
        return *form;
    }

    TempDir program, config, runtime;
    orbalon::MessageBoxRecorder boxes;
    std::unique_ptr<orbalon::TForm1> form;
};

} // namespace testing_support
