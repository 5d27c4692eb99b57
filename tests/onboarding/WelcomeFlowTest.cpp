/*
 * Drives the welcome tour's model without a window: steps are changed by hand, time moves by
 * advancing a manual clock, and the results are read from the two demo cabinets the flow owns. One
 * demo serves the pages with doors, shelf and plant, the other the locker page. The tests cover
 * what a page stages on entry, what is cancelled on leaving, what a drop changes, and how the end
 * is reported. Several also check that neither the stored settings nor the home folder are touched
 * by the demos. A test that changes settings first must call make() again to get a flow built from
 * them.
 */
#include "onboarding/WelcomeFlow.h"

#include "cabinet/model/CabinetBubbles.h"
#include "cabinet/model/CabinetDoors.h"
#include "cabinet/model/CabinetDrops.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/model/CabinetPointer.h"
#include "cabinet/model/PlantMotion.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "onboarding/Onboarding.h"
#include "platform/model/ManualModelClock.h"
#include "platform/settings/MemoryDefaultsStore.h"
#include "settings/Prefs.h"

#include "ScopedEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QDateTime at1970(qint64 seconds)
{
    // UTC keeps the expected dates independent of the machine's time zone.
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

using Step = WelcomeFlow::Step;

// A first tour over stored settings in memory, with the home folder and the root in an empty
// temporary folder (so the papers folder reads "~/Tavelin") and a clock moved by hand.
class WelcomeFlowTest : public ::testing::Test {
protected:
    WelcomeFlowTest() { make(); }

    // Replaces the flow under test by a new one over the same settings, root and clock. References
    // taken earlier through demo() or demoPrefs() belong to the old flow and must be fetched
    // again.
    void make(bool replay = false)
    {
        // The old flow goes first; plain assignment would build the new one while the old was
        // still alive on the same settings and clock.
        flow.reset();
        flow = std::make_unique<WelcomeFlow>(prefs, replay, false, true, Paths::Root(home.path()), clock);
        flow->setOnFinish([this](WelcomeFlow& ended, bool closedEarly) {
            // The callback is handed the tour that ended, which has to be the current one even
            // after several calls of make().
            EXPECT_EQ(&ended, flow.get());
            // One entry per call, so the list shows both how the tour ended and how often the
            // owner was told.
            endings.append(closedEarly);
        });
    }

    CabinetModel& demo() const { return flow->demo(); }
    DoorState doors() const { return demo().doors().state(); }
    // The locker page has a cabinet of its own, so this state is separate from the locker of
    // demo().
    Locker::State ids() const { return flow->lockerDemo().locker().state(); }

    // Collects each card with the sample's name instead of stopping at the first, so a paper added
    // twice shows up as a list of two.
    QList<ShelfFile> samples() const
    {
        QList<ShelfFile> found;
        for (const ShelfFile& file : demo().shelf().files()) {
            if (file.name == QStringLiteral("Passport scan.pdf"))
                found.append(file);
        }
        return found;
    }

    // The order of the members matters. The home folder must exist before homeEnv reads its path,
    // and the store before prefs is built on it. The flow comes last and is therefore destroyed
    // first, while the settings and the clock it was given still live.
    QTemporaryDir home;
    ScopedEnv homeEnv{"HOME", home.path().toUtf8()};
    // Kept apart from prefs so that a test can look at the stored values directly or open a second
    // Prefs over them.
    std::shared_ptr<MemoryDefaultsStore> store = std::make_shared<MemoryDefaultsStore>();
    Prefs prefs{store};
    std::shared_ptr<ManualModelClock> clock = std::make_shared<ManualModelClock>();
    QList<bool> endings;
    std::unique_ptr<WelcomeFlow> flow;
};

TEST(WelcomeFlowSteps, RawValuesAndTheStepBefore)
{
    // The raw values run from 0 to 4; the numbers just outside on both sides give no step rather
    // than the nearest one.
    EXPECT_EQ(WelcomeFlow::stepOf(0), Step::meet);
    EXPECT_EQ(WelcomeFlow::stepOf(4), Step::yours);
    EXPECT_EQ(WelcomeFlow::stepOf(-1), std::nullopt);
    EXPECT_EQ(WelcomeFlow::stepOf(5), std::nullopt);
    EXPECT_EQ(WelcomeFlow::previous(Step::locker), Step::takeOut);
    EXPECT_EQ(WelcomeFlow::previous(Step::meet), std::nullopt);
}

TEST(WelcomeFlowPapers, SamplePapersAndBindersNeedNoDisk)
{
    // The kind follows from the name alone, and a paper's place in the list becomes its date in
    // seconds after 1970, which keeps the order stable without looking at any file.
    const QList<ShelfFile> files = WelcomeFlow::papers({QStringLiteral("Rent agreement.pdf"), QStringLiteral("Scans")},
                                                       QStringLiteral("/tmp/tavelin-preview"));
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0], (ShelfFile{QStringLiteral("/tmp/tavelin-preview/Rent agreement.pdf"), QStringLiteral("Rent agreement.pdf"),
                                   FileKind::pdf, at1970(0)}));
    EXPECT_EQ(files[1].kind, FileKind::folder) << "no extension: a folder";
    EXPECT_EQ(files[1].added, at1970(1));

    const QList<Binder>& binders = WelcomeFlow::binders();
    // The second number is the colour, which does not follow the position: Tax comes second but
    // has colour 0. The creation date does follow it, as the loop checks with at1970(i).
    const QList<std::pair<QString, int>> expected{
        {"IDs", 4}, {"Tax", 0}, {"Bills", 1}, {"Work", 2}, {"Home", 3}};
    ASSERT_EQ(binders.size(), expected.size());
    for (qsizetype i = 0; i < binders.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(binders[i].name, expected[i].first);
        EXPECT_EQ(binders[i].path, QStringLiteral("/tmp/tavelin-preview/") + expected[i].first);
        EXPECT_EQ(binders[i].color, expected[i].second);
        EXPECT_EQ(binders[i].created, at1970(i));
        ASSERT_EQ(binders[i].files.size(), 2);
        EXPECT_EQ(binders[i].files[1].path, binders[i].path + QStringLiteral("/two.pdf"));
        EXPECT_EQ(binders[i].files[1].added, at1970(1));
    }
    EXPECT_EQ(&WelcomeFlow::binders(), &binders) << "made once";
}

