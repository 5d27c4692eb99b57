/*
 * Checks the guidance a new user gets: doors that open and close once, a prompt for the first
 * drop, a message saying where the papers went, and a later offer to set up the locker.
 * Onboarding::watch() makes the model's drops count, while begin() picks what a launch shows from
 * the flags in the preferences. The tests set those flags to start at a given stage and advance
 * the clock to reach the timed steps.
 */
#include "onboarding/Onboarding.h"

#include "../cabinet/model/ModelFixture.h"
#include "ScopedEnv.h"

namespace {

class OnboardingTest : public ModelFixture {
protected:
    // Watching starts here, so drops count even in a test that never calls begin(). A test that
    // calls remake() has to watch the new model itself.
    OnboardingTest() { Onboarding::watch(*model); }

    QString onDesk(const QString& name) { return scratch.write(QStringLiteral("Desk/") + name); }

    void dropOnCabinet(const QStringList& files)
    {
        finish(model->receive(Incoming::Files{files, {}}, false, DropTarget::cabinet()));
    }

    bool showsDropPrompt() const { return model->bubbles().prompt() == Onboarding::dropPrompt(); }
};

TEST_F(OnboardingTest, TheDropPromptIsOneBubbleWithoutButtons)
{
    EXPECT_EQ(Onboarding::dropPrompt().text, QStringLiteral("Drop anything on it"));
    EXPECT_TRUE(Onboarding::dropPrompt().actions.isEmpty());
    EXPECT_EQ(Onboarding::dropPrompt().id, Onboarding::dropPrompt().id);

    const Bubble offer = Onboarding::lockerOffer();
    EXPECT_EQ(offer.text, QStringLiteral("Keep your passport and IDs in the locker? It opens with your password."));
    EXPECT_EQ(offer.actions, (QList<Bubble::Action>{{QStringLiteral("setUpLocker"), QStringLiteral("Set up your locker"), true},
                                                    {QStringLiteral("later"), QStringLiteral("Later"), false}}));
    EXPECT_NE(Onboarding::lockerOffer().id, offer.id) << "a new offer each time";
}

TEST_F(OnboardingTest, TheFirstRunOpensAndClosesTheDoorsThenAsks)
{
    Onboarding::begin(*model);
    // The flag is set as soon as the run begins, so a launch after an interrupted first run goes
    // straight to the prompt.
    EXPECT_TRUE(prefs.firstRunDone());
    EXPECT_FALSE(model->bubbles().prompt());

    // The clock stands at 0.875, 1.0, 3.125 and 3.25 s in turn, just before and after the changes
    // at 0.9 and 3.2 s. Eighths of a second add up exactly in binary.
    clock->advance(0.875);
    EXPECT_EQ(model->doors().state(), DoorState::closed);
    clock->advance(0.125);
    EXPECT_EQ(model->doors().state(), DoorState::open) << "open at 0.9 s";
    clock->advance(2.125);
    EXPECT_EQ(model->doors().state(), DoorState::open);
    EXPECT_FALSE(model->bubbles().prompt());
    clock->advance(0.125);
    EXPECT_EQ(model->doors().state(), DoorState::closed) << "closed at 3.2 s";
    EXPECT_TRUE(showsDropPrompt());
}

TEST_F(OnboardingTest, ADropDuringTheFirstRunMeansNoPrompt)
{
    // With the offer already answered, a prompt found at the end could only be the drop prompt.
    prefs.setLockerOfferDone(true);
    Onboarding::begin(*model);
    clock->advance(1);
    dropOnCabinet({onDesk(QStringLiteral("early.pdf"))});
    // This brings the clock to 3.5 s, past the 3.2 s at which the prompt would have appeared.
    clock->advance(2.5);
    EXPECT_EQ(model->doors().state(), DoorState::closed) << "the doors still close";
    EXPECT_FALSE(model->bubbles().prompt());
}

TEST_F(OnboardingTest, LaterLaunchesAskAtOnceUntilTheFirstDrop)
{
    prefs.setFirstRunDone(true);
    Onboarding::begin(*model);
    EXPECT_TRUE(showsDropPrompt());
    EXPECT_EQ(clock->pending(), 0) << "the doors do not move";

    prefs.setFirstDropDone(true);
    // The prompt of the first begin() is cleared by hand, so one seen below could only come from
    // the second.
    model->bubbles().setPrompt(std::nullopt);
    Onboarding::begin(*model);
    EXPECT_FALSE(model->bubbles().prompt());
}

TEST_F(OnboardingTest, OnlyADropOnTheCabinetItselfCounts)
{
    prefs.setFirstRunDone(true);
    prefs.setLockerOfferDone(true);
    Onboarding::begin(*model);
    const QString binder = addBinder(QStringLiteral("IDs"));
    reload();

    finish(model->receive(Incoming::Files{{onDesk(QStringLiteral("passport.pdf"))}, {}}, false, DropTarget::binder(binder)));
    EXPECT_TRUE(showsDropPrompt());
    EXPECT_FALSE(prefs.firstDropDone());
    EXPECT_TRUE(workspace.revealed.isEmpty());

    // Three papers in one drop count as a single first drop, and only a.pdf is revealed.
    dropOnCabinet({onDesk(QStringLiteral("a.pdf")), onDesk(QStringLiteral("b.pdf")), onDesk(QStringLiteral("c.pdf"))});
    EXPECT_TRUE(prefs.firstDropDone());
    EXPECT_FALSE(model->bubbles().prompt());
    EXPECT_EQ(workspace.revealed, QStringList{papers() + QStringLiteral("/a.pdf")}) << "the first paper only";
    ASSERT_TRUE(model->bubbles().message());
    EXPECT_TRUE(model->bubbles().message()->text.startsWith(QStringLiteral("Put away in ")));

    dropOnCabinet({onDesk(QStringLiteral("d.pdf"))});
    EXPECT_EQ(workspace.revealed.size(), 1) << "answered once";
}

TEST_F(OnboardingTest, TheFirstPutAwaySaysWhereItWent)
{
    const QString home = scratch.path();
    // The home folder is moved to the scratch folder so that the papers lie under it and the
    // message can shorten their path to ~/Tavelin; the assertion below confirms this.
    ScopedEnv homeFolder("HOME", home.toUtf8());
    ASSERT_EQ(papers(), home + QStringLiteral("/Tavelin"));
    prefs.setFirstRunDone(true);
    prefs.setLockerOfferDone(true);

    // Dropped text counts as a first put-away just as files do.
    finish(model->receive(Incoming::Text{QStringLiteral("flight AB123")}, false, DropTarget::cabinet()));

    ASSERT_TRUE(model->bubbles().message());
    EXPECT_EQ(model->bubbles().message()->text, QStringLiteral("Put away in ~/Tavelin. Drag it back out whenever a form asks for it."))
        << "it replaces “Saved as”";
    clock->advance(5.75);
    EXPECT_TRUE(model->bubbles().message());
    clock->advance(0.25);
    EXPECT_FALSE(model->bubbles().message()) << "6 seconds";
}

TEST_F(OnboardingTest, TheLockerIsOfferedAfterTheFirstPutAway)
{
    prefs.setFirstRunDone(true);
    Onboarding::begin(*model);
    dropOnCabinet({onDesk(QStringLiteral("passport.pdf"))});
    EXPECT_FALSE(model->bubbles().prompt());

    // 6.375 s is just short of the 6.4 s delay and 6.5 s just past it. By then the put-away
    // message, which lasts 6 s, has gone.
    clock->advance(6.375);
    EXPECT_FALSE(model->bubbles().prompt());
    clock->advance(0.125);
    ASSERT_TRUE(model->bubbles().prompt()) << "offered 6.4 s later";
    EXPECT_EQ(model->bubbles().prompt()->actions.first().id, QStringLiteral("setUpLocker"));
    EXPECT_FALSE(prefs.lockerOfferDone()) << "showing the offer does not answer it";

    // Only an answer marks the offer as done; choosing Later is one, and it opens nothing.
    model->bubbleAction(QStringLiteral("later"));
    EXPECT_FALSE(model->bubbles().prompt());
    EXPECT_TRUE(prefs.lockerOfferDone());
    EXPECT_TRUE(actions->requests.isEmpty()) << "no window";
}

TEST_F(OnboardingTest, NoOfferForALockerThatIsSetUpOrGetsSetUpMeanwhile)
{
    prefs.setFirstRunDone(true);
    remake(std::make_unique<Locker>(Locker::State::locked, QList<ShelfFile>{}));
    // The constructor watched the model that remake() has replaced; without this call the drop
    // would go unnoticed.
    Onboarding::watch(*model);
    dropOnCabinet({onDesk(QStringLiteral("one.pdf"))});
    EXPECT_EQ(workspace.revealed.size(), 1) << "the paper is still shown";
    EXPECT_TRUE(model->bubbles().message());
    EXPECT_EQ(clock->pending(), 2) << "the message's timer and the plant's rest: no offer waits";

    // The first half has used up the first drop. Unless the flag is reset, the next drop would
    // schedule no offer and the final check would pass without testing anything.
    prefs.setFirstDropDone(false);
    remake(std::make_unique<Locker>(Locker::State::notSetUp, QList<ShelfFile>{}));
    Onboarding::watch(*model);
    dropOnCabinet({onDesk(QStringLiteral("two.pdf"))});
    // The locker gets set up after the drop but before the offer is due at 6.4 s, so its state has
    // to be looked at when the offer would show, not only at the drop.
    locker().setPreviewState(Locker::State::locked);
    clock->advance(7);
    EXPECT_FALSE(model->bubbles().prompt());
}

} // namespace
