#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

// What a window shows, read as a user would: only what is visible counts.
namespace WindowProbe {

inline QPushButton* button(const QWidget& window, const QString& title)
{
    for (QPushButton* candidate : window.findChildren<QPushButton*>()) {
        if (candidate->text() == title && candidate->isVisibleTo(&window))
            return candidate;
    }
    return nullptr;
}

inline QStringList texts(const QWidget& window)
{
    QStringList result;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&window) && !label->text().isEmpty())
            result.append(label->text());
    }
    return result;
}

inline QLabel* label(const QWidget& window, const QString& text)
{
    for (QLabel* candidate : window.findChildren<QLabel*>()) {
        if (candidate->text() == text && candidate->isVisibleTo(&window))
            return candidate;
    }
    return nullptr;
}

inline QLineEdit* field(const QWidget& window)
{
    for (QLineEdit* candidate : window.findChildren<QLineEdit*>()) {
        if (candidate->isVisibleTo(&window))
            return candidate;
    }
    return nullptr;
}

} // namespace WindowProbe