TEST_F(WelcomeFlowTest, TheDemoCabinetsAreACopyOfTheSettingsOverPreviews)
{
    // Each value is set away from what a new flow might show by itself, so agreement in the copy
    // means it was really taken over.
    prefs.setFinish(Finish::slate);
    prefs.setPlant(PlantKind::cactus);
    prefs.setLamp(Lamp::rose);
    prefs.setSize(CabinetSize::small);
    prefs.setLighting(Lighting::night);
    prefs.setNote(QStringLiteral("Mine"));
    // Taken after the changes and before the flow is built, so the later comparison catches
    // anything the flow writes while copying.
    const QVariantMap stored = store->dictionary();
    // The fixture's constructor built its flow before these settings were changed; the copy has to
    // come from a new one.
    make();

    Prefs& copy = flow->demoPrefs();
    EXPECT_EQ(copy.defaults(), nullptr) << "written nowhere";
    EXPECT_EQ(copy.finish(), Finish::slate);
    EXPECT_EQ(copy.plant(), PlantKind::cactus);
    EXPECT_EQ(copy.lamp(), Lamp::rose);
    // Size and note are the exceptions to the copy: the user's small cabinet and own note give way
    // to the large size and the default note.
    EXPECT_EQ(copy.size(), CabinetSize::large);
    EXPECT_EQ(copy.lighting(), Lighting::night);
    EXPECT_EQ(copy.note(), Prefs::defaultNote);
    // Later than the dates of the sample papers, which lie within the first 50 seconds of 1970.
    EXPECT_EQ(copy.lastSeen(), at1970(100));
    EXPECT_EQ(&demo().prefs(), &copy);
    EXPECT_EQ(&flow->lockerDemo().prefs(), &copy);
    EXPECT_EQ(store->dictionary(), stored) << "the real settings are left alone";

    ASSERT_TRUE(demo().shelf().isPreview());
    QStringList names;
    for (const ShelfFile& file : demo().shelf().files())
        names.append(file.name);
    EXPECT_EQ(names, (QStringList{"Rent agreement.pdf", "Offer letter.docx", "IMG_2041.jpg"}));
    EXPECT_EQ(demo().shelf().binders(), WelcomeFlow::binders());
    EXPECT_TRUE(demo().locker().isPreview());
    EXPECT_EQ(demo().locker().state(), Locker::State::locked);
    EXPECT_TRUE(demo().locker().store().files().isEmpty());

    EXPECT_TRUE(flow->lockerDemo().shelf().isPreview());
    EXPECT_TRUE(flow->lockerDemo().shelf().files().isEmpty());
    EXPECT_TRUE(flow->lockerDemo().locker().isPreview());
    EXPECT_EQ(ids(), Locker::State::locked);
    // The sample IDs live in the locker demo alone; the locker of the other demo was found empty
    // above.
    const QList<ShelfFile> idPapers = flow->lockerDemo().locker().store().files();
    ASSERT_EQ(idPapers.size(), 3);
    EXPECT_EQ(idPapers[2].path, Paths::support(Paths::previewRoot()) + QStringLiteral("/Locker/PAN card.jpg"));
    EXPECT_TRUE(flow->lockerDemo().locker().contains(idPapers[2].path));
    EXPECT_EQ(idPapers[2].added, at1970(2));
}

