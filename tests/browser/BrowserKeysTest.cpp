#include "browser/BrowserKeys.h"

#include <gtest/gtest.h>

namespace {

using BrowserKeys::Action;

struct KeyCase {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    std::optional<Action> expected;
};

class KeysTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeysTest, MapsTheKey)
{
    const KeyCase& c = GetParam();
    EXPECT_EQ(BrowserKeys::actionFor(c.key, c.modifiers), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeysTest,
    ::testing::Values(KeyCase{"Return", Qt::Key_Return, Qt::NoModifier, Action::rename},
                      KeyCase{"Shift+Return", Qt::Key_Return, Qt::ShiftModifier, Action::rename},
                      KeyCase{"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, Action::rename},
                      KeyCase{"F2", Qt::Key_F2, Qt::NoModifier, Action::rename},
                      KeyCase{"Space", Qt::Key_Space, Qt::NoModifier, Action::preview},
                      KeyCase{"Delete", Qt::Key_Delete, Qt::NoModifier, Action::trash},
                      KeyCase{"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier, Action::trash},
                      KeyCase{"Ctrl+Shift+Backspace", Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier,
                           Action::trash},
                      KeyCase{"Backspace alone", Qt::Key_Backspace, Qt::NoModifier, std::nullopt},
                      KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier, Action::close},
                      KeyCase{"a letter", Qt::Key_A, Qt::NoModifier, std::nullopt},
                      KeyCase{"an arrow", Qt::Key_Down, Qt::NoModifier, std::nullopt}));

} // namespace
