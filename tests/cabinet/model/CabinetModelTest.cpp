/*
 * Checks the cabinet model through its public parts: which design point maps to which hit or drop
 * target, and how pointer moves, hovers and drags change the doors, plant, key and labels. Each
 * test gets a fresh model from ModelFixture, writes its papers and binder folders to disk and
 * calls reload() before it asks for a layout or a hit. Points are either fixed numbers or worked
 * out from ShelfLayout and BinderShelf. Many answers depend on the door state, so tests set it
 * before they ask.
 */
#include "ModelFixture.h"

#include "cabinet/layout/BinderShelf.h"
#include "cabinet/layout/CabinetFrames.h"
#include "cabinet/layout/ShelfLayout.h"

namespace {

using Kind = Hit::Kind;

// Both helpers build the layout anew from the shelf at each call, so they need reload() after
// papers or binders are added, and an index that has a card or slot.
class CabinetModelTest : public ModelFixture {
protected:
    // A design point on the strip of the shelves' card at this index of the layout (its frame's
    // middle may lie on the next card's strip).
    QPointF onCard(int index) const
    {
        const ShelfLayout layout = ShelfLayout::shelves(shelf().files());
        // Half a point in from the strip's left edge and 20 down keeps the point on this card
        // where cards overlap; adding the interior origin turns layout coordinates into design
        // points.
        return ShelfLayout::interiorOrigin + layout.cards.at(index).strip.topLeft() + QPointF(0.5, 20);
    }

