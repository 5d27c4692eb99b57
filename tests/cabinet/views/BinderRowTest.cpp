#include "cabinet/layout/BinderShelf.h"
#include "cabinet/views/binder/BinderRow.h"
#include "cabinet/views/binder/BinderSpine.h"
#include "cabinet/views/interior/Interior.h"

#include "InteriorStage.h"
#include "../../draw/Pixels.h"

#include <gtest/gtest.h>

namespace {

using namespace CabinetPixels;

// The spine's colour at a design point of its face (below the top corners, off the label card):
// the binder's tint under the sheen, which runs from white 14 % at 0 through clear at 0.3 to
// black 16 % at 1, left to right.
Rgba spineColor(const QColor& tint, double x, const QRectF& frame)
{
    const double t = (x - frame.left()) / frame.width();
    const Rgba base{double(tint.red()), double(tint.green()), double(tint.blue()), 1};
    if (t < 0.3)
        return over({255, 255, 255, 0.14 * (1 - t / 0.3)}, base);
    return over({0, 0, 0, 0.16 * (t - 0.3) / 0.7}, base);
}

TEST(BinderSpine, SheetsFollowThePapers)
{
    const std::pair<qsizetype, int> cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {40, 3}};
    for (const auto& [papers, sheets] : cases)
        EXPECT_EQ(BinderSpine::sheetCount(papers), sheets) << papers;
}

class BinderRowTest : public InteriorStage {
protected:
    QImage drawRow(const BinderShelf& shelf, double scale, std::optional<QString> hovered = {},
                   std::optional<QString> target = {})
    {
        MotionStore store;
        const DrawPass p{CabinetFrame::of(*model), store, clock->now(), false, false};
        return render(interior, scale, [&](Canvas& c) { BinderRow{p, shelf, hovered, target, {}}.paint(c); });
    }
};

TEST_F(BinderRowTest, SheetsPeekAboveTheSpine)
{
    // Sheet i is 12 high, its top 6 + 2.5 i above the spine's: probe the middle of each one's top
    // strip, where only it and those behind it reach.
    struct Case {
        int papers;
        std::array<bool, 3> shown;
    };
    const Case cases[] = {{0, {false, false, false}}, {2, {true, false, false}}, {3, {true, true, false}}, {6, {true, true, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.papers);
        stock({}, {binder(QStringLiteral("Tax"), 0, c.papers)});
        const BinderShelf& shelf = model->layout().binders();
        const QRectF frame = shelf.slots.at(0).frame;
        const QImage image = drawRow(shelf, 2);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(probe(image, {frame.center().x(), frame.top() - 5 - 2.5 * i}, 2).alpha() > 200, c.shown[std::size_t(i)]) << i;
        if (c.papers > 0 && c.papers < 3) {
            EXPECT_LE(distance(probe(image, {frame.center().x(), frame.top() - 3}, 2), rgb(0xFBFAF6)), 2);
        }
    }
}

TEST_F(BinderRowTest, ALabelCardEvenWithoutLetters)
{
    stock({}, {binder(QString(), 2)});
    const BinderShelf& shelf = model->layout().binders();
    const QRectF frame = shelf.slots.at(0).frame;
    const QImage image = drawRow(shelf, 2);
    // The 14 x 8 card 12 below the top, centred across the spine.
    EXPECT_LE(distance(probe(image, {frame.center().x(), frame.top() + 16}, 2), rgb(0xF2ECDF)), 1);
    EXPECT_GT(distance(probe(image, {frame.center().x(), frame.top() + 21}, 2), rgb(0xF2ECDF)), 20);
}

struct LiftCase {
    const char* name;
    bool hovered;
    std::optional<DropTarget> target;
    double lift;
    bool brass;
};

void PrintTo(const LiftCase& c, std::ostream* out)
{
    *out << c.name;
}

class BinderLifts : public BinderRowTest, public ::testing::WithParamInterface<std::tuple<LiftCase, double>> {};

// Drawn by the interior from the model: the pointer's binder, the drag's target.
TEST_P(BinderLifts, TintLiftAndBrassEdge)
{
    const auto [c, scale] = GetParam();
    stock({}, 5);
    setDoors(DoorState::open);
    const QString work = folder(QStringLiteral("Work"));
    if (c.hovered)
        model->pointer().setHoveredBinder(work);
    model->drops().setTarget(c.target);
    const BinderShelf::Slot slot = *model->layout().binders().slot(work);
    const QImage image = render(interior, scale, [&](Canvas& canvas) {
        const DrawPass p{CabinetFrame::of(*model), still, clock->now(), false, false};
        Interior{p, Finish::sage, InteriorPart::structure}.paint(canvas);
    });
    const QRectF frame = slot.frame;
    const double x = frame.left() + 0.65 * frame.width();
    const Rgba face = spineColor(slot.binder.tint(), pixelCentre(x, scale), frame);
    // The spine's face 8 below its lifted top; its top edge (brass on the target); just above
    // that top, the wall behind.
    EXPECT_LE(distance(probe(image, {x, frame.top() - c.lift + 8}, scale), face), 2);
    EXPECT_LE(distance(probe(image, {x, frame.top() - c.lift + 1}, scale), c.brass ? rgb(0xEAD39C) : face), 2);
    EXPECT_GT(distance(probe(image, {x, frame.top() - c.lift - 1}, scale), face), 10);
    // The brass edge, 2 wide inside the outline.
    const bool brass = distance(probe(image, {frame.left() + 1, frame.center().y() - c.lift}, scale), rgb(0xEAD39C)) <= 2;
    EXPECT_EQ(brass, c.brass);
}

const LiftCase liftCases[] = {
    {"resting", false, std::nullopt, 0, false},
    {"hovered", true, std::nullopt, 3, false},
    {"target", false, DropTarget::binder(QStringLiteral("/var/empty/Work")), 6, true},
    {"hoveredTarget", true, DropTarget::binder(QStringLiteral("/var/empty/Work")), 6, true},
    {"hoveredOverCabinetTarget", true, DropTarget::cabinet(), 3, false},
    {"hoveredOverLockerTarget", true, DropTarget::locker(), 3, false},
    {"otherBinderTarget", false, DropTarget::binder(QStringLiteral("/var/empty/Tax")), 0, false},
};

INSTANTIATE_TEST_SUITE_P(Interior, BinderLifts, ::testing::Combine(::testing::ValuesIn(liftCases), ::testing::Values(1.0, 2.0)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) > 1 ? "At2x" : "At1x");
                         });

