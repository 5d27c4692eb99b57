#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// Reading and writing freedesktop desktop entries: the value escapes, the quoting of the Exec
// line's arguments and the keys of one group. Every argument is quoted, so that a path holding
// spaces, quotes, "$", "%" or backslashes reaches the program exactly as written.
namespace DesktopEntry {

// The class of WM_CLASS on every window of the application (Qt takes it from the application's
// name), written as StartupWMClass so that docks match running windows to the entry.
inline const QString windowClass = QStringLiteral("Tavelin");

// A string value with "\\", line feeds, tabs and carriage returns escaped.
QString escapeValue(const QString& text);
// The reverse; none when an escape is unknown or the value ends in a lone backslash.
std::optional<QString> unescapeValue(const QString& value);

// One argument for an Exec line, before the value escapes: in double quotes, with a backslash
// before '"', '`', '$' and '\', and every '%' doubled.
QString quoteArgument(const QString& argument);
// The Exec value (escaped, ready for the file) that runs this argument vector.
QString execValue(const QStringList& arguments);
// The arguments of an Exec value as written in the file; none when it is malformed (an
// unterminated quote, a stray field code, a reserved character outside quotes).
std::optional<QStringList> parseExec(const QString& value);

// The raw values of the keys of one group ("Desktop Entry"); none when the text is not a
// desktop entry that holds that group. Later duplicates never replace the first value.
std::optional<QMap<QString, QString>> readGroup(const QByteArray& text, const QString& group);

} // namespace DesktopEntry