    QPointF onSpine(int index) const
    {
        return ShelfLayout::interiorOrigin + BinderShelf::make(shelf().binders()).slots.at(index).frame.center();
    }
};

TEST_F(CabinetModelTest, StartsClosedAndQuiet)
{
    EXPECT_EQ(model->doors().state(), DoorState::closed);
    EXPECT_FALSE(model->drops().target() || model->pointer().hovered() || model->pointer().hoveredBinder() || model->pointer().selected());
    EXPECT_FALSE(model->pointer().hoveringLamp() || model->pointer().hoveringNote() || model->pointer().isOver());
    EXPECT_TRUE(model->plant().isVisible());
    EXPECT_EQ(model->drops().settleCount() + model->plant().wobbleCount() + model->doors().keySwingCount(), 0);
    EXPECT_FALSE(model->plant().swayStart());
    EXPECT_TRUE(model->drops().binderNods().isEmpty());
    EXPECT_FALSE(model->bubbles().bubble());
    EXPECT_EQ(clock->pending(), 0) << "making the model starts no timer";
}

TEST_F(CabinetModelTest, SettersNotifyOnlyOnChange)
{
    QSignalSpy doors(&model->doors(), &CabinetDoors::stateChanged);
    QSignalSpy hovered(&model->pointer(), &CabinetPointer::hoveredChanged);
    QSignalSpy sway(&model->plant(), &PlantMotion::swayStartChanged);
    model->doors().setState(DoorState::open);
    model->doors().setState(DoorState::open);
    model->pointer().setHovered(QStringLiteral("/a"));
    model->pointer().setHovered(QStringLiteral("/a"));
    // The start is set directly rather than through a wake, so no timer may be pending afterwards;
    // a wake does leave one, as PlantMotionTest shows.
    model->plant().setSwayStart(3.0);
    EXPECT_EQ(doors.size(), 1);
    EXPECT_EQ(hovered.size(), 1);
    EXPECT_EQ(sway.size(), 1);
    EXPECT_EQ(clock->pending(), 0) << "setting the sway start schedules no rest";
}

TEST_F(CabinetModelTest, HitsWithTheDoorsOpen)
{
    // Thirty-six papers are more than the shelves show, which brings up the overflow tag, and
    // still leave a card at index 30. Numbers are padded to two digits, so paper 2 is "paper
    // 02.pdf" and text order matches number order.
    for (int i = 0; i < 36; ++i)
        addPaper(QStringLiteral("paper %1.pdf").arg(i, 2, 10, QLatin1Char('0')));
    const QString binder = addBinder(QStringLiteral("Taxes"));
    reload();
    model->doors().setState(DoorState::open);
    const ShelfLayout layout = ShelfLayout::shelves(shelf().files());
    ASSERT_TRUE(layout.moreTag);

    const struct {
        const char* where;
        QPointF point;
        std::optional<Hit> hit;
    } cases[] = {
        {"a paper", onCard(0), Hit::file(layout.cards[0].file.path, false)},
        {"a paper on the middle shelf", onCard(30), Hit::file(layout.cards[30].file.path, false)},
        {"the overflow tag", ShelfLayout::interiorOrigin + layout.moreTag->center(), Hit::more(false)},
        {"the lamp", {280, 137}, Hit::of(Kind::lamp)},
        {"a binder", onSpine(0), Hit::binder(binder)},
        {"the note", {80, 240}, Hit::of(Kind::note)},
        {"the left door", {30, 500}, Hit::of(Kind::openDoor)},
        {"the right door", {500, 300}, Hit::of(Kind::openDoor)},
        {"the plant", {200, 40}, Hit::of(Kind::plant)},
        {"the locked locker's door area", {260, 300}, Hit::of(Kind::body)},
        {"the body", {300, 600}, Hit::of(Kind::body)},
        {"beside the open doors", {545.9, 300}, std::nullopt},
        {"outside", {5, 5}, std::nullopt},
    };
    // Expected paths come from the layout itself, so the table holds whatever order the shelf
    // gives the papers; nullopt stands for a point off the cabinet.
    for (const auto& c : cases)
        EXPECT_EQ(model->hit(c.point), c.hit) << c.where;

    prefs.setPlant(PlantKind::none);
    EXPECT_EQ(model->hit({200, 40}), Hit::of(Kind::body)) << "no plant means the body";
}

TEST_F(CabinetModelTest, HitsWithTheDoorsClosedOrAjar)
{
    addPaper(QStringLiteral("scan.pdf"));
    reload();
    // Ajar doors must answer just as closed ones do, so one table serves both states. The strip at
    // x 30 is off the cabinet here, while open doors put the left door there.
    for (DoorState doors : {DoorState::closed, DoorState::peek}) {
        model->doors().setState(doors);
        const struct {
            const char* where;
            QPointF point;
            std::optional<Hit> hit;
        } cases[] = {
            {"the plant", {200, 40}, Hit::of(Kind::plant)},
            {"the doors", {300, 300}, Hit::of(Kind::door)},
            {"a paper behind the doors", ShelfLayout::interiorOrigin + ShelfLayout::shelves(shelf().files()).cards[0].frame.center(),
             Hit::of(Kind::door)},
            {"the frame beside the doors", {125, 300}, Hit::of(Kind::body)},
            {"the plinth", {300, 600}, Hit::of(Kind::body)},
            {"where the open left door would be", {30, 300}, std::nullopt},
            {"the body's right edge", {442, 300}, std::nullopt},
        };
        for (const auto& c : cases)
            EXPECT_EQ(model->hit(c.point), c.hit) << c.where << " with doors " << rawValue(doors).toStdString();
    }
    prefs.setPlant(PlantKind::none);
    EXPECT_EQ(model->hit({200, 40}), Hit::of(Kind::body));
}

TEST_F(CabinetModelTest, DropTargets)
{
    const QString binder = addBinder(QStringLiteral("Bills"));
    reload();
    // Worked out from the shelf alone, so the same point serves in both door states: first it
    // gives the cabinet, then the binder.
    const QPointF spine = onSpine(0);

    EXPECT_EQ(model->dropTargetAt(spine), DropTarget::cabinet()) << "binders take drops only with the doors open";
    EXPECT_EQ(model->dropTargetAt({30, 300}), std::nullopt) << "closed: the narrow rectangle";
    EXPECT_EQ(model->dropTargetAt({5, 5}), std::nullopt);

    model->doors().setState(DoorState::open);
    EXPECT_EQ(model->dropTargetAt(spine), DropTarget::binder(binder));
    EXPECT_EQ(model->dropTargetAt({30, 300}), DropTarget::cabinet()) << "open: the wide rectangle";
    // The fixture's locker is not set up, so even with the doors open this point falls back to the
    // cabinet.
    EXPECT_EQ(model->dropTargetAt({330, 330}), DropTarget::cabinet()) << "a locker that is not open lands in the cabinet";
    EXPECT_EQ(model->dropTargetAt({546, 300}), std::nullopt);
}

TEST_F(CabinetModelTest, DropHoverSetsTheDoorsAjarAndBack)
{
    QSignalSpy targets(&model->drops(), &CabinetDrops::targetChanged);
    model->setDropHover(DropTarget::cabinet());
    EXPECT_EQ(model->doors().state(), DoorState::peek);
    model->setDropHover(DropTarget::cabinet());
    EXPECT_EQ(targets.size(), 1) << "the same target again changes nothing";
    model->setDropHover(std::nullopt);
    EXPECT_EQ(model->doors().state(), DoorState::closed);
    EXPECT_FALSE(model->drops().target());

    // The doors start open this time, so neither the hover nor its end may move them. No binder
    // exists at /b; only the door state is checked.
    model->doors().setState(DoorState::open);
    model->setDropHover(DropTarget::binder(QStringLiteral("/b")));
    EXPECT_EQ(model->doors().state(), DoorState::open);
    model->setDropHover(std::nullopt);
    EXPECT_EQ(model->doors().state(), DoorState::open) << "a drag never closes open doors";
}

TEST_F(CabinetModelTest, EnteringWakesThePlantAndSwingsTheKeyOnlyOnClosedDoors)
{
    // The last field is what one entry adds to the key's count: 1 needs closed doors and motion
    // allowed, so ajar doors, open doors or reduced motion give 0.
    const struct {
        DoorState doors;
        bool reduceMotion;
        int swings;
    } cases[] = {
        {DoorState::closed, false, 1},
        {DoorState::closed, true, 0},
        {DoorState::peek, false, 0},
        {DoorState::open, false, 0},
    };
    for (const auto& c : cases) {
        // The cases share one model, so its state is put back first. The sway is cleared after the
        // doors and the count are set, so a start found after the move comes from the entry. The
        // model reads reduceMotion through the fixture's callback, so assigning the member is
        // enough.
        model->doors().setState(c.doors);
        model->doors().setKeySwingCount(0);
        model->plant().setSwayStart(std::nullopt);
        reduceMotion = c.reduceMotion;

        model->pointerMoved(QPointF(300, 300));
        EXPECT_TRUE(model->pointer().isOver());
        EXPECT_TRUE(model->plant().swayStart()) << "entering wakes the plant";
        model->pointerMoved(QPointF(310, 300));
        EXPECT_EQ(model->doors().keySwingCount(), c.swings) << "moving inside is no new entry";
        model->pointerMoved(std::nullopt);
        EXPECT_FALSE(model->pointer().isOver());
        // A second entry after leaving: with closed doors and motion allowed the count goes from 1
        // to 2, and elsewhere it stays 0.
        model->pointerMoved(QPointF(300, 300));
        EXPECT_EQ(model->doors().keySwingCount(), 2 * c.swings) << "each entry counts";
        // A point off the cabinet counts as leaving just as nullopt does, and it lets the next
        // case begin with a real entry.
        model->pointerMoved(QPointF(5, 5));
        EXPECT_FALSE(model->pointer().isOver());
    }
}

TEST_F(CabinetModelTest, HoverFollowsThePointerOnlyWithTheDoorsOpen)
{
    const QString paper = addPaper(QStringLiteral("scan.pdf"));
    const QString binder = addBinder(QStringLiteral("Home"));
    reload();
    const QPointF onPaper = onCard(0);

    model->pointerMoved(onPaper);
    model->pointerMoved(QPointF(280, 137));
    EXPECT_FALSE(model->pointer().hovered() || model->pointer().hoveredBinder() || model->pointer().hoveringLamp() || model->pointer().hoveringNote());
    EXPECT_FALSE(model->hoverLabel());

    model->doors().setState(DoorState::open);
    const struct {
        QPointF point;
        std::optional<QString> paper;
        std::optional<QString> binder;
        bool lamp;
        bool note;
    } cases[] = {
        {onPaper, paper, std::nullopt, false, false},
        {onSpine(0), std::nullopt, binder, false, false},
        {{280, 137}, std::nullopt, std::nullopt, true, false},
        {{80, 240}, std::nullopt, std::nullopt, false, true},
        {{30, 500}, std::nullopt, std::nullopt, false, false},
    };
    // The rows run in order on one model, so each move must also clear what the row before set:
    // the binder row expects no paper, though the pointer has just come from one. The last point
    // lies on the open left door and hovers nothing.
    for (const auto& c : cases) {
        model->pointerMoved(c.point);
        EXPECT_EQ(model->pointer().hovered(), c.paper);
        EXPECT_EQ(model->pointer().hoveredBinder(), c.binder);
        EXPECT_EQ(model->pointer().hoveringLamp(), c.lamp);
        EXPECT_EQ(model->pointer().hoveringNote(), c.note);
    }
    model->pointerMoved(onPaper);
    model->pointerMoved(std::nullopt);
    EXPECT_FALSE(model->pointer().hovered()) << "leaving ends the hover";
}

TEST_F(CabinetModelTest, HoverLabels)
{
    const QString paper = addPaper(QStringLiteral("passport.pdf"));
    // Binders with 0, 1 and 7 papers cover the three wordings of a label: empty, singular and
    // plural.
    const QString empty = addBinder(QStringLiteral("Empty"));
    const QString one = addBinder(QStringLiteral("One"));
    const QString seven = addBinder(QStringLiteral("Seven"));
    addPaper(QStringLiteral("a.pdf"), one);
    for (int i = 0; i < 7; ++i)
        addPaper(QStringLiteral("p%1.pdf").arg(i), seven);
    reload();
    model->doors().setState(DoorState::open);

    // The hover is set directly, without a pointer move, so the labels are checked apart from hit
    // testing.
    model->pointer().setHoveringLamp(true);
    for (const auto& [lamp, text] : {std::pair{Lamp::amber, "Amber"}, {Lamp::daylight, "Daylight"}, {Lamp::rose, "Rose"},
                                     {Lamp::moonlight, "Moonlight"}}) {
        prefs.setLamp(lamp);
        EXPECT_EQ(model->hoverLabel(), (HoverLabel{QString::fromUtf8(text) + QStringLiteral(" light · click to change"), {280, 130}}));
    }
    model->pointer().setHoveringLamp(false);

    const BinderShelf binders = BinderShelf::make(shelf().binders());
    for (const auto& [folder, text] : {std::pair{empty, "Empty · empty"}, {one, "One · 1 paper"}, {seven, "Seven · 7 papers"}}) {
        model->pointer().setHoveredBinder(folder);
        const QRectF spine = binders.slot(folder)->frame;
        // The label is centred on the spine, 6 above its top, with the offset (138, 130) written
        // out: a spine centred at x 50 with its top at 200 would give (188, 324).
        EXPECT_EQ(model->hoverLabel(), (HoverLabel{QString::fromUtf8(text), {138 + spine.center().x(), 130 + spine.top() - 6}}));
    }
    model->pointer().setHoveredBinder(std::nullopt);

    model->pointer().setHovered(paper);
    const QRectF card = ShelfLayout::shelves(shelf().files()).card(paper)->frame;
    EXPECT_EQ(model->hoverLabel(), (HoverLabel{QStringLiteral("passport.pdf"), {138 + card.center().x(), 130 + card.top() - 8}}));

    model->pointer().setHovered(QStringLiteral("/nowhere.pdf"));
    EXPECT_FALSE(model->hoverLabel()) << "a paper without a card has no label";
    model->doors().setState(DoorState::closed);
    // Set again after the doors shut, so a paper that has a card is hovered and only the closed
    // doors can explain the missing label.
    model->pointer().setHovered(paper);
    EXPECT_FALSE(model->hoverLabel()) << "nothing while the doors are closed";
}

} // namespace
