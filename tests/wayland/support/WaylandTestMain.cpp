// The Wayland tests' main: a Qt application for the event loop that the sway IPC client and
// the waits of the Windows port run in; the tests start their own sway, never the user's.

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
