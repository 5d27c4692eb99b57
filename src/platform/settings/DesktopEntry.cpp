/*
 * Reads and writes the parts of a desktop entry, where an Exec line carries two layers of
 * escaping. Writing quotes each argument first and then escapes the whole line as a string value;
 * parsing undoes the layers in reverse, the value's escapes first and the quotes after.
 * readGroup() returns values with both layers still in place, so its callers must decode them. The
 * parsers return none for input they cannot read exactly, rather than a best guess.
 */
#include "platform/settings/DesktopEntry.h"

namespace DesktopEntry {
namespace {

// Characters that only an argument in quotes may hold.
bool reserved(QChar c)
{
    static const QString set = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return set.contains(c);
}

bool needsBackslash(QChar c)
{
    // Inside double quotes these four characters need a backslash, and parseExec() accepts a
    // backslash before no others.
    return c == u'"' || c == u'`' || c == u'$' || c == u'\\';
}

} // namespace

QString escapeValue(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

std::optional<QString> unescapeValue(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\\') {
            out += c;
            continue;
        }
        // A backslash at the very end has nothing to escape, so the value is refused.
        if (++i == value.size())
            return std::nullopt;
        switch (value.at(i).unicode()) {
        case u'\\': out += u'\\'; break;
        case u's': out += u' '; break;
        case u'n': out += u'\n'; break;
        case u't': out += u'\t'; break;
        case u'r': out += u'\r'; break;
        case u';': out += QStringLiteral("\\;"); break; // a list separator's escape stays for the list reader
        default: return std::nullopt;
        }
    }
    return out;
}

// Quotes are added even where none are needed, which lets an empty argument survive. A percent
// sign is doubled because a single one starts a field code. The argument a$b% becomes "a\$b%%",
// and execValue() then doubles the backslash, giving "a\\$b%%".
QString quoteArgument(const QString& argument)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (needsBackslash(c))
            out += u'\\';
        out += c;
        if (c == u'%')
            out += u'%';
    }
    out += u'"';
    return out;
}

QString execValue(const QStringList& arguments)
{
    QStringList quoted;
    for (const QString& argument : arguments)
        quoted.append(quoteArgument(argument));
    return escapeValue(quoted.join(u' '));
}

std::optional<QStringList> parseExec(const QString& value)
{
    const std::optional<QString> line = unescapeValue(value);
    if (!line)
        return std::nullopt;
    QStringList arguments;
    QString current;
    // Tells an empty argument from no argument: "" yields one empty string, while a run of spaces
    // yields nothing.
    bool inArgument = false;
    for (qsizetype i = 0; i < line->size(); ++i) {
        const QChar c = line->at(i);
        if (c == u' ') {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
            continue;
        }
        inArgument = true;
        if (c == u'%') {
            if (i + 1 < line->size() && line->at(i + 1) == u'%') {
                current += u'%';
                ++i;
                continue;
            }
            return std::nullopt; // a field code: this entry expects arguments we never pass
        }
        // A quoted part adds to the current argument without ending it, so a"b c"d is the single
        // argument ab cd. The loop leaves i on the closing quote, and the outer loop steps past
        // it.
        if (c == u'"') {
            for (++i;; ++i) {
                if (i == line->size())
                    return std::nullopt;
                const QChar q = line->at(i);
                if (q == u'"')
                    break;
                if (q == u'\\') {
                    if (i + 1 == line->size() || !needsBackslash(line->at(i + 1)))
                        return std::nullopt;
                    current += line->at(++i);
                } else if (q == u'%') {
                    if (i + 1 == line->size() || line->at(i + 1) != u'%')
                        return std::nullopt;
                    current += u'%';
                    ++i;
                } else {
                    current += q;
                }
            }
            continue;
        }
        // Spaces, quotes and percent signs were handled above. What is left of the reserved set,
        // such as a tab, a backslash or a pipe, may not stand outside quotes.
        if (reserved(c))
            return std::nullopt;
        current += c;
    }
    if (inArgument)
        arguments.append(current);
    return arguments;
}

std::optional<QMap<QString, QString>> readGroup(const QByteArray& text, const QString& group)
{
    const QString header = u'[' + group + u']';
    QMap<QString, QString> keys;
    bool found = false;
    bool inside = false;
    for (const QByteArray& raw : text.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Only the first group with this name counts; the keys of a later one with the same
            // header are skipped.
            inside = line == header && !found;
            found = found || inside;
            continue;
        }
        if (!inside)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        // This catches both a line without an equals sign and one with an empty key. Either makes
        // the whole read fail, but only inside the wanted group, as other lines are skipped before
        // this check.
        if (equals <= 0)
            return std::nullopt;
        const QString key = line.left(equals).trimmed();
        // The first of two equal keys wins. The line is split at its first equals sign, so
        // Exec=a=b gives the value a=b.
        if (!keys.contains(key))
            keys.insert(key, line.mid(equals + 1).trimmed());
    }
    // A missing group gives none, while a group that is present but has no keys gives an empty
    // map.
    if (!found)
        return std::nullopt;
    return keys;
}

} // namespace DesktopEntry