TEST_F(WelcomeFlowTest, TheDemoLockersLieUnderARootOfTheirOwn)
{
    const QString previews = *Paths::previewRoot();
    EXPECT_NE(previews, home.path());
    // The slash makes this a test for being inside the folder. Without it, a neighbour such as
    // /tmp/ab2 would count as lying in /tmp/ab.
    EXPECT_FALSE(previews.startsWith(home.path() + u'/'));
    for (const CabinetModel* model : {&demo(), &flow->lockerDemo()}) {
        const Locker& locker = model->locker();
        EXPECT_TRUE(locker.isPreview());
        EXPECT_EQ(locker.context().root, Paths::previewRoot());
        EXPECT_TRUE(locker.mountPoint().startsWith(previews + u'/')) << locker.mountPoint().toStdString();
        // The path is the one a locker under the user's root would use, so a demo locker built on
        // the wrong root would claim it.
        EXPECT_FALSE(locker.contains(Paths::support(Paths::Root(home.path())) + QStringLiteral("/Locker/Passport.pdf")))
            << "the user's locker is not the tour's";
    }
    // Hidden and System are named because the default filter of isEmpty passes over dot files.
    EXPECT_TRUE(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        << "nothing made in the user's root";
}

TEST_F(WelcomeFlowTest, TheMeetPageOpensAndClosesTheDoors)
{
    flow->stage();
    EXPECT_EQ(doors(), DoorState::closed);
    // The steps add up from the moment of staging: 0.5, 0.7, 2.5 and 2.6 s. Each change is probed
    // shortly before it is due and again when it is due.
    clock->advance(0.5);
    EXPECT_EQ(doors(), DoorState::closed);
    clock->advance(0.2);
    EXPECT_EQ(doors(), DoorState::open) << "at 0.7 s";
    clock->advance(1.8);
    EXPECT_EQ(doors(), DoorState::open);
    clock->advance(0.1);
    EXPECT_EQ(doors(), DoorState::closed) << "at 2.6 s";
}

// The staged actions belong to one visit of their page.
TEST_F(WelcomeFlowTest, AStagedActionRunsOnlyDuringItsOwnVisit)
{
    flow->stage();
    clock->advance(0.5);
    flow->go(Step::putAway);
    clock->advance(5);
    EXPECT_EQ(doors(), DoorState::closed) << "left before 0.7 s: the doors never open";

    // A second visit begins, is left after 0.5 s and begins again at the same instant. 0.2 s later
    // the abandoned visit would have reached 0.7 s, but the current one is at 0.2 s, so the doors
    // must still be closed.
    flow->go(Step::meet);
    clock->advance(0.5);
    flow->go(Step::putAway);
    flow->go(Step::meet);
    clock->advance(0.2);
    EXPECT_EQ(doors(), DoorState::closed) << "the earlier visit's opening is gone";
    clock->advance(0.5);
    EXPECT_EQ(doors(), DoorState::open) << "0.7 s into this visit";
    // 2.2 s into the visit its closing is still 0.4 s away. The page is left and entered again,
    // and the new visit is followed to 0.7, 1.2 and 2.6 s; the old closing would have fallen at
    // 0.4 s and the doors would be shut by 1.2 s.
    clock->advance(1.5);
    flow->go(Step::yours);
    flow->go(Step::meet);
    clock->advance(0.7);
    EXPECT_EQ(doors(), DoorState::open) << "opened again by the new visit";
    clock->advance(0.5);
    EXPECT_EQ(doors(), DoorState::open) << "the closing of the visit before does not come";
    clock->advance(1.4);
    EXPECT_EQ(doors(), DoorState::closed);
}

TEST_F(WelcomeFlowTest, PuttingThePaperAwaySwallowsItOnce)
{
    flow->go(Step::putAway);
    EXPECT_EQ(demo().bubbles().prompt(), Onboarding::dropPrompt());

    // An offset and a drop target are set first, because a drop that misses has to clear both and
    // still leave the shelf as it was.
    flow->setDragOffset({40, -12});
    demo().setDropHover(DropTarget::cabinet());
    flow->dropped(false);
    EXPECT_EQ(flow->dragOffset(), QSizeF(0, 0)) << "springs back";
    EXPECT_FALSE(demo().drops().target());
    EXPECT_FALSE(flow->putAway());
    EXPECT_TRUE(samples().isEmpty());

    // The card is dated by the system's time and not by the manual clock, so the lower bound is
    // read from the system just before the drop.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    flow->dropped(true);
    EXPECT_TRUE(flow->swallowed());
    EXPECT_TRUE(flow->putAway());
    EXPECT_FALSE(demo().bubbles().prompt());
    ASSERT_EQ(samples().size(), 1);
    EXPECT_EQ(demo().shelf().files().constLast(), samples()[0]) << "at the end of the shelf";
    EXPECT_EQ(samples()[0].path, QStringLiteral("/tmp/tavelin-preview/Passport scan.pdf"));
    EXPECT_EQ(samples()[0].kind, FileKind::pdf);
    EXPECT_GE(samples()[0].added, before) << "dated now, so it peeks out as new";
    ASSERT_TRUE(demo().bubbles().message());
    EXPECT_EQ(demo().bubbles().message()->text, QStringLiteral("Put away in ~/Tavelin"));
    // The wobble is counted, which lets the second drop below prove that it caused none.
    EXPECT_EQ(demo().plant().wobbleCount(), 1);
    EXPECT_TRUE(demo().plant().swayStart());
    clock->advance(3.9);
    EXPECT_TRUE(demo().bubbles().message());
    clock->advance(0.1);
    EXPECT_FALSE(demo().bubbles().message()) << "said for 4 s";

    // The offset is set again so that springing back is visible as a change, while the shelf and
    // the plant must stay as the first drop left them.
    flow->setDragOffset({5, 5});
    flow->dropped(true);
    EXPECT_EQ(flow->dragOffset(), QSizeF(0, 0)) << "a second drop only springs back";
    EXPECT_EQ(samples().size(), 1);
    EXPECT_EQ(demo().plant().wobbleCount(), 1);

    // The swallowed state belongs to the tour and not to one visit, so it survives leaving the
    // page and coming back.
    flow->go(Step::takeOut);
    flow->go(Step::putAway);
    EXPECT_FALSE(demo().bubbles().prompt()) << "no prompt once put away";
    EXPECT_TRUE(flow->swallowed());
}

TEST_F(WelcomeFlowTest, TheTakeOutPageAddsTheSampleOnceAndHighlightsIt)
{
    flow->go(Step::takeOut);
    ASSERT_EQ(samples().size(), 1);
    // Three papers from the start plus the sample.
    EXPECT_EQ(demo().shelf().files().size(), 4);
    EXPECT_EQ(demo().shelf().files().constLast(), samples()[0]);
    // A fixed date between the other papers' and the 100 s of last seen, unlike the present date a
    // drop gives.
    EXPECT_EQ(samples()[0].added, at1970(50));
    EXPECT_EQ(doors(), DoorState::open);
    EXPECT_EQ(demo().pointer().hovered(), samples()[0].path);
    EXPECT_GT(flow->demoPrefs().lastSeen(), at1970(100));

    // Two entries of the page with another page between them: the second finds the sample already
    // on the shelf and must not add another.
    flow->go(Step::locker);
    EXPECT_EQ(doors(), DoorState::open) << "the locker page leaves the demo alone";
    flow->go(Step::takeOut);
    EXPECT_EQ(samples().size(), 1) << "added once";

    // Hover is still set from the take-out page, and a drop target is added, so the next change of
    // page has something to clear in both places.
    demo().setDropHover(DropTarget::cabinet());
    flow->go(Step::yours);
    EXPECT_EQ(doors(), DoorState::closed);
    EXPECT_FALSE(demo().pointer().hovered()) << "each page starts without hover";
    EXPECT_FALSE(demo().drops().target()) << "or a drop target";
}

// Going back to drop the paper after the take-out page put it on the shelf.
TEST_F(WelcomeFlowTest, ADropAfterGoingBackReplacesTheSample)
{
    flow->go(Step::takeOut);
    flow->go(Step::putAway);
    // The shelf already holds the sample dated 50 s. The drop takes that card away and adds one
    // dated now, so the total stays at 3 + 1; merely appending would give 5 files and two cards
    // with one name.
    flow->dropped(true);
    ASSERT_EQ(samples().size(), 1) << "one card per paper";
    EXPECT_GT(samples()[0].added, at1970(50)) << "the dropped one, dated now";
    EXPECT_EQ(demo().shelf().files().size(), 4);
}

TEST_F(WelcomeFlowTest, TheLockerPageUnlocksEveryVisit)
{
    // The second pass starts after the first has unlocked the locker, so it proves that the locker
    // is locked again and the wait starts over.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        flow->go(Step::locker);
        EXPECT_EQ(ids(), Locker::State::locked);
        clock->advance(0.89);
        EXPECT_EQ(ids(), Locker::State::locked);
        clock->advance(0.01);
        EXPECT_EQ(ids(), Locker::State::unlocked) << "at 0.9 s";
        flow->go(Step::yours);
    }
    // Here the page is left at once, and the 2 s cover the moment at which the abandoned visit
    // would have unlocked.
    flow->go(Step::locker);
    flow->go(Step::yours);
    clock->advance(2);
    EXPECT_EQ(ids(), Locker::State::locked) << "left before 0.9 s";
}

