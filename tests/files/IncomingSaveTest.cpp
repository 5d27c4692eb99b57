/*
 * Files real items into a scratch folder and checks what lands on disk: names, bytes, dates and
 * the sentences reported for failures. Items are built by hand or come from read and load, then go
 * through save or through begin, which returns a Work that files only once it is called. Both end
 * in an Outcome with the placed paths and the problems. QCoro::waitFor blocks each test until the
 * coroutine has finished. Existing papers must never be replaced, whether notes arrive one by one
 * or all at once.
 */
#include "FakePromiseReceiver.h"
#include "ScopedEnv.h"
#include "Scratch.h"
#include "files/Incoming.h"
#include "files/IncomingSave.h"
#include "platform/drops/ItemProvider.h"
#include "platform/drops/MimeItemProvider.h"
#include "platform/drops/Pasteboard.h"
#include "platform/files/AddedDate.h"

#include <QBuffer>
#include <QCoroTask>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Runs save to its end, so the caller can look at the disk straight away. By default files are
// moved, not copied.
PutAway::Outcome saved(const Incoming::Item& item, const QString& folder, bool copy = false)
{
    return QCoro::waitFor(Incoming::save(item, folder, copy));
}

QString nameOf(const QString& path)
{
    return QFileInfo(path).fileName();
}

QByteArray encoded(const char* format)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::cyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The "URL" entry as Python's property-list reader sees it.
QString urlByPython(const QString& path)
{
    // Reads the property list with a parser other than the one under test, so a mistake in writing
    // cannot be hidden by the same mistake in reading. The path goes in as an argument and needs
    // no quoting. The script fails if there is any key besides URL, and it uses write because
    // print would add a line feed to the address. Needs python3 on the PATH.
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"),
                                             QStringLiteral("import plistlib, sys\n"
                                                            "d = plistlib.load(open(sys.argv[1], 'rb'))\n"
                                                            "assert list(d) == ['URL']\n"
                                                            "sys.stdout.write(d['URL'])"),
                                             path});
    python.waitForFinished(20000);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QString::fromUtf8(python.readAllStandardOutput());
}

// Each test gets a fresh fixture, so numbering starts anew. The order of the members matters, as
// folder is computed from scratch. The folder itself is not created here; saving has to make it.
class SaveTest : public ::testing::Test {
protected:
    Scratch scratch;
    QString folder = scratch.path(QStringLiteral("Tavelin"));
};

TEST_F(SaveTest, NotesEndWithOneLineFeed)
{
    // The text has no line feed at its end, so one is added.
    const PutAway::Outcome list = saved(Incoming::Text{QStringLiteral("Shopping list\nmilk\neggs")}, folder);
    ASSERT_EQ(list.placed.size(), 1);
    EXPECT_EQ(nameOf(list.placed[0]), QStringLiteral("Shopping list.txt"));
    EXPECT_EQ(Scratch::read(list.placed[0]), "Shopping list\nmilk\neggs\n");

    // The same first line asks for the same name, and the number goes before the extension. This
    // text already ends with a line feed and must not get a second one.
    const PutAway::Outcome again = saved(Incoming::Text{QStringLiteral("Shopping list\nbread\n")}, folder);
    ASSERT_EQ(again.placed.size(), 1);
    EXPECT_EQ(nameOf(again.placed[0]), QStringLiteral("Shopping list 2.txt"));
    EXPECT_EQ(Scratch::read(again.placed[0]), "Shopping list\nbread\n");
    EXPECT_EQ(Scratch::read(list.placed[0]), "Shopping list\nmilk\neggs\n") << "nothing is replaced";

    // Both lines clean to nothing, which leads to the name made from the time. The clock is the
    // real one, so only the shape of the name can be checked.
    const PutAway::Outcome dots = saved(Incoming::Text{QStringLiteral("...\n../..")}, folder);
    ASSERT_EQ(dots.placed.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Note \\d{4}-\\d\\d-\\d\\d at \\d{1,2}\\.\\d\\d\\.\\d\\d\\.txt$"))
                    .match(nameOf(dots.placed[0])).hasMatch());
}

