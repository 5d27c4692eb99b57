/*
 * Draws the complete welcome window for each page in both schemes and compares the result with a
 * stored picture. A picture is repeatable because the flow shows still frames, its clock is never
 * moved, and the view's own clock is advanced by hand past the change of page.
 */
#include "onboarding/WelcomeView.h"

#include "draw/Animator.h"
#include "onboarding/WelcomeFlow.h"
#include "platform/model/ManualClock.h"
#include "platform/model/ManualModelClock.h"
#include "settings/Prefs.h"

#include "GoldenImage.h"
#include "ScopedEnv.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Reference pictures of every page of the welcome window, light and dark, with the stage at rest
// (see GoldenImage).
namespace {

using Step = WelcomeFlow::Step;

struct Case {
    Step step;
    bool dark;
};

// GoogleTest finds this through the argument's namespace and prints "0 dark" for a failing case
// instead of the bytes of the struct.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << int(c.step) << (c.dark ? " dark" : " light");
}

class WelcomeGolden : public ::testing::TestWithParam<Case> {};

TEST_P(WelcomeGolden, EachPageMatchesItsPicture)
{
    const Case c = GetParam();
    QTemporaryDir home;
    const ScopedEnv homeEnv("HOME", home.path().toUtf8());
    Prefs prefs;
    WelcomeFlow flow(prefs, false, false, true, Paths::Root(home.path()), std::make_shared<ManualModelClock>());
    // Set before the view exists, so no staged movement can get into the picture.
    flow.setStillFrames(true);
    auto clock = std::make_shared<ManualClock>();
    WelcomeView::Setup setup;
    // The view animates on this clock, separate from the model clock given to the flow.
    setup.clock = clock;
    WelcomeView view(flow, setup);
    view.setDark(c.dark);
    view.show();
    flow.go(c.step);
    // The order matters: the time moves first, the tick lets the animations take it up, and the
    // event loop then delivers the updates they posted before the view is grabbed.
    clock->advance(1);
    view.animator().tick();
    QCoreApplication::processEvents();

    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The name holds the raw value of the step, so meet in dark is welcome-0-dark.png; renumbering
    // the steps would pair pages with the wrong pictures.
    GoldenImage::expectLike(image, QStringLiteral(TAVELIN_GOLDEN_DIR),
                            QStringLiteral("welcome-%1-%2.png").arg(int(c.step)).arg(c.dark ? u"dark" : u"light"));
}

// The pairs are written out, so a new page needs a light and a dark entry here and a picture for
// each.
INSTANTIATE_TEST_SUITE_P(Pages, WelcomeGolden,
                         ::testing::Values(Case{Step::meet, false}, Case{Step::putAway, false}, Case{Step::takeOut, false},
                                           Case{Step::locker, false}, Case{Step::yours, false}, Case{Step::meet, true},
                                           Case{Step::putAway, true}, Case{Step::takeOut, true}, Case{Step::locker, true},
                                           Case{Step::yours, true}));

} // namespace
