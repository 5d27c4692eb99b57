#pragma once

#include "windows/Swatch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>

// A form read as a user reads it: only what is visible, in layout order, one line per row.
// Labels read as their text, buttons as <title> (a chosen segment <title*>), switches as [x] or
// [ ], pop-ups as their items and the one chosen, swatches as their accessible names (the chosen
// one with *), and a spinner as "spinner"; the parts of one row are joined by " | ".
namespace FormReader {

QString row(QWidget* widget);

inline QStringList parts(QWidget* widget)
{
    QStringList result;
    QLayout* layout = widget->layout();
    if (!layout)
        return result;
    for (int index = 0; index < layout->count(); ++index) {
        QWidget* child = layout->itemAt(index)->widget();
        if (child && child->isVisibleTo(widget))
            result.append(row(child));
    }
    return result;
}

inline QString row(QWidget* widget)
{
    if (auto* swatch = qobject_cast<Swatch*>(widget))
        return swatch->accessibleName() + (swatch->isCurrent() ? QStringLiteral("*") : QString());
    if (auto* box = qobject_cast<QCheckBox*>(widget))
        return (box->isChecked() ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + box->text();
    if (auto* button = qobject_cast<QPushButton*>(widget))
        return QStringLiteral("<") + button->text() + (button->isChecked() ? QStringLiteral("*>") : QStringLiteral(">"));
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        QStringList items;
        for (int index = 0; index < combo->count(); ++index)
            items.append(combo->itemText(index));
        return items.join(QLatin1Char('/')) + QStringLiteral(" = ") + combo->currentText();
    }
    if (qobject_cast<QProgressBar*>(widget))
        return QStringLiteral("spinner");
    return parts(widget).join(QStringLiteral(" | "));
}

// Each section as its header followed by its rows; a section without a header starts with "—".
inline QStringList sections(const QList<QGroupBox*>& boxes, const QWidget& window)
{
    QStringList result;
    for (QGroupBox* box : boxes) {
        if (!box->isVisibleTo(&window))
            continue;
        result.append(QStringLiteral("# ") + (box->title().isEmpty() ? QStringLiteral("—") : box->title()));
        result.append(parts(box));
    }
    return result;
}

} // namespace FormReader
