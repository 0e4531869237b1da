#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

// Window tests run on Qt's offscreen platform unless the caller asks for another (for example
// xcb under Xvfb, to look at what the tests build).
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
