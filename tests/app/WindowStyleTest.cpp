/*
 * Checks that the application's palette follows the desktop between light and dark, and that it is
 * put back when the style object goes. The tests play the desktop by emitting the scheme's change
 * signal themselves, where true means dark, and read the outcome from the application or from
 * widgets.
 */
#include "app/WindowStyle.h"

#include "platform/desktop/ColorScheme.h"

#include "PaletteSwap.h"

#include <QApplication>
#include <QDBusConnection>
#include <QMenu>
#include <QPushButton>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

bool dark(const QPalette& palette)
{
    return ColorScheme::paletteIsDark(palette);
}

// No portal: the scheme reads the palette until the test says the desktop changed.
class WindowStyleTest : public ::testing::Test {
protected:
    ColorScheme scheme{QDBusConnection(QStringLiteral("no bus"))};
};

TEST_F(WindowStyleTest, WindowsAndMenusTurnDarkWithTheDesktopAndBack)
{
    const PaletteSwap light(QApplication::style()->standardPalette());
    // Taken after the swap and before the style exists, so this is the palette the style finds and
    // has to give back.
    const QPalette found = QApplication::palette();
    ASSERT_FALSE(dark(found));
    QWidget window;
    window.show();
    QMenu menu;
    QPushButton button(QStringLiteral("Done"), &window);
    {
        const WindowStyle style(scheme);
        EXPECT_FALSE(dark(QApplication::palette())) << "a light desktop keeps the palette it gave";

        Q_EMIT scheme.changed(true);
        // Widgets take the application's palette once the event loop comes back.
        QCoreApplication::processEvents();
        for (const QWidget* widget : {static_cast<QWidget*>(&window), static_cast<QWidget*>(&menu), static_cast<QWidget*>(&button)})
            EXPECT_TRUE(dark(widget->palette())) << widget->metaObject()->className();
        // Text reads on it.
        EXPECT_GT(window.palette().color(QPalette::WindowText).lightnessF(), 0.8);
        // Lightness runs from 0 to 1; text above 0.8 on a button below 0.3 keeps the two well
        // apart.
        EXPECT_GT(button.palette().color(QPalette::ButtonText).lightnessF(), 0.8);
        EXPECT_LT(button.palette().color(QPalette::Button).lightnessF(), 0.3);

        Q_EMIT scheme.changed(false);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::palette(), found) << "light again, the palette it found";
        EXPECT_FALSE(dark(menu.palette()));

        // Dark once more, so that the style is destroyed at the end of the block while the palette
        // is changed, which gives the check after it something to prove.
        Q_EMIT scheme.changed(true);
    }
    EXPECT_EQ(QApplication::palette(), found) << "put back when it goes";
}

TEST_F(WindowStyleTest, ADarkPaletteFromTheDesktopIsKeptAndALightOneMadeWhenTheDesktopTurnsLight)
{
    QPalette desktop = WindowStyle::darkPalette();
    // A window colour of its own marks this palette as the one the desktop gave.
    desktop.setColor(QPalette::Window, QColor(0x1A, 0x1B, 0x26));
    const PaletteSwap given(desktop);
    const WindowStyle style(scheme);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x1A, 0x1B, 0x26));

    Q_EMIT scheme.changed(false);
    EXPECT_FALSE(dark(QApplication::palette()));
    // Dark again has to bring back the desktop's own colour, even though a light palette was in
    // use in between.
    Q_EMIT scheme.changed(true);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x1A, 0x1B, 0x26));
}

} // namespace
