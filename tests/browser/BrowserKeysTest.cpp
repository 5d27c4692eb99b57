#include "browser/BrowserKeys.h"

#include <gtest/gtest.h>

namespace {

using BrowserKeys::Action;

struct Case {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    std::optional<Action> expected;
};

class KeysTest : public ::testing::TestWithParam<Case> {};

TEST_P(KeysTest, MapsTheKey)
{
    const Case& c = GetParam();
    EXPECT_EQ(BrowserKeys::actionFor(c.key, c.modifiers), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeysTest,
    ::testing::Values(Case{"Return", Qt::Key_Return, Qt::NoModifier, Action::rename},
                      Case{"Shift+Return", Qt::Key_Return, Qt::ShiftModifier, Action::rename},
                      Case{"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, Action::rename},
                      Case{"F2", Qt::Key_F2, Qt::NoModifier, Action::rename},
                      Case{"Space", Qt::Key_Space, Qt::NoModifier, Action::preview},
                      Case{"Delete", Qt::Key_Delete, Qt::NoModifier, Action::trash},
                      Case{"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier, Action::trash},
                      Case{"Ctrl+Shift+Backspace", Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier,
                           Action::trash},
                      Case{"Backspace alone", Qt::Key_Backspace, Qt::NoModifier, std::nullopt},
                      Case{"Escape", Qt::Key_Escape, Qt::NoModifier, Action::close},
                      Case{"a letter", Qt::Key_A, Qt::NoModifier, std::nullopt},
                      Case{"an arrow", Qt::Key_Down, Qt::NoModifier, std::nullopt}));

} // namespace
