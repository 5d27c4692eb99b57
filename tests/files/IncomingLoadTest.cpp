/*
 * Checks how the providers of one drop are reduced to a single item: files, or a link, or text, or
 * nothing. Files win over a link and a link over text, whatever the order of the providers.
 * Contents that come without a local file are written into private folders under the runtime
 * folder, and those folders last as long as the item does. Most tests use a stub provider with
 * fixed answers; the last one builds providers from MIME data and sends them through the same
 * load.
 */
#include "ScopedEnv.h"
#include "files/Incoming.h"
#include "platform/drops/ItemProvider.h"
#include "platform/drops/MimeItemProvider.h"

#include <QBuffer>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A provider as a drag source would hand it over, with exactly the answers a test needs.
class StubProvider final : public ItemProvider {
public:
    // The answers are set directly by each test. Whether a URL or a string can be loaded follows
    // from the optional being filled, but fileUrl is separate, so a test that wants a file drop
    // must set both fileUrl and url.
    QStringList types;
    bool fileUrl = false;
    std::optional<QString> name;
    std::optional<QUrl> url;
    std::optional<QString> text;
    QHash<QString, File> files;

    QStringList registeredTypes() const override { return types; }
    bool hasFileUrl() const override { return fileUrl; }
    std::optional<QString> suggestedName() const override { return name; }
    bool canLoadUrl() const override { return url.has_value(); }
    std::optional<QUrl> loadUrl() const override { return url; }
    bool canLoadString() const override { return text.has_value(); }
    std::optional<QString> loadString() const override { return text; }
    std::optional<File> loadFile(const QString& type) const override
    {
        // A type may be listed in types and still have no contents here, which plays a source that
        // offers a type and then fails to deliver it.
        if (!files.contains(type))
            return std::nullopt;
        return files.value(type);
    }
};

using Providers = QList<std::shared_ptr<const ItemProvider>>;

// Blocks until the coroutine has finished while running an event loop, so the tests can be written
// as plain sequential code.
std::optional<Incoming::Item> load(const Providers& providers)
{
    return QCoro::waitFor(Incoming::load(providers));
}

