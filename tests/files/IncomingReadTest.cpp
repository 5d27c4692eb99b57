/*
 * Checks what Incoming makes of a drop before anything is written. Small Fill functions put
 * formats into a QMimeData, a Pasteboard wraps it, and read must pick one item from what is there:
 * files before promises, a picture before a web link, a link before text. The same table runs
 * twice, once for read and once for offered, so that the hover and the drop cannot drift apart.
 * Further tests cover conversion to PNG, size limits, long lists and the accepted types.
 */
#include "FakePromiseReceiver.h"
#include "files/FileDrop.h"
#include "files/Incoming.h"
#include "files/IncomingOffer.h"
#include "platform/drops/Pasteboard.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QMimeData>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Writes the image into memory through QBuffer. Qt needs an image plugin that can write the
// format; TIFF comes from the Qt Image Formats module.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The odd size of 7 by 5 lets a test recognise the picture after a conversion that changes its
// bytes.
QImage sample()
{
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
}

// This and the helpers below encode afresh on each call. The table compares the bytes read with
// those of a second call, so encoding the same picture twice must give the same bytes.
QByteArray png() { return encoded(sample(), "png"); }
QByteArray tiff() { return encoded(sample(), "tiff"); }
QByteArray jpeg() { return encoded(sample(), "jpeg"); }
// Just a file type header, not a picture that could be decoded, which is enough for read to take
// it as HEIC. The length is passed because the data begins with NULs, and 0x18 is that same
// length, 24. The literal is split after \x18 because the "f" that follows would otherwise be
// taken as another hex digit.
QByteArray heic() { return QByteArray("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24); }

// Builds text/x-moz-url as UTF-16 in the machine's byte order, the address and the title on two
// lines. The size is doubled because QByteArray counts bytes and QString counts units of two
// bytes.
QByteArray mozUrl(const QString& url, const QString& title)
{
    const QString text = url + u'\n' + title;
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

using Fill = std::function<void(QMimeData&)>;

// Captures the list by value, as the Fill is stored in the table and runs much later.
Fill uris(QByteArray list) { return [list](QMimeData& d) { d.setData("text/uri-list", list); }; }
Fill text(QString t) { return [t](QMimeData& d) { d.setText(t); }; }
// The type is kept as a pointer, so pass a string literal; the bytes are held by value.
Fill bytes(const char* type, QByteArray b) { return [type, b](QMimeData& d) { d.setData(QString::fromLatin1(type), b); }; }

// The fills build the pasteboard in the order given. An empty expected means that read must give
// nothing, and withPromise adds the shared receiver below.
struct ReadCase {
    const char* label;
    QList<Fill> fills;
    std::optional<Incoming::Item> expected;
    bool withPromise = false;
};

// Shared by the table and the test bodies, so that an expected Promises item holds the very
// receiver the pasteboard was given.
const auto receiver = std::make_shared<FakePromiseReceiver>(QList<FakePromiseReceiver::Planned>{}, 1);

class ReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTest, GivesTheItemOfThePasteboard)
{
    const ReadCase& c = GetParam();
    QMimeData data;
    for (const Fill& fill : c.fills)
        fill(data);
    Pasteboard::Promises promises;
    if (c.withPromise)
        promises.append(receiver);
    const Pasteboard pasteboard(data, promises);
    const std::optional<Incoming::Item> item = Incoming::read(pasteboard);
    // Stops the test here on a mismatch, because the comparison below dereferences both optionals
    // after looking at item alone.
    ASSERT_EQ(item.has_value(), c.expected.has_value()) << c.label;
    if (item) {
        // The index in the message tells which kind of item came back when the wrong one was
        // chosen.
        EXPECT_TRUE(*item == *c.expected) << c.label << " gave case " << item->index();
    }
}

// A hover judges from the formats alone. Where the drop reads an item something is offered, and
// files exactly when the drop reads files: that is all the drop's operation depends on.
TEST_P(ReadTest, TheOfferForetellsWhatTheDropReads)
{
    const ReadCase& c = GetParam();
    QMimeData data;
    for (const Fill& fill : c.fills)
        fill(data);
    const Pasteboard pasteboard(data, c.withPromise ? Pasteboard::Promises{receiver} : Pasteboard::Promises{});
    const std::optional<Incoming::Kind> offer = Incoming::offered(pasteboard);
    if (!c.expected)
        return; // refused at the drop, whatever the hover showed
    ASSERT_TRUE(offer) << c.label;
    // An equality of two conditions, so it fails both when files are offered but not read and when
    // they are read but not offered. Other kinds may differ: bytes labelled as PNG can be offered
    // as a picture and still be read as text.
    EXPECT_EQ(*offer == Incoming::Kind::files, std::holds_alternative<Incoming::Files>(*c.expected)) << c.label;
}

using Incoming::Files;
using Incoming::Image;
using Incoming::Link;
using Incoming::Text;

// A format that yields nothing usable gives way to the next instead of ending the read: a damaged
// TIFF leaves the link or the text. Only file URLs with no host or with localhost count as files,
// and their paths are percent-decoded, so "b%20c.txt" becomes "b c.txt". The byte %E9 alone is not
// UTF-8; that file is listed by a displayable name apart from the usable paths, so it can be
// reported. The TIFF literals carry their lengths because of the NUL inside.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadTest,
    ::testing::Values(
        ReadCase{"files beat a web link",
                 {uris("file:///home/u/a.pdf\r\nhttps://example.org/x\r\nfile://localhost/home/u/b%20c.txt\r\n"),
                  text(QStringLiteral("https://example.org/x"))},
                 Files{{QStringLiteral("/home/u/a.pdf"), QStringLiteral("/home/u/b c.txt")}, {}}},
        ReadCase{"a file on another host is no file", {uris("file://server/share/a.pdf\r\n")}, std::nullopt},
        ReadCase{"a file on another host leaves the text", {uris("file://server/share/a.pdf\r\n"), text(QStringLiteral("hi"))},
                 Text{QStringLiteral("hi")}},
        ReadCase{"relative, NUL and comment entries are skipped",
                 {uris("# comment\r\nfile:relative\r\nfile:///tmp/a%00b\r\nfile:///tmp/ok\r\n")},
                 Files{{QStringLiteral("/tmp/ok")}, {}}},
        ReadCase{"a path that is not UTF-8 is kept apart by name",
                 {uris("file:///tmp/caf%E9.txt\r\nfile:///tmp/ok\r\n")},
                 Files{{QStringLiteral("/tmp/ok")}, {}, {QStringLiteral("caf\ufffd.txt")}}},
        ReadCase{"promises without files", {text(QStringLiteral("ignored"))}, Incoming::Promises{{receiver}}, true},
        ReadCase{"files beat promises", {uris("file:///tmp/f\n")}, Files{{QStringLiteral("/tmp/f")}, {}}, true},
        ReadCase{"web picture named after its address",
                 {bytes("image/png", png()), bytes("text/x-moz-url", mozUrl(QStringLiteral("https://example.org/Sunset%20View.png"), QStringLiteral("Sunset")))},
                 Image{png(), QStringLiteral("png"), QStringLiteral("Sunset View")}},
        ReadCase{"web picture from a page has no name",
                 {bytes("image/png", png()), uris("https://example.org/gallery.html\r\n")},
                 Image{png(), QStringLiteral("png"), std::nullopt}},
        ReadCase{"jpeg", {bytes("image/jpeg", jpeg())}, Image{jpeg(), QStringLiteral("jpg"), std::nullopt}},
        ReadCase{"heic", {bytes("image/heic", heic())}, Image{heic(), QStringLiteral("heic"), std::nullopt}},
        ReadCase{"heif label", {bytes("image/heif", heic())}, Image{heic(), QStringLiteral("heic"), std::nullopt}},
        ReadCase{"png wins over jpeg", {bytes("image/jpeg", jpeg()), bytes("image/png", png())},
                 Image{png(), QStringLiteral("png"), std::nullopt}},
        ReadCase{"bytes labelled png that are not a picture fall through to text",
                 {bytes("image/png", "<html>not a picture</html>"), text(QStringLiteral("caption"))}, Text{QStringLiteral("caption")}},
        ReadCase{"undecodable tiff falls through to the link",
                 {bytes("image/tiff", QByteArray("II*\0garbage", 11)), uris("https://example.org/page\r\n")},
                 Link{QUrl(QStringLiteral("https://example.org/page")), std::nullopt}},
        ReadCase{"undecodable tiff falls through to text", {bytes("image/tiff", QByteArray("II*\0junk", 8)), text(QStringLiteral("t"))},
                 Text{QStringLiteral("t")}},
        ReadCase{"blank text gives nothing", {text(QStringLiteral("  \n\t \r\n "))}, std::nullopt},
        ReadCase{"text keeps its blanks", {text(QStringLiteral("  word \n"))}, Text{QStringLiteral("  word \n")}},
        ReadCase{"text with a web link gives the link and its title",
                 {text(QStringLiteral("some words")),
                  bytes("text/x-moz-url", mozUrl(QStringLiteral("https://example.org/a"), QStringLiteral("A page")))},
                 Link{QUrl(QStringLiteral("https://example.org/a")), QStringLiteral("A page")}},
        // What Qt hands over under X11 for a web browser's link: text/x-moz-url shown as
        // text/uri-list without its title, _NETSCAPE_URL as the browser wrote it.
        ReadCase{"a link as X11 shows a browser's drag takes the title of _NETSCAPE_URL",
                 {uris("https://example.org/guide.html\r\n"), text(QStringLiteral("https://example.org/guide.html")),
                  bytes("_NETSCAPE_URL", "https://example.org/guide.html\nPlan: Q3 / Budget")},
                 Link{QUrl(QStringLiteral("https://example.org/guide.html")), QStringLiteral("Plan: Q3 / Budget")}},
        ReadCase{"text/x-moz-url in UTF-8 and without a title gives way to _NETSCAPE_URL's title",
                 {bytes("text/x-moz-url", "https://example.org/a"), bytes("_NETSCAPE_URL", "https://example.org/a\nA page")},
                 Link{QUrl(QStringLiteral("https://example.org/a")), QStringLiteral("A page")}},
        ReadCase{"text/x-moz-url in UTF-8 keeps its title",
                 {bytes("text/x-moz-url", "https://example.org/b\nB page")},
                 Link{QUrl(QStringLiteral("https://example.org/b")), QStringLiteral("B page")}},
        ReadCase{"text with another scheme's URL gives the text",
                 {text(QStringLiteral("some words")), uris("ftp://example.org/a\r\n")}, Text{QStringLiteral("some words")}},
        ReadCase{"an empty pasteboard gives nothing", {}, std::nullopt}));

// TIFF is the format that is not passed through. Its bytes change on the way, so the test compares
// the decoded size rather than the data.
TEST(ReadPictures, TiffBecomesPng)
{
    QMimeData data;
    data.setData(QStringLiteral("image/tiff"), tiff());
    const auto item = Incoming::read(Pasteboard(data));
    ASSERT_TRUE(item && std::holds_alternative<Image>(*item));
    const Image& image = std::get<Image>(*item);
    EXPECT_EQ(image.ext, QStringLiteral("png"));
    const QImage decoded = QImage::fromData(image.data, "png");
    EXPECT_EQ(decoded.size(), sample().size());
}

TEST(ReadPictures, PictureHandedOverInsideTheProcessIsWrittenAsPng)
{
    QMimeData data;
    // setImageData stores a QImage and no encoded bytes, so read has to do the encoding itself.
    data.setImageData(sample());
    const auto item = Incoming::read(Pasteboard(data));
    ASSERT_TRUE(item && std::holds_alternative<Image>(*item));
    EXPECT_EQ(QImage::fromData(std::get<Image>(*item).data, "png").size(), sample().size());
}

TEST(ReadLimits, TooLargeTextOrPictureIsNotRead)
{
    // The first number bounds the text and the second the picture.
    const Pasteboard::Limits limits{1000, 100};
    QMimeData text;
    // One character over the limit of 1000, with no other format to fall back on, so nothing is
    // read.
    text.setText(QString(1001, u'x'));
    EXPECT_FALSE(Incoming::read(Pasteboard(text, {}, limits)));

    QMimeData picture;
    // The padding alone takes the data past 100 bytes. Zeros after the end of a PNG do not stop it
    // from being decoded, so it is the size that rules the picture out, and the caption is read in
    // its place.
    picture.setData(QStringLiteral("image/png"), png() + QByteArray(200, '\0'));
    picture.setText(QStringLiteral("caption"));
    const auto item = Incoming::read(Pasteboard(picture, {}, limits));
    ASSERT_TRUE(item);
    EXPECT_TRUE(*item == Incoming::Item(Text{QStringLiteral("caption")}));
}

// Guards against a cap on the number of files or on the length of the list. Numbering starts at 0,
// so the last of the 5000 paths is "file 4999.txt", with %20 decoded to a space.
TEST(ReadLimits, ThousandsOfFilesAreAllRead)
{
    QByteArray list;
    for (int i = 0; i < 5000; ++i)
        list += "file:///data/file%20" + QByteArray::number(i) + ".txt\r\n";
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), list);
    const auto item = Incoming::read(Pasteboard(data));
    ASSERT_TRUE(item && std::holds_alternative<Files>(*item));
    const QStringList& paths = std::get<Files>(*item).paths;
    ASSERT_EQ(paths.size(), 5000);
    EXPECT_EQ(paths.last(), QStringLiteral("/data/file 4999.txt"));
}