TEST_F(SaveTest, PicturesKeepTheirFormatAndTiffBecomesPng)
{
    // The cases share one folder and run in order: the last repeats the first and must become
    // "Sunset View 2.png". The HEIC data is just twelve bytes of header, which shows that saving
    // writes the bytes without decoding them.
    const struct {
        Incoming::Image image;
        QString name;
    } cases[] = {
        {{encoded("png"), QStringLiteral("png"), QStringLiteral("Sunset View")}, QStringLiteral("Sunset View.png")},
        {{encoded("jpeg"), QStringLiteral("jpg"), QStringLiteral("photo")}, QStringLiteral("photo.jpg")},
        {{QByteArray("\0\0\0\x18" "ftypheic", 12), QStringLiteral("heic"), QStringLiteral("phone")}, QStringLiteral("phone.heic")},
        {{encoded("png"), QStringLiteral("png"), QStringLiteral("Sunset View")}, QStringLiteral("Sunset View 2.png")},
    };
    for (const auto& c : cases) {
        const PutAway::Outcome outcome = saved(c.image, folder);
        ASSERT_EQ(outcome.placed.size(), 1);
        EXPECT_EQ(nameOf(outcome.placed[0]), c.name);
        EXPECT_EQ(Scratch::read(outcome.placed[0]), c.image.data) << "written exactly as read";
    }

    // TIFF goes through read first, since the conversion to PNG happens there and not in save.
    // With no address to name it after, the picture takes a name made from the time.
    QMimeData tiff;
    tiff.setData(QStringLiteral("image/tiff"), encoded("tiff"));
    const auto item = Incoming::read(Pasteboard(tiff));
    ASSERT_TRUE(item);
    const PutAway::Outcome unnamed = saved(*item, folder);
    ASSERT_EQ(unnamed.placed.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Image \\d{4}-\\d\\d-\\d\\d at \\d{1,2}\\.\\d\\d\\.\\d\\d\\.png$"))
                    .match(nameOf(unnamed.placed[0])).hasMatch()) << nameOf(unnamed.placed[0]).toStdString();
    // Looks at the PNG signature, because the extension alone would not prove that the content was
    // converted.
    EXPECT_TRUE(Scratch::read(unnamed.placed[0]).startsWith("\x89PNG"));
}

TEST_F(SaveTest, LinksAreWeblocFilesWithTheirUrl)
{
    // The name may lose characters, the address may not: the title's colon and slash become
    // hyphens while the URL must come back unchanged. The page's own extension stays in front of
    // the added one, as in "guide.html.webloc".
    const struct {
        Incoming::Link link;
        QString name;
    } cases[] = {
        {{QUrl(QStringLiteral("https://example.org/q3")), QStringLiteral("Plan: Q3 / Budget")}, QStringLiteral("Plan- Q3 - Budget.webloc")},
        {{QUrl(QStringLiteral("https://www.example.org/")), std::nullopt}, QStringLiteral("example.org.webloc")},
        {{QUrl(QStringLiteral("https://www.example.org/docs/guide.html")), std::nullopt}, QStringLiteral("example.org guide.html.webloc")},
    };
    for (const auto& c : cases) {
        const PutAway::Outcome outcome = saved(c.link, folder);
        ASSERT_EQ(outcome.placed.size(), 1);
        EXPECT_EQ(nameOf(outcome.placed[0]), c.name);
        EXPECT_EQ(urlByPython(outcome.placed[0]), c.link.url.toString());
    }
}

TEST_F(SaveTest, AFolderThatCannotBeMadeReportsTheCopySentence)
{
    // A regular file stands where a parent folder would have to be, so creating the folder fails
    // whoever runs the test.
    const QString blocker = scratch.write(QStringLiteral("not a folder"));
    const PutAway::Outcome outcome = saved(Incoming::Text{QStringLiteral("hello")}, blocker + QStringLiteral("/inside"));
    EXPECT_TRUE(outcome.placed.isEmpty());
    ASSERT_EQ(outcome.problems.size(), 1);
    // The sentence speaks of copying although copy is false here, because a text has no source
    // file that could be moved. It names the file as it would have been called.
    EXPECT_TRUE(outcome.problems[0].startsWith(QStringLiteral("Couldn't copy \u201chello.txt\u201d. "))) << outcome.problems[0].toStdString();
    EXPECT_EQ(Scratch::read(blocker), "paper");
}

