#include "onboarding/Note.h"

#include "draw/Fonts.h"

Note::Note(const QString& text, QColor secondary, QWidget* parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeading | Qt::AlignTop);
    setFont(Fonts::font(Fonts::systemFamily(), size));
    setContentsMargins(0, 4, 0, 0);
    secondary.setAlphaF(0.85f);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, secondary);
    setPalette(palette);
}
