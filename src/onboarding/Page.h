#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

// One page of the welcome tour: its title over its items, 14 points apart, every text wrapping
// to the column's width and never cut off. Items take the body look (14.5 points, the secondary
// colour) unless they bring their own.
class Page final : public QWidget {
    Q_OBJECT

public:
    Page(const QString& title, QColor ink, QColor secondary, QWidget* parent = nullptr);

    // The system face at `size` points, one point being one pixel of a widget on any screen.
    static QFont systemFont(double size, QFont::Weight weight = QFont::Normal);

    // A body text, plain text.
    QLabel* addText(const QString& text);
    // An item with its own look.
    void addItem(QWidget* item);

    static constexpr double titleSize = 27;
    static constexpr double bodySize = 14.5;
    static constexpr int spacing = 14;
    // Beside the texts, for an item wider than the column.
    static constexpr int trailingRoom = 36;

private:
    void add(QWidget* item);

    QVBoxLayout* layout_;
    QColor secondary_;
};