// The point the model's hit testing gives each binder lies on pixels that binder draws: the
// pixel changes when that binder alone is left out.
TEST_F(BinderRowTest, DrawingAndHitTestingAgree)
{
    for (const int count : {0, 5, 8}) {
        SCOPED_TRACE(count);
        stock({}, count);
        setDoors(DoorState::open);
        const BinderShelf shelf = model->layout().binders();
        ASSERT_EQ(shelf.slots.size(), count);
        const QImage all = drawRow(shelf, 1);
        for (qsizetype i = 0; i < shelf.slots.size(); ++i) {
            const BinderShelf::Slot& slot = shelf.slots.at(i);
            const QPointF inside = slot.frame.center();
            const std::optional<Hit> hit = model->hit(inside + ShelfLayout::interiorOrigin);
            ASSERT_TRUE(hit.has_value());
            EXPECT_EQ(*hit, Hit::binder(slot.binder.path));
            BinderShelf without = shelf;
            without.slots.removeAt(i);
            const QImage others = drawRow(without, 1);
            EXPECT_GT(colorDistance(probe(all, inside, 1), probe(others, inside, 1)), 20) << slot.binder.name.toStdString();
        }
        // No binders: nothing drawn, and the top shelf's back hits no binder.
        if (count == 0) {
            for (int y = 0; y < all.height(); ++y)
                for (int x = 0; x < all.width(); ++x)
                    ASSERT_EQ(all.pixelColor(x, y).alpha(), 0);
            for (double x = 30; x < 264; x += 6) {
                const std::optional<Hit> hit = model->hit(QPointF(x, 80) + ShelfLayout::interiorOrigin);
                EXPECT_TRUE(!hit || hit->kind != Hit::Kind::binder) << x;
            }
        }
    }
}

class BinderMotion : public InteriorStage {
protected:
    BinderMotion()
    {
        stock({}, 5);
        setDoors(DoorState::open);
    }
    BinderRow row(QHash<QString, int> nods = {}, std::optional<QString> hovered = {}, std::optional<QString> target = {})
    {
        passes.push_back(std::make_unique<DrawPass>(pass(motion)));
        return BinderRow{*passes.back(), model->layout().binders(), hovered, target, std::move(nods)};
    }
    std::vector<std::unique_ptr<DrawPass>> passes;
    const QString tax = folder(QStringLiteral("Tax"));
};

TEST_F(BinderMotion, ANodPerRaiseOfTheCounter)
{
    // A binder missing from the counters counts as 0.
    EXPECT_EQ(row().nodAngle(tax), 0);
    EXPECT_EQ(row({{tax, 0}}).nodAngle(tax), 0);
    EXPECT_FALSE(animator.isRunning());

    // Raised by 3 at once: one nod, -5, 3, -1, 0 at 0.12, 0.28, 0.42, 0.54 s.
    const double start = clock->now();
    EXPECT_EQ(row({{tax, 3}}).nodAngle(tax), 0);
    EXPECT_TRUE(animator.isRunning());
    const std::pair<double, double> keyframes[] = {{0.12, -5}, {0.28, 3}, {0.42, -1}, {0.54, 0}};
    for (const auto& [at, angle] : keyframes) {
        moveTo(start + at);
        EXPECT_NEAR(row({{tax, 3}}).nodAngle(tax), angle, 1e-9) << at;
    }
    moveTo(start + 0.6);
    EXPECT_EQ(row({{tax, 3}}).nodAngle(tax), 0);
    animator.tick();
    EXPECT_FALSE(animator.isRunning());
    // Other binders stay still.
    EXPECT_EQ(row({{tax, 3}}).nodAngle(folder(QStringLiteral("Bills"))), 0);
}

