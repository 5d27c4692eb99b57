/*
 * Presses real keys in several windows and compares what the fixture's actions recorded with what
 * the presses should have caused. The shortcuts are built once on the model and are never handed a
 * window, so they have to work in whichever one is active.
 */
#include "desktop/WindowShortcuts.h"

#include "../cabinet/model/ModelFixture.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

struct Press {
    const char* name;
    QKeyCombination keys;
    // What a single press adds to the recorded requests, and below it to the quits.
    QStringList requests;
    int quits;
};

// GoogleTest finds this by argument type and names the case in a failure instead of dumping its
// bytes.
void PrintTo(const Press& press, std::ostream* out)
{
    *out << press.name;
}

// Ctrl+, asks the shell for Settings; Ctrl+Q runs the one quit, as the menu rows do.
const Press presses[] = {
    {"settings", Qt::CTRL | Qt::Key_Comma, {QStringLiteral("showSettings()")}, 0},
    {"quit", Qt::CTRL | Qt::Key_Q, {}, 1},
};

class WindowShortcutsTest : public ModelFixture, public ::testing::WithParamInterface<Press> {
protected:
    // A shown window with the keyboard.
    static std::unique_ptr<QWidget> active(Qt::WindowFlags flags = Qt::Window)
    {
        auto window = std::make_unique<QWidget>(nullptr, flags);
        window->resize(200, 100);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    void press(QWidget& window) { QTest::keyClick(&window, GetParam().keys.key(), GetParam().keys.keyboardModifiers()); }
};

TEST_P(WindowShortcutsTest, APressInAnyWindowDoesTheMenuRowsWorkOnce)
{
    // One window is older than the shortcuts and two are newer, so neither order of creation may
    // matter.
    const std::unique_ptr<QWidget> before = active();
    const WindowShortcuts shortcuts(*model);
    const std::unique_ptr<QWidget> after = active();
    // The panel's kind of window: a frameless tool window.
    const std::unique_ptr<QWidget> tool = active(Qt::Tool | Qt::FramelessWindowHint);

    int presses = 0;
    for (QWidget* window : {before.get(), after.get(), tool.get()}) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        press(*window);
        ++presses;
        // The records are not cleared between windows, so the totals grow: by the third window,
        // three showSettings() requests or three quits. A press handled twice would show as one
        // too many.
        QStringList wanted;
        for (int i = 0; i < presses; ++i)
            wanted += GetParam().requests;
        EXPECT_EQ(actions->requests, wanted) << "in window " << presses;
        EXPECT_EQ(actions->quits, GetParam().quits * presses) << "in window " << presses;
    }
}

// The case names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Shortcuts, WindowShortcutsTest, ::testing::ValuesIn(presses),
                         [](const auto& info) { return std::string(info.param.name); });

using WindowShortcutsMenuTest = ModelFixture;

TEST_F(WindowShortcutsMenuTest, AMenuShownGetsNoRowsOfTheShortcuts)
{
    const WindowShortcuts shortcuts(*model);
    QMenu menu;
    menu.addAction(QStringLiteral("Only row"));
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    EXPECT_EQ(menu.actions().size(), 1);
    // Stops here on a wrong count, since at(0) and at(1) below need both actions.
    ASSERT_EQ(shortcuts.actions().size(), 2);
    EXPECT_EQ(shortcuts.actions().at(0)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_EQ(shortcuts.actions().at(1)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
}

} // namespace