TEST_F(WelcomeFlowTest, StillFramesRestInTheirEndPoses)
{
    // Must be set before stage(), which then puts the end pose in place directly instead of
    // scheduling the steps towards it.
    flow->setStillFrames(true);
    flow->stage();
    EXPECT_EQ(doors(), DoorState::peek);
    flow->go(Step::locker);
    EXPECT_EQ(ids(), Locker::State::unlocked);
    // A timer left behind would change the pose later, so the manual clock has to hold nothing to
    // run.
    EXPECT_EQ(clock->pending(), 0) << "no timer";
}

TEST_F(WelcomeFlowTest, ChoosingAPlantWritesTheRealThenTheDemoSettings)
{
    QStringList order;
    // Both handlers write to one list, which turns the order of the two signals into something
    // that can be compared.
    QObject::connect(&prefs, &Prefs::plantChanged, [&] { order.append(QStringLiteral("real")); });
    QObject::connect(&flow->demoPrefs(), &Prefs::plantChanged, [&] { order.append(QStringLiteral("demo")); });
    flow->choose(PlantKind::snakePlant);
    EXPECT_EQ(order, (QStringList{"real", "demo"}));
    // A fresh Prefs over the same store sees what was really written there, not what prefs holds
    // in memory.
    EXPECT_EQ(Prefs(store).plant(), PlantKind::snakePlant) << "stored at once";
    EXPECT_EQ(flow->demoPrefs().plant(), PlantKind::snakePlant);
    EXPECT_EQ(demo().plant().wobbleCount(), 1);
    // The value does not change this time, so the wobble must come from the choice itself and not
    // from a change of the setting.
    flow->choose(PlantKind::snakePlant);
    EXPECT_EQ(demo().plant().wobbleCount(), 2) << "the same plant still wobbles";
}