TEST_F(BinderMotion, ARaiseDuringANodStartsItAgain)
{
    row({{tax, 1}}).nodAngle(tax);
    const double first = clock->now();
    row({{tax, 2}}).nodAngle(tax);
    moveTo(first + 0.2);
    row({{tax, 3}}).nodAngle(tax);
    moveTo(first + 0.2 + 0.12);
    EXPECT_NEAR(row({{tax, 3}}).nodAngle(tax), -5, 1e-9);
    moveTo(first + 0.2 + 0.54);
    EXPECT_EQ(row({{tax, 3}}).nodAngle(tax), 0);
}

TEST_F(BinderMotion, LiftsRiseOnASpringAndSettle)
{
    EXPECT_EQ(row().shownLift(tax), 0);
    const double start = clock->now();
    EXPECT_EQ(row({}, tax).shownLift(tax), 0);
    double highest = 0;
    for (double t = 0.01; t < 0.5; t += 0.01) {
        moveTo(start + t);
        highest = std::max(highest, row({}, tax).shownLift(tax));
    }
    // A small overshoot past 3, then at rest on 3.
    EXPECT_GT(highest, 3.02);
    EXPECT_LT(highest, 3.5);
    moveTo(start + 3);
    EXPECT_EQ(row({}, tax).shownLift(tax), 3);
    // The drop target goes to 6 and brings the brass edge in with it.
    row({}, tax, tax).shownLift(tax);
    row({}, tax, tax).edgeOpacity(tax);
    moveTo(start + 6);
    EXPECT_EQ(row({}, tax, tax).shownLift(tax), 6);
    EXPECT_EQ(row({}, tax, tax).edgeOpacity(tax), 1);
    animator.tick();
    EXPECT_FALSE(animator.isRunning());
}

TEST_F(BinderMotion, WithLessMotionLiftsJumpAndNoNodPlays)
{
    row().shownLift(tax);
    row({{tax, 0}}).nodAngle(tax);
    const DrawPass reduced{CabinetFrame::of(*model), motion, clock->now(), false, true};
    const BinderRow lifted{reduced, model->layout().binders(), tax, tax, {{tax, 1}}};
    EXPECT_EQ(lifted.shownLift(tax), 6);
    EXPECT_EQ(lifted.edgeOpacity(tax), 1);
    EXPECT_EQ(lifted.nodAngle(tax), 0);
    moveTo(clock->now() + 0.12);
    const DrawPass later{CabinetFrame::of(*model), motion, clock->now(), false, true};
    EXPECT_EQ((BinderRow{later, model->layout().binders(), tax, tax, {{tax, 1}}}.nodAngle(tax)), 0);
}

TEST_F(BinderMotion, NewBindersFadeInAndRemovedOnesOut)
{
    const auto drawn = [this] {
        const DrawPass p = pass(motion);
        return render(interior, 1, [&](Canvas& c) {
            BinderRow{p, model->layout().binders(), {}, {}, {}}.paint(c);
        });
    };
    drawn();
    // A sixth binder comes: the shelf is laid out anew and it fades in at the end of the row.
    QList<Binder> six = binders(5);
    six.append(binder(QStringLiteral("Car"), 5));
    stock({}, six);
    const QPoint added = model->layout().binders().slots.at(5).frame.center().toPoint();
    const QPoint first = model->layout().binders().slots.at(0).frame.center().toPoint();
    EXPECT_EQ(drawn().pixelColor(added).alpha(), 0);
    double start = clock->now();
    moveTo(start + 0.175);
    int half = drawn().pixelColor(added).alpha();
    EXPECT_GT(half, 60);
    EXPECT_LT(half, 200);
    moveTo(start + 0.35);
    EXPECT_EQ(drawn().pixelColor(added).alpha(), 255);

    // The first one goes: the others move up at once, it fades where it stood.
    six.removeFirst();
    stock({}, six);
    ASSERT_GT(model->layout().binders().slots.at(0).frame.left(), first.x() + 12);
    EXPECT_EQ(drawn().pixelColor(first).alpha(), 255);
    start = clock->now();
    moveTo(start + 0.175);
    half = drawn().pixelColor(first).alpha();
    EXPECT_GT(half, 60);
    EXPECT_LT(half, 200);
    moveTo(start + 0.35);
    EXPECT_EQ(drawn().pixelColor(first).alpha(), 0);
    animator.tick();
    EXPECT_FALSE(animator.isRunning());
}

} // namespace
