#pragma once

#include <QObject>
#include <QPalette>

class ColorScheme;

// Every window and menu in the desktop's style, as the cabinet is: the application palette turns
// dark when the desktop prefers dark and back when it does not, while Tavelin runs. A palette the
// desktop gave that already fits is kept; only a misfit is replaced, by a light or a dark palette
// of Qt's own style. Puts the palette it found back when it goes.
class WindowStyle final : public QObject {
    Q_OBJECT

public:
    explicit WindowStyle(ColorScheme& scheme, QObject* parent = nullptr);
    ~WindowStyle() override;

    // The windows' palette for the desktop's style.
    void apply(bool dark);

    static QPalette darkPalette();

private:
    QPalette found_;
    bool replaced_ = false;
};
