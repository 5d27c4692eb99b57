/*
 * Prepares the application object for rendering, so that its look comes from values fixed here.
 * The constructor works in a strict order: platform and desktop settings first, then the
 * QApplication, then style, palette and font on the finished object. choosePlatform() and style()
 * are static, so code that creates its own QApplication can call them, one before and one after
 * that step. Both palettes are built role by role through setGroups(); style() applies the light
 * one, and the dark one is left to callers that ask for it.
 */
#include "dev/RenderMode.h"

#include "draw/Color.h"
#include "draw/Fonts.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace {

// The system face at 13 design points; one point is one pixel at scale 1.
QFont applicationFont()
{
    return Fonts::pixelFont(Fonts::systemFamily(), 13);
}

void setGroups(QPalette& palette, QPalette::ColorRole role, const QColor& active, const QColor& disabled)
{
    // Active and Inactive share one colour, so a window draws the same with or without focus; only
    // the disabled look can differ.
    palette.setColor(QPalette::Active, role, active);
    palette.setColor(QPalette::Inactive, role, active);
    palette.setColor(QPalette::Disabled, role, disabled);
}

} // namespace

RenderMode::RenderMode(int& argc, char** argv)
{
    // Qt reads QT_QPA_PLATFORM while the application object is being constructed, so setting it
    // later would have no effect.
    choosePlatform();
    // The desktop's fonts and colours would make the pictures depend on the machine.
    QApplication::setDesktopSettingsAware(false);
    // Qt keeps referring to argc and argv, so both must outlive this object.
    application_ = std::make_unique<QApplication>(argc, argv);
    style(*application_);
}

// Defaulted here and not in the header, where QApplication is only declared and unique_ptr could
// not delete it.
RenderMode::~RenderMode() = default;

void RenderMode::choosePlatform()
{
    // A variable that is set but empty counts as not chosen and is replaced too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void RenderMode::style(QApplication& application)
{
    // The application takes ownership of the style object.
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    application.setPalette(lightPalette());
    application.setFont(applicationFont());
}

QPalette RenderMode::lightPalette()
{
    QPalette palette;
    setGroups(palette, QPalette::Window, hexColor(0xECECEC), hexColor(0xECECEC));
    setGroups(palette, QPalette::WindowText, hexColor(0x1D1D1F), hexColor(0x9A9A9A));
    setGroups(palette, QPalette::Base, hexColor(0xFFFFFF), hexColor(0xF4F4F4));
    setGroups(palette, QPalette::AlternateBase, hexColor(0xF5F5F5), hexColor(0xF5F5F5));
    setGroups(palette, QPalette::Text, hexColor(0x1D1D1F), hexColor(0x9A9A9A));
    setGroups(palette, QPalette::PlaceholderText, hexColor(0x8E8E93), hexColor(0xB0B0B0));
    setGroups(palette, QPalette::Button, hexColor(0xF6F6F6), hexColor(0xEFEFEF));
    setGroups(palette, QPalette::ButtonText, hexColor(0x1D1D1F), hexColor(0x9A9A9A));
    setGroups(palette, QPalette::BrightText, hexColor(0xFFFFFF), hexColor(0xFFFFFF));
    setGroups(palette, QPalette::Highlight, hexColor(0x0A64D8), hexColor(0xC8C8C8));
    setGroups(palette, QPalette::HighlightedText, hexColor(0xFFFFFF), hexColor(0xFFFFFF));
    setGroups(palette, QPalette::Link, hexColor(0x0A64D8), hexColor(0x9A9A9A));
    setGroups(palette, QPalette::ToolTipBase, hexColor(0xFFFFF0), hexColor(0xFFFFF0));
    setGroups(palette, QPalette::ToolTipText, hexColor(0x1D1D1F), hexColor(0x1D1D1F));
    // From Light to Shadow the shades run from brightest to darkest, the order that bevels and
    // frames rely on for their lit and shaded edges.
    setGroups(palette, QPalette::Light, hexColor(0xFFFFFF), hexColor(0xFFFFFF));
    setGroups(palette, QPalette::Midlight, hexColor(0xE3E3E3), hexColor(0xE3E3E3));
    setGroups(palette, QPalette::Mid, hexColor(0xB8B8B8), hexColor(0xB8B8B8));
    setGroups(palette, QPalette::Dark, hexColor(0x9F9F9F), hexColor(0x9F9F9F));
    setGroups(palette, QPalette::Shadow, hexColor(0x767676), hexColor(0x767676));
    return palette;
}

QPalette RenderMode::darkPalette()
{
    QPalette palette;
    setGroups(palette, QPalette::Window, hexColor(0x2B2B2D), hexColor(0x2B2B2D));
    setGroups(palette, QPalette::WindowText, hexColor(0xECECEE), hexColor(0x6E6E72));
    // Here Base is darker than Window (0x1E1E20 against 0x2B2B2D), while in the light palette it
    // is brighter.
    setGroups(palette, QPalette::Base, hexColor(0x1E1E20), hexColor(0x262628));
    setGroups(palette, QPalette::AlternateBase, hexColor(0x262628), hexColor(0x262628));
    setGroups(palette, QPalette::Text, hexColor(0xECECEE), hexColor(0x6E6E72));
    setGroups(palette, QPalette::PlaceholderText, hexColor(0x8E8E93), hexColor(0x5A5A5E));
    setGroups(palette, QPalette::Button, hexColor(0x3A3A3C), hexColor(0x323234));
    setGroups(palette, QPalette::ButtonText, hexColor(0xECECEE), hexColor(0x6E6E72));
    setGroups(palette, QPalette::BrightText, hexColor(0xFFFFFF), hexColor(0xFFFFFF));
    setGroups(palette, QPalette::Highlight, hexColor(0x2F7CF6), hexColor(0x4A4A4C));
    setGroups(palette, QPalette::HighlightedText, hexColor(0xFFFFFF), hexColor(0xFFFFFF));
    setGroups(palette, QPalette::Link, hexColor(0x5AA0FF), hexColor(0x6E6E72));
    setGroups(palette, QPalette::ToolTipBase, hexColor(0x3A3A3C), hexColor(0x3A3A3C));
    setGroups(palette, QPalette::ToolTipText, hexColor(0xECECEE), hexColor(0xECECEE));
    // The same falling order as in the light palette, from 0x4A4A4C down to black.
    setGroups(palette, QPalette::Light, hexColor(0x4A4A4C), hexColor(0x4A4A4C));
    setGroups(palette, QPalette::Midlight, hexColor(0x404042), hexColor(0x404042));
    setGroups(palette, QPalette::Mid, hexColor(0x303032), hexColor(0x303032));
    setGroups(palette, QPalette::Dark, hexColor(0x1A1A1C), hexColor(0x1A1A1C));
    setGroups(palette, QPalette::Shadow, hexColor(0x000000), hexColor(0x000000));
    return palette;
}
