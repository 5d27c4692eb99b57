#pragma once

#include <QColor>
#include <QLabel>

// The small print under some pages of the welcome tour: 12.5 points in the secondary colour at
// 85 %, 4 points clear of the item above.
class Note final : public QLabel {
    Q_OBJECT

public:
    Note(const QString& text, QColor secondary, QWidget* parent = nullptr);

    static constexpr double size = 12.5;
};
