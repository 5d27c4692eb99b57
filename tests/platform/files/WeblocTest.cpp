/*
 * Sends URLs through Webloc::encode into files and reads them back twice, with Python's plistlib
 * and with Webloc::read, so that a mistake shared by the encoder and its own reader would still
 * show. A second table feeds decode() malformed or unfitting bytes, which it answers with an empty
 * optional.
 */
#include "platform/files/Webloc.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Reads the "URL" entry with Python's own property-list reader, independent of libplist.
QString readWithPython(const QString& path)
{
    QProcess python;
    // The path travels as an argument of its own and not as part of the script, so no character in
    // it needs quoting.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import plistlib, sys\n"
                                 "with open(sys.argv[1], 'rb') as f: d = plistlib.load(f)\n"
                                 "assert list(d) == ['URL'], d\n"
                                 "sys.stdout.write(d['URL'])"),
                  path});
    python.waitForFinished(20000);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // The text is a fully encoded URL and so plain ASCII, which makes the output encoding Python
    // picks irrelevant.
    return QString::fromUtf8(python.readAllStandardOutput());
}

TEST(Webloc, WritesAnXmlPropertyListOthersRead)
{
    QTemporaryDir folder;
    // The ampersand has to be escaped in XML and come back as itself, while %20 and %C3%A9 must
    // stay encoded and not turn into a space or an accented letter.
    const QUrl urls[] = {QUrl(QStringLiteral("https://example.org/guide.html?q=a%20b&x=<y>#top")),
                         QUrl(QStringLiteral("http://www.example.org/")),
                         QUrl(QStringLiteral("https://example.org/caf%C3%A9"))};
    int i = 0;
    for (const QUrl& url : urls) {
        const QByteArray bytes = Webloc::encode(url);
        EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\"")) << bytes.toStdString();
        EXPECT_TRUE(bytes.contains("<key>URL</key>"));
        const QString path = folder.filePath(QStringLiteral("link%1.webloc").arg(++i));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closed before the readers start, since another process sees nothing of what is still in
        // the buffer.
        file.close();
        EXPECT_EQ(readWithPython(path), url.toString(QUrl::FullyEncoded));
        EXPECT_EQ(Webloc::read(path), url);
    }
}

TEST(Webloc, ReadsOnlyADictionaryWithAUrlText)
{
    // The bad lists each miss one requirement: the array holds a URL text but no key, the number
    // has the right key but the wrong type, and the last dictionary has a text under another key.
    const struct {
        const char* label;
        QByteArray bytes;
        bool readable;
    } cases[] = {
        {"no property list", "just some text", false},
        {"empty", "", false},
        {"an array at the root", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>https://x.org/</string></array></plist>", false},
        {"URL is a number", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>URL</key><integer>3</integer></dict></plist>", false},
        {"no URL key", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Name</key><string>x</string></dict></plist>", false},
        {"a good one", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>URL</key><string>https://x.org/</string></dict></plist>", true},
        {"too large", QByteArray(Webloc::maxFileBytes + 1, ' '), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Webloc::decode(c.bytes).has_value(), c.readable) << c.label;
}

} // namespace
