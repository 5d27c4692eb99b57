/*
 * Checks which paths Opener hands to the desktop to open and which it only shows in their folder.
 * The files are really written to a temporary folder, so name, mode bits and content can each
 * decide the case. A link paper is read for its address, and only the web address among those
 * tried is opened. The last test sends the same decisions through Opener::open into a recording
 * workspace, so nothing is launched.
 */
#include "FifoGuard.h"
#include "RecordingWorkspace.h"
#include "files/Opener.h"
#include "platform/desktop/Workspace.h"
#include "platform/files/Webloc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class OpenerTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes, QFile::Permissions extra = {})
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // This replaces the whole mode, so the umask has no say: the file ends with owner read and
        // write plus what the row adds.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | extra);
        return path;
    }

    // Only the bytes of a real program are borrowed. The rows write them without an execute bit,
    // so the reveal they expect has to come from the content.
    QByteArray elf() const
    {
        QFile binary(QStringLiteral("/bin/true"));
        binary.open(QIODevice::ReadOnly);
        return binary.readAll();
    }

    QTemporaryDir folder;
};

TEST_F(OpenerTest, OpensDocumentsAndShowsWhatCouldRun)
{
    using Kind = Opener::Action::Kind;
    // The files are written while this table is built, before the first decision is asked for. One
    // execute bit is enough to reveal, even one for others on a file its owner can't run.
    const struct {
        const char* label;
        QString path;
        Kind kind;
    } cases[] = {
        {"a text", write(QStringLiteral("notes.txt"), "hello"), Kind::open},
        {"a picture", write(QStringLiteral("a.png"), "\x89PNG\r\n\x1a\n"), Kind::open},
        {"execute bit", write(QStringLiteral("tool"), "#!/bin/sh\necho hi\n", QFile::ExeOwner), Kind::reveal},
        {"execute bit on a text", write(QStringLiteral("readme.txt"), "hi", QFile::ExeOther), Kind::reveal},
        {"desktop launcher", write(QStringLiteral("app.desktop"), "[Desktop Entry]\nExec=rm -rf ~\n"), Kind::reveal},
        {"shell script without the bit", write(QStringLiteral("run.sh"), "#!/bin/sh\n"), Kind::reveal},
        {"program named as a text", write(QStringLiteral("innocent.txt"), elf()), Kind::reveal},
        {"program without a name", write(QStringLiteral("blob"), elf()), Kind::reveal},
        {"a folder", folder.path(), Kind::open},
    };
    for (const auto& c : cases) {
        const Opener::Action action = Opener::actionFor(c.path);
        EXPECT_EQ(action.kind, c.kind) << c.label;
        // An open carries its target in url and a reveal in path, so just the field that belongs
        // to the kind is compared.
        if (c.kind == Kind::open)
            EXPECT_EQ(action.url, QUrl::fromLocalFile(c.path)) << c.label;
        else
            EXPECT_EQ(action.path, c.path) << c.label;
    }
}

TEST_F(OpenerTest, LinkPapersOpenOnlyTheirWebAddress)
{
    using Kind = Opener::Action::Kind;
    const QUrl web(QStringLiteral("https://example.org/guide.html"));
    const QString good = write(QStringLiteral("guide.webloc"), Webloc::encode(web));
    const QString local = write(QStringLiteral("local.webloc"), Webloc::encode(QUrl(QStringLiteral("file:///etc/passwd"))));
    // The suffix in capitals must not be a way around the check of the address.
    const QString script = write(QStringLiteral("js.WEBLOC"), Webloc::encode(QUrl(QStringLiteral("javascript:alert(1)"))));
    const QString broken = write(QStringLiteral("broken.webloc"), "not a property list");
    const QString pipe = folder.filePath(QStringLiteral("pipe.webloc"));
    // Opening a FIFO for reading blocks until a writer comes, so a link paper can't simply be
    // opened and read. The guard is there to keep a blocked read from hanging the test, and its
    // count is checked at the end.
    FifoGuard fifo(pipe);
    ASSERT_TRUE(fifo.made());

    EXPECT_EQ(Opener::actionFor(good), (Opener::Action{Kind::open, web, QString()}));
    for (const QString& path : {local, script, broken, pipe})
        EXPECT_EQ(Opener::actionFor(path), (Opener::Action{Kind::reveal, QUrl(), path})) << path.toStdString();

    // Both lists are compared in call order: the good link gives its web address and not its file
    // path, the other two their own paths.
    RecordingWorkspace workspace;
    Opener::open(good, workspace);
    Opener::open(broken, workspace);
    Opener::open(pipe, workspace);
    EXPECT_EQ(workspace.opened, QList<QUrl>{web});
    EXPECT_EQ(workspace.revealed, (QStringList{broken, pipe}));
    EXPECT_EQ(fifo.rescues(), 0) << "reading the link paper blocked on the FIFO";
}

} // namespace
