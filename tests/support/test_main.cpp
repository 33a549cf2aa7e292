#include "app/ContextMenuAccessible.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test program runs with a QApplication on the offscreen platform (unless the caller
// chose another), so real widgets and a real editor can be made without a display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("VARMO_TEST_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else
        qputenv("QT_QPA_PLATFORM", qgetenv("VARMO_TEST_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    // As the program does, before anything reads the application's accessible object.
    ContextMenuAccessible::install();
    QApplication app(argc, argv);
    // The recovery copies of every program a test makes or starts go into a folder of this
    // test program's own, never into the user's, and no test sees another's.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    return RUN_ALL_TESTS();
}
