#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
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

namespace {

// Named so that its threads can be told from those of other pools (a thread takes its pool's name).
const char* const globalPoolName = "Global pool";

// Whether a thread of the global pool is still there, ending or not.
bool poolThreadsLeft()
{
    const QString tasks = QStringLiteral("/proc/self/task");
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks + u'/' + task + QStringLiteral("/comm"));
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == globalPoolName)
            return true;
    }
    return false;
}

// The global pool's threads end before the leak check at exit, and with them what their libraries
// keep for each thread (OpenSSL's error state), which a thread still ending would show as lost.
// Qt's threads are detached: waitForDone() returns once each has finished its run, while the
// thread itself may still be freeing that state.
void awaitPoolThreadsGone()
{
    QThreadPool::globalInstance()->waitForDone(10000);
    QElapsedTimer waited;
    waited.start();
    while (poolThreadsLeft() && waited.elapsed() < 10000)
        QThread::msleep(5);
}

} // namespace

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
    QThreadPool::globalInstance()->setObjectName(QString::fromLatin1(globalPoolName));
    // The modules the application loads on first use lie beside its executable, not beside the tests'.
    QCoreApplication::addLibraryPath(QStringLiteral(TAVELIN_MODULE_DIR));
    const int status = RUN_ALL_TESTS();
    awaitPoolThreadsGone();
    return status;
}
