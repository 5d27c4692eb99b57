/*
 * Checks that DesktopWorkspace opens addresses through QDesktopServices and reveals files through
 * the file manager on D-Bus, with the parent folder as the fallback. UrlRecorder catches what
 * would be opened, FakeFileManager catches ShowItems, and PrivateBus supplies a bus where only the
 * test's own services exist. The service and object must be registered before reveal() is called,
 * and the event loop must run for the call to arrive.
 */
#include "platform/desktop/DesktopWorkspace.h"

#include <QDBusConnection>
#include <QDesktopServices>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Records the addresses QDesktopServices would hand to the desktop, so nothing is launched.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    UrlRecorder()
    {
        // The handler is looked up by its name as text, so "record" has to remain a slot with
        // exactly that name.
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "record");
    }
    ~UrlRecorder() override
    {
        // Handlers apply to the whole process and point at this object, so leaving them set would
        // send later addresses to a destroyed recorder.
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    QList<QUrl> urls;

public Q_SLOTS:
    void record(const QUrl& url) { urls.append(url); }
};

// A file manager on the bus, answering ShowItems.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList shown;
    QString startupId;

public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString& startup)
    {
        shown = uris;
        startupId = startup;
    }
};

// A bus of the test's own, so that no other test's file manager answers.
class PrivateBus {
public:
    PrivateBus()
    {
        // With --nofork the daemon stays the direct child that kill() reaches, and the address
        // arrives on its standard output.
        daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                      QStringLiteral("--print-address=1")});
        // If no address is printed in time, the line read is empty and so is the address, which a
        // test can assert on.
        daemon.waitForReadyRead(10000);
        address = QString::fromUtf8(daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        // Qt keeps connections by name for the whole process. Without this, the next bus asking
        // for "call" would be handed the connection to the old daemon.
        QDBusConnection::disconnectFromBus(QStringLiteral("serve"));
        QDBusConnection::disconnectFromBus(QStringLiteral("call"));
        daemon.kill();
        daemon.waitForFinished();
    }

    QDBusConnection connect(const QString& name) const { return QDBusConnection::connectToBus(address, name); }

    QProcess daemon;
    QString address;
};

TEST(DesktopWorkspace, OpensThroughTheDesktop)
{
    UrlRecorder recorder;
    // No connection was ever made under this name, so it is a disconnected one: opening an address
    // must work without a bus.
    DesktopWorkspace workspace(QDBusConnection(QStringLiteral("none")));
    workspace.open(QUrl(QStringLiteral("https://example.org/")));
    EXPECT_EQ(recorder.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/"))});
}

TEST(DesktopWorkspace, RevealsInTheFileManager)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty());
    QDBusConnection serve = bus.connect(QStringLiteral("serve"));
    FakeFileManager manager;
    ASSERT_TRUE(serve.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    ASSERT_TRUE(serve.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                     QDBusConnection::ExportAllSlots));
    UrlRecorder recorder;
    DesktopWorkspace workspace(bus.connect(QStringLiteral("call")));
    workspace.reveal(QStringLiteral("/home/u/Tavelin/a b.pdf"));
    // Waiting runs the event loop, which lets the fake manager in this same thread receive the
    // call.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !manager.shown.isEmpty(); }, 10000));
    EXPECT_EQ(manager.shown, QStringList{QStringLiteral("file:///home/u/Tavelin/a%20b.pdf")});
    // Gives a wrongly triggered fallback time to show up before the recorder is checked.
    QTest::qWait(50);
    EXPECT_TRUE(recorder.urls.isEmpty());
}

TEST(DesktopWorkspace, OpensTheFolderWhenNoFileManagerAnswers)
{
    // Nobody registers the file manager's name on this bus, so the call fails and the folder
    // holding the file is opened instead.
    PrivateBus bus;
    UrlRecorder recorder;
    DesktopWorkspace workspace(bus.connect(QStringLiteral("call")));
    workspace.reveal(QStringLiteral("/home/u/Tavelin/a.pdf"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !recorder.urls.isEmpty(); }, 10000));
    EXPECT_EQ(recorder.urls, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/home/u/Tavelin"))});

    // The newer recorder takes over the schemes, so the address lands here. Without a connection
    // the fallback happens inside reveal(), hence no waiting.
    UrlRecorder again;
    DesktopWorkspace disconnected(QDBusConnection(QStringLiteral("none")));
    disconnected.reveal(QStringLiteral("/srv/x/y.txt"));
    EXPECT_EQ(again.urls, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/srv/x"))});
}

} // namespace

#include "DesktopWorkspaceTest.moc"
