/*
 * Drives a FocusedField with key and focus events and checks that an edit ends exactly once,
 * whichever ending step comes first. A table lists the steps of a case with the commits and
 * cancels expected; the test plays them on a fresh field whose callbacks count the calls and keep
 * the last text written. A second test puts the field in a real window and checks that it takes
 * the focus without being told to.
 */
#include "browser/FocusedField.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

enum class Step { type, returnKey, escape, loseFocus };

struct FieldCase {
    const char* what;
    std::vector<Step> steps;
    int commits;
    int cancels;
};

class FocusedFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FocusedFieldTest, EndsOnce)
{
    const FieldCase& c = GetParam();
    int commits = 0;
    int cancels = 0;
    QString written;
    FocusedField field(QStringLiteral("old"), QStringLiteral("Name"),
                       {.write = [&](const QString& text) { written = text; },
                        .commit = [&] { ++commits; },
                        .cancel = [&] { ++cancels; }});
    for (Step step : c.steps) {
        switch (step) {
        case Step::type:
            // Selecting first lets the keys replace "old", so the last write is exactly "new".
            field.selectAll();
            QTest::keyClicks(&field, QStringLiteral("new"));
            break;
        case Step::returnKey:
            QTest::keyClick(&field, Qt::Key_Return);
            break;
        case Step::escape:
            QTest::keyClick(&field, Qt::Key_Escape);
            break;
        case Step::loseFocus: {
            // Sent straight to the field, so the case needs no active window and no second widget
            // to take the focus.
            QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
            QApplication::sendEvent(&field, &out);
            break;
        }
        }
    }
    EXPECT_EQ(commits, c.commits) << c.what;
    EXPECT_EQ(cancels, c.cancels) << c.what;
    // Cases that begin with another step type nothing, so they have no new text to check.
    if (c.steps.front() == Step::type) {
        EXPECT_EQ(written, QStringLiteral("new")) << "each change is written through";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, FocusedFieldTest,
    ::testing::Values(FieldCase{"Return commits", {Step::type, Step::returnKey}, 1, 0},
                      FieldCase{"Return then focus loss commits once", {Step::type, Step::returnKey, Step::loseFocus}, 1, 0},
                      FieldCase{"focus loss commits", {Step::type, Step::loseFocus}, 1, 0},
                      FieldCase{"focus loss then Return commits once", {Step::loseFocus, Step::returnKey}, 1, 0},
                      FieldCase{"Escape cancels", {Step::type, Step::escape}, 0, 1},
                      FieldCase{"Escape then focus loss commits nothing", {Step::escape, Step::loseFocus}, 0, 1}));

TEST(FocusedFieldShowTest, ShowsWithThePlaceholderAndTakesTheKeyboard)
{
    // The window is declared first so that the field, its child, is destroyed before it; the other
    // way round the window would delete an object that lives on the stack.
    QWidget window;
    FocusedField field(QString(), QStringLiteral("New binder name"), {}, &window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(field.placeholderText(), QStringLiteral("New binder name"));
    EXPECT_TRUE(field.hasFocus());
}

} // namespace
