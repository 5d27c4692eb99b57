#include <QApplication>

#include <gtest/gtest.h>

// Every test executable runs inside one QApplication on the offscreen platform unless a test
// run asks for another (the X11 tests set QT_QPA_PLATFORM=xcb themselves).
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A child made by a plain fork would share this process's threads and its X connection, and hang
    // on them: the child of a death test starts afresh instead.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