// save refuses promises with a fixed sentence and must not even ask the receiver for its files.
// Promises are filed through begin instead, as the test of the added dates does.
TEST_F(SaveTest, PromisesAreNeverSavedHere)
{
    const auto receiver = std::make_shared<FakePromiseReceiver>(QList<FakePromiseReceiver::Planned>{{QStringLiteral("a.txt")}}, 1);
    const PutAway::Outcome outcome = saved(Incoming::Promises{{receiver}}, folder);
    EXPECT_TRUE(outcome.placed.isEmpty());
    EXPECT_EQ(outcome.problems, QStringList{Incoming::notHandedOver});
    EXPECT_EQ(receiver->asked(), 0);
}

TEST_F(SaveTest, FilesArePutAwayMovedOrCopied)
{
    // Two separate sources, because the first is gone from the desk after the move. Both keep
    // their own names in the folder.
    const QString moved = scratch.write(QStringLiteral("desk/report.pdf"), "r");
    const QString copied = scratch.write(QStringLiteral("desk/keep.pdf"), "k");
    EXPECT_EQ(saved(Incoming::Files{{moved}, {}}, folder, false).placed, QStringList{folder + QStringLiteral("/report.pdf")});
    EXPECT_EQ(saved(Incoming::Files{{copied}, {}}, folder, true).placed, QStringList{folder + QStringLiteral("/keep.pdf")});
    EXPECT_FALSE(QFileInfo::exists(moved));
    EXPECT_TRUE(QFileInfo::exists(copied));
}

TEST_F(SaveTest, SameNamedNotesSavedAtOnceAreAllFiled)
{
    // Beside many numbered notes, so that every save spends a while finding a free name while the
    // others take the ones it finds.
    for (int n = 2; n <= 1000; ++n)
        scratch.write(QStringLiteral("Tavelin/Minutes %1.txt").arg(n), "old");
    // Together with the numbers 2 to 1000 this makes 1000 papers, so the first free name is
    // "Minutes 1001.txt".
    scratch.write(QStringLiteral("Tavelin/Minutes.txt"), "old");
    constexpr int count = 128;
    // The tasks are all created before the first is waited for, so that they overlap and compete
    // for the same names. Waiting inside the first loop would run them one after another and test
    // nothing of the kind.
    std::vector<QCoro::Task<PutAway::Outcome>> saves;
    for (int i = 0; i < count; ++i)
        saves.push_back(Incoming::save(Incoming::Text{QStringLiteral("Minutes\n%1").arg(i)}, folder, false));
    // Every note has its own number in the second line, so the set reaches 128 only if each placed
    // file still holds the text of its own save. Two saves given the same path would make it
    // smaller.
    QSet<QByteArray> contents;
    for (QCoro::Task<PutAway::Outcome>& save : saves) {
        const PutAway::Outcome outcome = QCoro::waitFor(std::move(save));
        ASSERT_TRUE(outcome.problems.isEmpty()) << outcome.problems.join(u'\n').toStdString();
        ASSERT_EQ(outcome.placed.size(), 1);
        contents.insert(Scratch::read(outcome.placed[0]));
    }
    EXPECT_EQ(contents.size(), count) << "no note replaced another";
    // Counts the folder as well, which also shows that no old paper and no temporary file disturbs
    // the total of 1128.
    EXPECT_EQ(Scratch::names(folder).size(), 1000 + count);
}

