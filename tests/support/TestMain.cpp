#include <QApplication>
#include <QThreadPool>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// Qt's PDF library keeps a few small objects of a document that failed to load (a file that only
// calls itself a PDF) past the document's end; the leak is the library's, not ours to mend.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt6Pdf.so\n";
}
#endif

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
    // The modules the application loads on first use lie beside its executable, not beside the tests'.
    QCoreApplication::addLibraryPath(QStringLiteral(TAVELIN_MODULE_DIR));
    const int status = RUN_ALL_TESTS();
    // The pool's threads end before the leak check at exit, and with them what their libraries
    // keep for each thread (OpenSSL's error state), which a thread still ending would show as lost.
    QThreadPool::globalInstance()->waitForDone(10000);
    return status;
}
