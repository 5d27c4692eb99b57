#pragma once

#include <QPoint>
#include <QScrollArea>

#include <optional>

// The browser's row of tabs as a sideways scroll view without scroll bars: the tabs keep their
// natural width, and the row scrolls with the wheel (an upright wheel scrolls it sideways too)
// and by dragging anywhere on it. A drag that moved the row is not a click on the tab under it.
class TabScroll final : public QScrollArea {
    Q_OBJECT

public:
    explicit TabScroll(QWidget* parent = nullptr);

    // Makes a widget of the row take part in dragging the row (its presses start a drag).
    void follow(QWidget& widget);

    // Scrolls the row the least that brings the widget wholly into view, margins included.
    void reveal(QWidget& widget);

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The press of a drag on the row and where the row stood then.
    struct Press {
        QPoint at;
        int scrolled = 0;
        bool moved = false;
    };

    std::optional<Press> press_;
};
