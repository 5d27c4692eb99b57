/*
 * Turns os-release text into a name and version and pairs them with the machine string from uname.
 * current() parses the first of two files that can be read; when neither can, it parses empty
 * text, so the defaults still come from fromOsRelease().
 */
#include "platform/desktop/SystemInfo.h"

#include "platform/files/RegularFile.h"

#include <QList>

#include <sys/utsname.h>

namespace {

// os-release is a few hundred bytes; anything far larger is not one.
constexpr qint64 maxOsReleaseBytes = 64 * 1024;

// Removes one matching pair of quotes. Single-quoted text is taken literally; inside double quotes
// a backslash goes and the character after it stays, so "a\"b" gives a"b. A backslash at the very
// end has nothing to escape and is kept.
QString unquoted(QByteArray value)
{
    // Trimmed before the quotes are looked at, so a trailing carriage return cannot hide the
    // closing one.
    value = value.trimmed();
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
        return QString::fromUtf8(value.mid(1, value.size() - 2));
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        return QString::fromUtf8(value);
    QByteArray text;
    const QByteArray inner = value.mid(1, value.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner.at(i) == '\\' && i + 1 < inner.size())
            ++i;
        text.append(inner.at(i));
    }
    return QString::fromUtf8(text);
}

QString machine()
{
    utsname names{};
    if (uname(&names) != 0 || names.machine[0] == '\0')
        return QStringLiteral("?");
    return QString::fromUtf8(names.machine);
}

} // namespace

SystemInfo SystemInfo::fromOsRelease(const QByteArray& text, const QString& architecture)
{
    SystemInfo info{QStringLiteral("Linux"), QString(), architecture};
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        // Zero means an empty key, -1 a line without "=".
        if (equals <= 0 || line.trimmed().startsWith('#'))
            continue;
        const QByteArray key = line.left(equals).trimmed();
        const QString value = unquoted(line.mid(equals + 1));
        // An empty NAME keeps the default, while VERSION_ID may be empty. When a key repeats, the
        // later line wins.
        if (key == "NAME" && !value.isEmpty())
            info.name = value;
        else if (key == "VERSION_ID")
            info.version = value;
    }
    return info;
}

SystemInfo SystemInfo::current()
{
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        const RegularFile::Contents contents = RegularFile::read(QString::fromLatin1(path), maxOsReleaseBytes);
        if (const auto* bytes = std::get_if<QByteArray>(&contents))
            return fromOsRelease(*bytes, machine());
    }
    return fromOsRelease({}, machine());
}
