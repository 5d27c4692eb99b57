#pragma once

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

// The application palette, set for one test and put back after it.
class PaletteSwap {
public:
    explicit PaletteSwap(const QPalette& palette) { QGuiApplication::setPalette(palette); }
    // The palette in use with another window colour.
    explicit PaletteSwap(const QColor& window)
    {
        QPalette palette = saved_;
        palette.setColor(QPalette::Window, window);
        QGuiApplication::setPalette(palette);
    }
    ~PaletteSwap() { QGuiApplication::setPalette(saved_); }
    PaletteSwap(const PaletteSwap&) = delete;
    PaletteSwap& operator=(const PaletteSwap&) = delete;

private:
    QPalette saved_ = QGuiApplication::palette();
};