TEST_F(SaveTest, AFileWhosePathIsNotUtf8IsRefusedAndStays)
{
    // "café.txt" written in Latin-1: its name is not UTF-8.
    const QByteArray desk = QFile::encodeName(scratch.folder(QStringLiteral("desk")));
    // Built as bytes and opened with the system call, because a QString cannot carry the lone byte
    // 0xE9 through to the file name.
    const QByteArray path = desk + "/caf\xe9.txt";
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "latin", 5), 5);
    ::close(fd);
    const QString ok = scratch.write(QStringLiteral("desk/ok.txt"), "ok");
    QMimeData data;
    // Slashes are left out of the encoding so that the path keeps its parts, while 0xE9 turns into
    // %E9. The second file is an ordinary one and shows that a bad name does not hold up the rest.
    data.setData(QStringLiteral("text/uri-list"), "file://" + path.toPercentEncoding("/") + "\r\nfile://" + QFile::encodeName(ok) + "\r\n");

    const std::optional<Incoming::Item> read = Incoming::read(Pasteboard(data));
    const std::optional<Incoming::Item> loaded = QCoro::waitFor(Incoming::load(MimeItemProvider::fromMimeData(data)));
    // A drop and a set of providers reach the item by different routes and must report the
    // undecodable name alike.
    for (const auto& item : {read, loaded}) {
        ASSERT_TRUE(item && std::holds_alternative<Incoming::Files>(*item));
        EXPECT_EQ(std::get<Incoming::Files>(*item).undecodable, QStringList{QStringLiteral("caf\ufffd.txt")});
    }
    // Copying comes first, because a move would take ok.txt from the desk and leave the second
    // round without a source. The folder then already holds ok.txt, so the moved one becomes "ok
    // 2.txt". Each round both reports a problem and places a file.
    for (const bool copy : {true, false}) {
        const PutAway::Outcome outcome = saved(*read, folder, copy);
        EXPECT_EQ(outcome.problems, QStringList{QStringLiteral("Couldn't %1 “caf\ufffd.txt”. Its name isn't valid UTF-8 text. Rename it, then try again.")
                                                    .arg(copy ? QStringLiteral("copy") : QStringLiteral("put away"))});
        EXPECT_EQ(outcome.placed, QStringList{folder + (copy ? QStringLiteral("/ok.txt") : QStringLiteral("/ok 2.txt"))});
    }
    struct stat info {};
    // Checked with stat on the raw bytes, for the same reason the file was made that way. Five
    // bytes is the length of "latin", so the content is untouched after the move as well.
    EXPECT_EQ(::stat(path.constData(), &info), 0) << "the file stays where it was";
    EXPECT_EQ(info.st_size, 5);
    EXPECT_EQ(Scratch::names(folder), (QStringList{QStringLiteral("ok 2.txt"), QStringLiteral("ok.txt")}));
}

// Every way a paper arrives records when it did, on the paper itself: a date the source carried
// from elsewhere is not the date it came here.
TEST_F(SaveTest, EveryWayOfFilingRecordsTheDateAdded)
{
    const QString binder = folder + QStringLiteral("/Tax");
    // Makes a source file that already carries a value in the added date attribute. Moving or
    // copying could bring that value along, so filing has to write its own over it.
    const auto onDesk = [this](const char* name) {
        const QString path = scratch.write(QStringLiteral("desk/") + QLatin1String(name));
        ::lsetxattr(QFile::encodeName(path).constData(), AddedDate::attribute, "1000000000", 10, 0);
        return path;
    };
    const auto promised = [](const char* name) {
        return Incoming::Promises{{std::make_shared<FakePromiseReceiver>(
            QList<FakePromiseReceiver::Planned>{{QString::fromLatin1(name)}}, 1)}};
    };
    // The item is a function so that its source file is made only when its case runs. The cases
    // cover moving and copying, a binder that does not exist yet, and items with no source file.
    const struct {
        const char* what;
        std::function<Incoming::Item()> item;
        QString into;
        bool copy;
    } cases[] = {
        {"a file moved", [&] { return Incoming::Files{{onDesk("moved.pdf")}, {}}; }, folder, false},
        {"a file copied", [&] { return Incoming::Files{{onDesk("copied.pdf")}, {}}; }, folder, true},
        {"a file moved into a binder", [&] { return Incoming::Files{{onDesk("binder.pdf")}, {}}; }, binder, false},
        {"a text", [] { return Incoming::Text{QStringLiteral("Gate code 4471")}; }, folder, true},
        {"a link", [] { return Incoming::Link{QUrl(QStringLiteral("https://example.org/")), QStringLiteral("Example")}; }, binder, false},
        {"a picture", [] { return Incoming::Image{encoded("png"), QStringLiteral("png"), QStringLiteral("Scan")}; }, folder, true},
        {"a promised file", [&] { return promised("promised.txt"); }, folder, false},
    };
    for (const auto& c : cases) {
        const Incoming::Item item = c.item();
        // Taken after the item is made, so the window covers the filing alone. A value carried
        // over from the source falls outside it, and so would nearly any date cut down to whole
        // seconds.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        // The second pair of parentheses starts the work. The temporary Work lives until the end
        // of this statement, by which time waitFor has returned.
        const PutAway::Outcome outcome = QCoro::waitFor(Incoming::begin(item, c.into, c.copy)());
        const QDateTime after = QDateTime::currentDateTimeUtc();
        ASSERT_EQ(outcome.placed.size(), 1) << c.what << ": " << outcome.problems.join(u' ').toStdString();
        const std::optional<QDateTime> added = AddedDate::read(outcome.placed[0]).date;
        ASSERT_TRUE(added) << c.what;
        EXPECT_GE(*added, before) << c.what;
        EXPECT_LE(*added, after) << c.what;
    }
}

