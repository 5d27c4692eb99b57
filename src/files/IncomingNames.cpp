/*
 * Makes base names for papers out of dropped text and web addresses. Notes, link titles, hosts and
 * picture names all pass through clean(), which does the replacing, shortening and trimming in a
 * fixed order. Its result can be empty, so its callers here test for that and fall back to a time
 * stamp, a plain word or no name. Extensions are not added here, and whether a name is free in its
 * folder is not checked.
 */
#include "files/Incoming.h"

#include "files/FileName.h"

#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace Incoming {
namespace {

QString collapsedWhiteSpace(const QString& text)
{
    // The Unicode option makes \s match spaces such as the no-break space too, not just the ASCII
    // ones.
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    return text.split(whiteSpace, Qt::SkipEmptyParts).join(u' ');
}

// Positions just after each grapheme cluster.
QList<qsizetype> graphemeEnds(const QString& text)
{
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() != -1)
        ends.append(finder.position());
    return ends;
}

// Cuts by grapheme clusters, so a letter keeps its accents, and then goes back to the last space:
// "Grocery list" with a limit of 10 is first "Grocery li", then "Grocery". Without a space the cut
// stays where it fell. A limit of 0 gives an empty text and must not reach ends.at().
QString cutToLimit(const QString& text, int limit)
{
    const QList<qsizetype> ends = graphemeEnds(text);
    if (ends.size() <= limit)
        return text;
    const QString prefix = limit > 0 ? text.left(ends.at(limit - 1)) : QString();
    const qsizetype space = prefix.lastIndexOf(u' ');
    return space >= 0 ? prefix.left(space) : prefix;
}

QString trimmed(const QString& text, QStringView set)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && set.contains(text.at(start)))
        ++start;
    while (end > start && set.contains(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n': case u'\v': case u'\f': case u'\r': case 0x85: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

// Space separators and the tab, not line breaks.
bool isBlank(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QString withoutBlanksAtEnds(const QString& line)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && isBlank(line.at(start)))
        ++start;
    while (end > start && isBlank(line.at(end - 1)))
        --end;
    return line.mid(start, end - start);
}

std::optional<QString> firstVisibleLine(const QString& text)
{
    qsizetype start = 0;
    // The loop goes one past the end, so that a last line without a line break is looked at too. A
    // CR LF pair counts as two breaks with an empty line between them, which is skipped.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text.at(i)))
            continue;
        const QString line = withoutBlanksAtEnds(text.mid(start, i - start));
        if (!line.isEmpty())
            return line;
        start = i + 1;
    }
    return std::nullopt;
}

// The last path component as text, percent escapes decoded; empty when the path has none or
// its bytes are not UTF-8.
QString lastComponent(const QUrl& url)
{
    // A fully encoded path is plain ASCII, so Latin-1 loses nothing.
    QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    if (path == "/")
        return QString();
    // The path is split before it is decoded, so an escaped slash stays inside its component:
    // "/a/b%2Fc" gives "b/c", not "c".
    const QByteArray encoded = path.mid(path.lastIndexOf('/') + 1);
    const QByteArray bytes = QByteArray::fromPercentEncoding(encoded);
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder does its work only when the result becomes a QString, so hasError() has to be
    // asked after this line.
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return QString();
    return text;
}

bool isImageType(const QMimeType& type)
{
    if (type.name().startsWith(u"image/"))
        return true;
    const QStringList ancestors = type.allAncestors();
    return std::any_of(ancestors.begin(), ancestors.end(), [](const QString& name) { return name.startsWith(u"image/"); });
}

} // namespace

// White space is collapsed before controls are removed, because tabs and line feeds are controls
// too: "a", tab, "b" becomes "a b", where the other order would join the words. Leading dots go
// before the cut, so they don't use up the limit. The last trim comes after both cuts, since a cut
// can leave a dash or dot at the end. "..notes: May/June" becomes "notes- May-June".
QString clean(const QString& text, int limit)
{
    QString result = text;
    result.replace(u'/', u'-').replace(u':', u'-');
    result = collapsedWhiteSpace(result);
    // Controls, format characters (bidi overrides, zero-width joiners' relatives) and unpaired
    // surrogates, which no file system name should carry.
    result = FileName::withoutCategories(result, {QChar::Other_Control, QChar::Other_Format});
    while (result.startsWith(u'.'))
        result.remove(0, 1);
    result = cutToLimit(result, limit);
    // The character limit doesn't bound the bytes: 80 characters of three bytes each make 240.
    result = FileName::cutToBytes(result, maxNameBytes);
    return trimmed(result, u" .-");
}

QString timestampName(const QString& prefix, const QDateTime& at)
{
    // The C locale keeps the digits and format the same on every system. "at" is quoted because a
    // bare "a" stands for AM or PM in a Qt format.
    return prefix + u' ' + QLocale::c().toString(at.toLocalTime(), QStringLiteral("yyyy-MM-dd 'at' H.mm.ss"));
}

QString noteName(const QString& text, const QDateTime& now)
{
    if (const std::optional<QString> line = firstVisibleLine(text)) {
        // Only the first visible line is tried: when it is "---", which cleans to nothing, the
        // time stamp is used even if more text follows.
        const QString name = clean(*line, 40);
        if (!name.isEmpty())
            return name;
    }
    return timestampName(QStringLiteral("Note"), now);
}

QString linkName(const QUrl& url, const std::optional<QString>& title)
{
    if (title) {
        const QString name = clean(*title, 60);
        if (!name.isEmpty())
            return name;
    }
    QString text = url.host().isEmpty() ? QStringLiteral("Link") : url.host();
    // Only a leading "www." is the web's prefix: "shop.www.example.com" keeps its own.
    if (text.startsWith(QStringLiteral("www.")))
        text.remove(0, 4);
    if (url.path() != u"/")
        text += u' ' + lastComponent(url);
    const QString name = clean(text, 60);
    // A host of "www." alone would leave nothing, and ".webloc" is a hidden file.
    return name.isEmpty() ? QStringLiteral("Link") : name;
}

// "/pics/Cat%20nap.jpg" gives "Cat nap". A component without a dot gives none, and so does ".png",
// whose base is empty.
std::optional<QString> imageName(const QUrl& url)
{
    const QString component = lastComponent(url);
    const qsizetype dot = component.lastIndexOf(u'.');
    if (dot < 0)
        return std::nullopt;
    const QString extension = component.mid(dot + 1);
    // Only the extension is matched, on a made-up file name, so nothing is opened or fetched. An
    // unknown extension gives the default type, which is refused below.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault() || !isImageType(type))
        return std::nullopt;
    const QString name = clean(component.left(dot), 60);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

} // namespace Incoming
