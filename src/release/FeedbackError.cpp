#include "release/FeedbackError.h"

#include <QTextBoundaryFinder>

namespace {

// Line breaks and tabs become spaces; every other control, format or unassigned character goes,
// so a reply cannot reorder, hide or break the line it is shown in.
QString withoutControls(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == u'\t')
            clean.append(u' ');
        else if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format
                 && c.category() != QChar::Other_NotAssigned)
            clean.append(c);
    }
    return clean;
}

QString cut(const QString& text, int characters)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (int count = 0; count < characters; ++count) {
        if (graphemes.toNextBoundary() == -1)
            return text;
    }
    if (graphemes.position() >= text.size())
        return text;
    return text.left(graphemes.position()).trimmed() + QStringLiteral("…");
}

} // namespace

FeedbackError FeedbackError::refused(const QString& serverText)
{
    const QString clean = withoutControls(serverText).trimmed();
    if (clean.isEmpty())
        return refused();
    return {Kind::refused, cut(clean, maxServerCharacters)};
}

QString FeedbackError::sentence() const
{
    switch (kind) {
    case Kind::refused:
        return text;
    case Kind::busy:
        return busySentence;
    case Kind::unreachable:
        return unreachableSentence;
    }
    return unreachableSentence;
}