TEST_F(SaveTest, BeginDoesNothingBeforeTheWorkRuns)
{
    const Incoming::Work work = Incoming::begin(Incoming::Text{QStringLiteral("later")}, folder, false);
    // The folder is made by the work, not by begin, so its absence shows that nothing has touched
    // the disk yet.
    EXPECT_FALSE(QFileInfo::exists(folder));
    const PutAway::Outcome outcome = QCoro::waitFor(work());
    EXPECT_EQ(outcome.placed, QStringList{folder + QStringLiteral("/later.txt")});
}

TEST_F(SaveTest, ProvidedCopiesGoOnceFiled)
{
    Scratch runtime;
    // Has to be set before load runs, because the private copy is put under this directory.
    // Declared after runtime, it is destroyed before the directory it names.
    const ScopedEnv env("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // A provider with nothing but picture bytes and a suggested name. It has no URL or string to
    // offer, so load can only go through loadFile and must keep the content in a file of its own.
    struct Picture final : ItemProvider {
        QStringList registeredTypes() const override { return {QStringLiteral("image/png")}; }
        bool hasFileUrl() const override { return false; }
        std::optional<QString> suggestedName() const override { return QStringLiteral("shot"); }
        bool canLoadUrl() const override { return false; }
        std::optional<QUrl> loadUrl() const override { return std::nullopt; }
        bool canLoadString() const override { return false; }
        std::optional<QString> loadString() const override { return std::nullopt; }
        std::optional<File> loadFile(const QString&) const override { return File{encoded("png"), QString()}; }
    };
    for (const bool copy : {false, true}) {
        {
            std::optional<Incoming::Item> item = QCoro::waitFor(Incoming::load({std::make_shared<Picture>()}));
            ASSERT_TRUE(item);
            // The private copy is the one entry. In the second round this also relies on the first
            // round's copy having gone.
            EXPECT_EQ(Scratch::names(runtime.path()).size(), 1);
            const Incoming::Work work = Incoming::begin(*item, folder, copy);
            // Gives up the test's hold on the item before the work runs. From here the Work alone
            // must keep the private copy alive until it is filed; if the copy went with the item,
            // nothing could be placed.
            item.reset();
            const PutAway::Outcome outcome = QCoro::waitFor(work());
            ASSERT_EQ(outcome.placed.size(), 1);
            EXPECT_EQ(Scratch::read(outcome.placed[0]), encoded("png"));
        }
        // Checked after the block has ended, so neither the item nor the Work is left to hold the
        // copy. Copying must remove it just as moving does, since the user never sees this file
        // and would not clear it away.
        EXPECT_TRUE(eventually([&] { return Scratch::names(runtime.path()).isEmpty(); }))
            << "the private copy goes once filed, moved or copied";
    }
}

} // namespace