// Encodes a real image in memory, so the bytes are a valid PNG and not just a matching header.
QByteArray yellowPng()
{
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

class LoadTest : public ::testing::Test {
protected:
    QTemporaryDir runtime;
    // Declared after runtime because its initialiser reads the folder's path.
    ScopedEnv env{"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())};

    // Hidden entries are counted too, so a leftover whose name begins with a dot would also show.
    QStringList leftovers() const { return QDir(runtime.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }
};

TEST_F(LoadTest, FilesComeFirst)
{
    auto file = std::make_shared<StubProvider>();
    file->fileUrl = true;
    file->url = QUrl(QStringLiteral("file:///home/u/a.pdf"));
    auto remote = std::make_shared<StubProvider>();
    remote->fileUrl = true;
    remote->url = QUrl(QStringLiteral("file://server/share/b.pdf"));
    auto link = std::make_shared<StubProvider>();
    link->url = QUrl(QStringLiteral("https://example.org/"));

    // The local file comes last and still wins over the web link. The URL with the host "server"
    // adds no path, so the result holds a.pdf alone.
    const auto item = load({link, remote, file});
    ASSERT_TRUE(item);
    EXPECT_TRUE(*item == Incoming::Item(Incoming::Files{{QStringLiteral("/home/u/a.pdf")}, {}}));
}

TEST_F(LoadTest, CopiesDocumentsUnderCleanNamesInPrivateFolders)
{
    auto pdf = std::make_shared<StubProvider>();
    // The plain text is listed first but has no contents; the copy must come from the PDF type.
    pdf->types = {QStringLiteral("text/plain"), QStringLiteral("application/pdf")};
    // The slash would otherwise make a subfolder, so it becomes a hyphen. The suggested name has
    // no extension, and .pdf is taken from tmp123.pdf, giving Q3-Budget.pdf.
    pdf->name = QStringLiteral("Q3/Budget");
    pdf->files.insert(QStringLiteral("application/pdf"), {"%PDF-1.4 report", QStringLiteral("tmp123.pdf")});
    auto named = std::make_shared<StubProvider>();
    named->types = {QStringLiteral("image/png")};
    named->name = QStringLiteral("photo.png");
    // The file has no name of its own here, and the suggested name already ends in .png, which
    // must not be added twice.
    named->files.insert(QStringLiteral("image/png"), {yellowPng(), QString()});
    auto dots = std::make_shared<StubProvider>();
    dots->types = {QStringLiteral("application/pdf")};
    // Nothing is left of this name after cleaning, so the copy gets a name made from the date and
    // time, with the extension of x.pdf.
    dots->name = QStringLiteral(" .. . ");
    dots->files.insert(QStringLiteral("application/pdf"), {"%PDF", QStringLiteral("x.pdf")});
    auto unnamed = std::make_shared<StubProvider>();
    unnamed->types = {QStringLiteral("image/png")};
    // With no suggested name, the file's own name is used. It holds a parent-folder prefix, a
    // right-to-left override and a null character, which QStringLiteral keeps because it stores
    // the length. Only evil.png may remain.
    unnamed->files.insert(QStringLiteral("image/png"), {yellowPng(), QStringLiteral("..\u202e/evil\u0000.png")});

    std::optional<Incoming::Item> item = load({pdf, named, dots, unnamed});
    ASSERT_TRUE(item && std::holds_alternative<Incoming::Files>(*item));
    const Incoming::Files& files = std::get<Incoming::Files>(*item);
    ASSERT_EQ(files.paths.size(), 4);
    QStringList names;
    for (const QString& path : files.paths) {
        names.append(QFileInfo(path).fileName());
        const QString folder = QFileInfo(path).absolutePath();
        // Each copy sits exactly one level below the runtime folder, in a holder of its own, so
        // two copies with the same name could not collide.
        EXPECT_EQ(QFileInfo(folder).absolutePath(), runtime.path());
        EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(QStringLiteral("Tavelin-Incoming-")));
        struct stat info {};
        ::stat(QFile::encodeName(folder).constData(), &info);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    EXPECT_EQ(names.at(0), QStringLiteral("Q3-Budget.pdf"));
    EXPECT_EQ(names.at(1), QStringLiteral("photo.png"));
    // Matches the form and not the moment, since the name depends on when the test runs. The hour
    // may have one digit or two.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Dropped \\d{4}-\\d\\d-\\d\\d at \\d{1,2}\\.\\d\\d\\.\\d\\d\\.pdf$"))
                    .match(names.at(2)).hasMatch()) << names.at(2).toStdString();
    EXPECT_EQ(names.at(3), QStringLiteral("evil.png")) << "the provided file's own name is cleaned too";
    QFile copy(files.paths.at(0));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "%PDF-1.4 report");

    // One holder for each of the four copies, and nothing else left in the runtime folder.
    EXPECT_EQ(leftovers().size(), 4);
    copy.close();
    // The variable files refers into this item, so it must not be read after this point.
    item.reset();
    // The finished load lets go of its result once its watcher is deleted by the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return leftovers().isEmpty(); }, 5000))
        << "the copies go with the item once it has been filed";
}

TEST_F(LoadTest, ACopysNameStaysWithinTheBytesOfAName)
{
    // A base name cleaned to its 200 bytes and an extension of 64 bytes: too long together.
    const QString grin = QStringLiteral("\U0001F600");
    auto long_ = std::make_shared<StubProvider>();
    long_->types = {QStringLiteral("application/pdf")};
    long_->name = grin.repeated(80);
    long_->files.insert(QStringLiteral("application/pdf"), {"%PDF", QStringLiteral("x.") + grin.repeated(16)});
    const std::optional<Incoming::Item> item = load({long_});
    ASSERT_TRUE(item && std::holds_alternative<Incoming::Files>(*item)) << "the copy is made";
    const QStringList& paths = std::get<Incoming::Files>(*item).paths;
    ASSERT_EQ(paths.size(), 1);
    // The base is cut to 200 bytes, which is 50 characters, and the dot with the extension takes
    // 65, making 265. Only 255 - 65 = 190 bytes remain for the base, room for 47 whole characters:
    // 188 + 65 = 253.
    EXPECT_EQ(QFileInfo(paths[0]).fileName(), grin.repeated(47) + u'.' + grin.repeated(16)) << "253 bytes: whole characters only";
}

TEST_F(LoadTest, WithoutARuntimeFolderNothingIsCopied)
{
    // The picture would be copied if there were a private place for it. Without one, the load
    // moves on to the provider's caption instead of failing or using some other folder.
    const ScopedEnv unset("XDG_RUNTIME_DIR", std::nullopt);
    auto picture = std::make_shared<StubProvider>();
    picture->types = {QStringLiteral("image/png")};
    picture->files.insert(QStringLiteral("image/png"), {yellowPng(), QString()});
    picture->text = QStringLiteral("caption");
    const auto item = load({picture});
    ASSERT_TRUE(item);
    EXPECT_TRUE(*item == Incoming::Item(Incoming::Text{QStringLiteral("caption")}));
}

TEST_F(LoadTest, LinkThenText)
{
    auto text = std::make_shared<StubProvider>();
    text->text = QStringLiteral("  hello  ");
    auto ftp = std::make_shared<StubProvider>();
    // An ftp address does not count as a link: beside a web link it is passed over, and beside
    // text the text is taken.
    ftp->url = QUrl(QStringLiteral("ftp://example.org/"));
    auto web = std::make_shared<StubProvider>();
    web->url = QUrl(QStringLiteral("https://example.org/page"));
    web->name = QStringLiteral("A page");

    auto item = load({text, ftp, web});
    ASSERT_TRUE(item);
    EXPECT_TRUE(*item == Incoming::Item(Incoming::Link{QUrl(QStringLiteral("https://example.org/page")), QStringLiteral("A page")}));

    item = load({ftp, text});
    ASSERT_TRUE(item);
    // The spaces around the text are kept. Trimming matters only for deciding whether there is any
    // text at all.
    EXPECT_TRUE(*item == Incoming::Item(Incoming::Text{QStringLiteral("  hello  ")}));

    auto blank = std::make_shared<StubProvider>();
    blank->text = QStringLiteral(" \n ");
    // Text of nothing but white space counts as none, and the ftp address is no link, so there is
    // no item. An empty list of providers gives the same answer.
    EXPECT_FALSE(load({blank, ftp}));
    EXPECT_FALSE(load({}));
}

TEST_F(LoadTest, ProvidersOverMimeData)
{
    QMimeData files;
    // A file URL with no host or with localhost is local. The one on the host "far" gets no
    // provider, which leaves two for three lines.
    files.setData(QStringLiteral("text/uri-list"), "file:///tmp/a\r\nfile://localhost/tmp/b\r\nfile://far/c\r\n");
    const Providers fileProviders = MimeItemProvider::fromMimeData(files);
    EXPECT_EQ(fileProviders.size(), 2);
    auto item = load(fileProviders);
    ASSERT_TRUE(item);
    EXPECT_TRUE(*item == Incoming::Item(Incoming::Files{{QStringLiteral("/tmp/a"), QStringLiteral("/tmp/b")}, {}}));

    QMimeData picture;
    picture.setData(QStringLiteral("image/png"), yellowPng());
    // The picture and its address describe one thing, so they make one provider. The image is
    // copied rather than kept as a link, and the address supplies its name: the last path segment
    // with %20 decoded to a space.
    picture.setData(QStringLiteral("text/uri-list"), "https://example.org/img/Sunset%20View.png\r\n");
    const Providers pictureProviders = MimeItemProvider::fromMimeData(picture);
    ASSERT_EQ(pictureProviders.size(), 1);
    item = load(pictureProviders);
    ASSERT_TRUE(item && std::holds_alternative<Incoming::Files>(*item));
    EXPECT_EQ(QFileInfo(std::get<Incoming::Files>(*item).paths.value(0)).fileName(), QStringLiteral("Sunset View.png"));

    QMimeData link;
    link.setData(QStringLiteral("text/uri-list"), "https://example.org/page\r\n");
    // Browsers commonly offer an address as text too. The result must still be a link, titled with
    // the last segment of its path because no other name is given.
    link.setText(QStringLiteral("https://example.org/page"));
    item = load(MimeItemProvider::fromMimeData(link));
    ASSERT_TRUE(item);
    EXPECT_TRUE(*item == Incoming::Item(Incoming::Link{QUrl(QStringLiteral("https://example.org/page")), QStringLiteral("page")}));

    QMimeData empty;
    EXPECT_TRUE(MimeItemProvider::fromMimeData(empty).isEmpty());
}

} // namespace
