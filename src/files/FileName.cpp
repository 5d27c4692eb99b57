#include "files/FileName.h"

#include <QStringBuilder>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace FileName {
namespace {

qsizetype extensionDot(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 && dot < name.size() - 1 ? dot : -1;
}

qsizetype utf8Size(QStringView text)
{
    return text.toUtf8().size();
}

// Whether the text surely fits without counting: UTF-8 takes at most three bytes for each UTF-16
// unit. Spares the count for the short names a search for a free one tries by the thousand.
bool surelyFits(qsizetype units, int maxBytes)
{
    return units * 3 <= maxBytes;
}

// Whether a name ending in the tail has room for at least one byte before it.
bool leavesRoom(const QString& tail)
{
    return surelyFits(tail.size(), maxBytes - 1) || utf8Size(tail) < maxBytes;
}

// The stem shortened so that it and the tail after it fit in one name.
QString withTail(const QString& stem, const QString& tail)
{
    if (surelyFits(stem.size() + tail.size(), maxBytes))
        return stem + tail;
    return cutToBytes(stem, maxBytes - int(utf8Size(tail))) + tail;
}

} // namespace

QString trimmed(const QString& path)
{
    QString result = path;
    while (result.size() > 1 && result.endsWith(u'/'))
        result.chop(1);
    return result;
}

QString last(const QString& path)
{
    const QString clean = trimmed(path);
    return clean == u"/" ? clean : clean.mid(clean.lastIndexOf(u'/') + 1);
}

QString parent(const QString& path)
{
    const QString clean = trimmed(path);
    const qsizetype cut = clean.lastIndexOf(u'/');
    return cut <= 0 ? QStringLiteral("/") : clean.left(cut);
}

QString extension(const QString& name)
{
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString stem(const QString& name)
{
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? name : name.left(dot);
}

QString cutToBytes(const QString& text, int maxBytes)
{
    if (surelyFits(text.size(), maxBytes) || utf8Size(text) <= maxBytes)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype keep = 0;
    qsizetype bytes = 0;
    for (qsizetype start = 0, end; (end = finder.toNextBoundary()) != -1; start = end) {
        bytes += utf8Size(QStringView(text).mid(start, end - start));
        if (bytes > maxBytes)
            break;
        keep = end;
    }
    return text.left(keep);
}

QString fitted(const QString& name)
{
    if (surelyFits(name.size(), maxBytes) || utf8Size(name) <= maxBytes)
        return name;
    const QString ext = extension(name);
    const QString tail = u'.' + ext;
    return ext.isEmpty() || !leavesRoom(tail) ? cutToBytes(name, maxBytes) : withTail(stem(name), tail);
}

QString numbered(const QString& name, qint64 n)
{
    const QString number = u' ' + QString::number(n);
    if (surelyFits(name.size() + number.size(), maxBytes)) {
        // The common case, tried by the thousand beside numbered names: one string made.
        const qsizetype dot = extensionDot(name);
        const QStringView whole(name);
        return dot < 0 ? name + number : whole.left(dot) % number % whole.mid(dot);
    }
    const QString ext = extension(name);
    const QString tail = number + u'.' + ext;
    return ext.isEmpty() || !leavesRoom(tail) ? withTail(name, number) : withTail(stem(name), tail);
}

QString withoutCategories(const QString& text, std::initializer_list<QChar::Category> categories)
{
    const auto dropped = [&](char32_t scalar) {
        const QChar::Category category = QChar::category(scalar);
        return category == QChar::Other_Surrogate || std::find(categories.begin(), categories.end(), category) != categories.end();
    };
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            if (!dropped(QChar::surrogateToUcs4(c, text.at(i + 1)))) {
                result.append(c);
                result.append(text.at(i + 1));
            }
            ++i;
            continue;
        }
        if (!dropped(c.unicode()))
            result.append(c);
    }
    return result;
}

} // namespace FileName