TEST_F(WelcomeFlowTest, TheOwnerIsToldOnceHowTheTourEnded)
{
    struct Case {
        const char* name;
        std::function<void(WelcomeFlow&)> end;
        QList<bool> told;
    };
    // The last two cases end the tour twice, as when a window closes after its button was used.
    // The first ending decides what is told, and the second adds nothing.
    const QList<Case> cases{
        {"skip", [](WelcomeFlow& f) { f.closedEarly(); }, {true}},
        {"finish", [](WelcomeFlow& f) { f.finish(); }, {false}},
        {"skip then close", [](WelcomeFlow& f) { f.closedEarly(); f.closedEarly(); }, {true}},
        {"finish then close", [](WelcomeFlow& f) { f.finish(); f.closedEarly(); }, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An ended tour stays ended, so each case needs a new one; the spy is made afterwards
        // because it watches that particular object.
        make();
        endings.clear();
        QSignalSpy finished(flow.get(), &WelcomeFlow::finishedChanged);
        flow->stage();
        c.end(*flow);
        EXPECT_EQ(endings, c.told);
        EXPECT_TRUE(flow->finished());
        EXPECT_EQ(finished.count(), 1);
        // The tour ended right after staging the meet page, and 1 s covers the opening that was
        // due at 0.7 s.
        clock->advance(1);
        EXPECT_EQ(doors(), DoorState::closed) << "nothing staged runs after the end";
    }
}

TEST_F(WelcomeFlowTest, SettersTellOnlyOfChanges)
{
    QSignalSpy login(flow.get(), &WelcomeFlow::openAtLoginChanged);
    QSignalSpy locker(flow.get(), &WelcomeFlow::wantsLockerChanged);
    QSignalSpy offset(flow.get(), &WelcomeFlow::dragOffsetChanged);
    QSignalSpy step(flow.get(), &WelcomeFlow::stepChanged);
    // The flow starts with open at login on and the locker not wanted. The first call of each pair
    // therefore repeats the present value, and one signal per pair is expected.
    flow->setOpenAtLogin(true);
    flow->setOpenAtLogin(false);
    flow->setWantsLocker(false);
    flow->setWantsLocker(true);
    flow->setDragOffset({3, 0});
    flow->setDragOffset({3, 0});
    flow->setDragOffset({3, 1});
    // The tour already stands on this page, so no change of step is reported.
    flow->go(Step::meet);
    EXPECT_EQ(login.count(), 1);
    EXPECT_EQ(locker.count(), 1);
    EXPECT_EQ(offset.count(), 2) << "both components compared";
    EXPECT_EQ(step.count(), 0);
}

TEST_F(WelcomeFlowTest, AWholeTourTouchesNoDisk)
{
    for (Step step : WelcomeFlow::steps) {
        flow->go(step);
        if (step == Step::putAway)
            flow->dropped(true);
        // Longer than the 2.6 s of the meet page and the 0.9 s of the locker page, so what those
        // pages stage really runs before the next one.
        clock->advance(3);
    }
    flow->choose(PlantKind::cactus);
    flow->finish();
    // Moving the clock after the flow is gone would run anything it had left scheduled, which must
    // neither reach the dead object nor write files.
    flow.reset();
    clock->advance(10);
    EXPECT_TRUE(QDir(home.path()).isEmpty()) << "no papers folder, no support folder";
    EXPECT_FALSE(QFileInfo::exists(WelcomeFlow::previewFolder));
}

} // namespace