// hasFiles counts what is on this machine already: a promise has no file yet, and a file URL
// naming another host is as little a file as a web link. A local file whose name is not UTF-8 does
// count, so that the drop is accepted and the user is told why it failed.
TEST(FileDrop, CountsFilesButNotPromises)
{
    QMimeData promised;
    EXPECT_FALSE(FileDrop::hasFiles(Pasteboard(promised, {receiver})));
    QMimeData remote;
    remote.setData(QStringLiteral("text/uri-list"), "file://server/a\r\nhttps://example.org/\r\n");
    EXPECT_FALSE(FileDrop::hasFiles(Pasteboard(remote)));
    QMimeData local;
    local.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/x"))});
    EXPECT_TRUE(FileDrop::hasFiles(Pasteboard(local)));
    QMimeData undecodable;
    undecodable.setData(QStringLiteral("text/uri-list"), "file:///tmp/caf%E9\r\n");
    EXPECT_TRUE(FileDrop::hasFiles(Pasteboard(undecodable))) << "taken, to be refused with a sentence";
}

TEST(DragTypes, AcceptFilesLinksTextAndPictures)
{
    const QStringList types = Incoming::dragTypes();
    // Only the first place is fixed, for lists of files; the types in the loop may stand in any
    // order.
    EXPECT_EQ(types.first(), QStringLiteral("text/uri-list"));
    for (const char* type : {"text/x-moz-url", "_NETSCAPE_URL", "text/plain", "image/png", "image/tiff", "image/jpeg", "image/heic"})
        EXPECT_TRUE(types.contains(QString::fromLatin1(type))) << type;
    // A type does not have to be among those checked above: a PDF is accepted as a file's content,
    // while an unknown private type is not.
    EXPECT_TRUE(Incoming::acceptsProviders({QStringLiteral("application/pdf")}));
    EXPECT_TRUE(Incoming::acceptsProviders({QStringLiteral("text/uri-list")})) << "a file manager's drag of files";
    EXPECT_FALSE(Incoming::acceptsProviders({QStringLiteral("x-private/never-heard-of")}));
}

} // namespace
