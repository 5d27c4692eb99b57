/*
 * Sets up a wrapping label whose text is taken literally, so markup characters in it show as
 * typed.
 */
#include "onboarding/Note.h"

#include "onboarding/Page.h"

Note::Note(const QString& text, QColor secondary, QWidget* parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeading | Qt::AlignTop);
    setFont(Page::systemFont(size));
    setContentsMargins(0, 4, 0, 0);
    // Replaces the colour's own alpha rather than scaling it; the parameter is a copy, so the
    // caller's colour stays as it was.
    secondary.setAlphaF(0.85f);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, secondary);
    setPalette(palette);
}
