/*
 * Holds the application palette to light or dark as the desktop asks. The palette in force at
 * construction is remembered first and used as the yardstick: a change from ColorScheme either
 * goes back to it or covers it with another, and the destructor undoes a replacement that is still
 * in force.
 */
#include "app/WindowStyle.h"

#include "platform/desktop/ColorScheme.h"

#include <QApplication>
#include <QStyle>

namespace {

struct Role {
    QPalette::ColorRole role;
    QRgb color;
};

// Greys of a dark desktop style, with text that reads on them and the same blue for selections.
constexpr Role darkRoles[] = {
    {QPalette::Window, 0x303030},     {QPalette::WindowText, 0xEDEDED},      {QPalette::Base, 0x242424},
    {QPalette::AlternateBase, 0x2C2C2C}, {QPalette::ToolTipBase, 0x3A3A3A}, {QPalette::ToolTipText, 0xEDEDED},
    {QPalette::PlaceholderText, 0x8A8A8A}, {QPalette::Text, 0xEDEDED},     {QPalette::Button, 0x3A3A3A},
    {QPalette::ButtonText, 0xEDEDED}, {QPalette::BrightText, 0xFF6B6B},    {QPalette::Light, 0x4A4A4A},
    {QPalette::Midlight, 0x404040},   {QPalette::Mid, 0x2A2A2A},            {QPalette::Dark, 0x1E1E1E},
    {QPalette::Shadow, 0x141414},     {QPalette::Highlight, 0x3584E4},      {QPalette::HighlightedText, 0xFFFFFF},
    {QPalette::Link, 0x78AEED},       {QPalette::LinkVisited, 0xB48EF0},
};

constexpr QRgb darkDisabledText = 0x7A7A7A;

} // namespace

WindowStyle::WindowStyle(ColorScheme& scheme, QObject* parent)
    : QObject(parent)
    , found_(QGuiApplication::palette())
{
    apply(scheme.isDark());
    connect(&scheme, &ColorScheme::changed, this, &WindowStyle::apply);
}

WindowStyle::~WindowStyle()
{
    if (replaced_)
        QApplication::setPalette(found_);
}

void WindowStyle::apply(bool dark)
{
    // The found palette already has the wanted shade. Clearing replaced_ while testing it sets the
    // palette back once, and repeated calls then change nothing.
    if (dark == ColorScheme::paletteIsDark(found_)) {
        if (std::exchange(replaced_, false))
            QApplication::setPalette(found_);
        return;
    }
    QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
    replaced_ = true;
}

QPalette WindowStyle::darkPalette()
{
    QPalette palette;
    // fromRgb ignores the alpha byte, so 0x303030 becomes an opaque grey.
    for (const Role& role : darkRoles)
        palette.setColor(role.role, QColor::fromRgb(role.color));
    // The loop above set every colour group, so the disabled texts have to be overwritten after
    // it.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor::fromRgb(darkDisabledText));
    return palette;
}
