#include "cabinet/layout/CabinetLayout.h"
#include "cabinet/layout/ShelfLayout.h"
#include "cabinet/model/CabinetModel.h"
#include "cabinet/views/DrawPass.h"
#include "cabinet/views/Night.h"
#include "cabinet/views/shelf/DocCard.h"
#include "cabinet/views/shelf/DocsLayer.h"
#include "cabinet/views/shelf/KeptPicture.h"
#include "cabinet/views/shelf/MoreTag.h"
#include "cabinet/views/shelf/PaperSlips.h"
#include "draw/Animator.h"
#include "files/ShelfStore.h"
#include "locker/Locker.h"
#include "platform/model/ManualClock.h"
#include "platform/model/ManualModelClock.h"
#include "settings/Prefs.h"
#include "settings/RawEnum.h"

#include "CabinetPixels.h"

#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace CabinetPixels;

// The band colours of the kinds, in the order pdf ... other.
constexpr quint32 bands[] = {0xC9362D, 0x6E5A48, 0x2B5FD0, 0x3B8C59, 0x1E7B4F, 0xD9822B,
                             0x8A7350, 0x7A4FB5, 0x3F7F8C, 0xD6AE5E, 0x6E7681};
constexpr quint32 paperColour = 0xFBFAF6;
constexpr quint32 line = 0xDDD8CE;
constexpr quint32 brass = 0xC9A45C;
constexpr quint32 tagFace = 0xF2ECDF;
constexpr quint32 folderSlip = 0xE7C47C;

Rgba band(FileKind kind)
{
    return rgb(bands[int(kind)]);
}

// A drawn colour as an expected one, to compare two drawings.
Rgba rgba(const QColor& c)
{
    return {double(c.red()), double(c.green()), double(c.blue()), c.alphaF()};
}

ShelfFile file(int i, FileKind kind = FileKind::pdf)
{
    return {QStringLiteral("/p/%1").arg(i, 3, 10, QLatin1Char('0')), QString::number(i), kind,
            QDateTime::fromSecsSinceEpoch(1'700'000'000 + i)};
}

QList<ShelfFile> files(int n, FileKind kind = FileKind::pdf)
{
    QList<ShelfFile> list;
    for (int i = 0; i < n; ++i)
        list.append(file(i, kind));
    return list;
}

// A cabinet over a preview store of papers, its doors open; the drawing's pass over it.
struct Cabinet {
    // With papers in the locker it stands unlocked.
    explicit Cabinet(const QList<ShelfFile>& papers = {}, const QList<ShelfFile>& inLocker = {})
    {
        const Locker::State state = inLocker.isEmpty() ? Locker::State::notSetUp : Locker::State::unlocked;
        model = std::make_unique<CabinetModel>(prefs, std::make_unique<ShelfStore>(papers, QList<Binder>{}),
                                               std::make_unique<Locker>(state, inLocker),
                                               std::make_shared<ManualModelClock>());
        model->openDoors();
    }

    DrawPass pass(MotionStore& motion, double now = 0, bool reduceMotion = false) const
    {
        return DrawPass{CabinetFrame::of(*model), motion, now, false, reduceMotion};
    }

    Prefs prefs;
    std::unique_ptr<CabinetModel> model;
};

// The layer of the shelves as the interior draws it, over its 284 x 414 space.
QImage shelves(const DrawPass& pass, const ShelfLayout& layout, double scale, std::optional<QString> hovered = {},
               std::optional<QString> selected = {})
{
    const DocsLayer layer{pass, QStringLiteral("shelves"), layout, hovered, selected, 1, {284, 414}};
    return render({284, 414}, scale, [&](Canvas& c) { layer.paint(c); });
}

// Where a card's own point is drawn in the layer: turned by `tilt` about the middle of the frame's
// bottom edge, scaled the same way, lifted, and moved to the frame.
QPointF placed(QPointF local, const QRectF& frame, double tilt, double grow = 1, double lift = 0, double paperScale = 1)
{
    QTransform t;
    t.translate(frame.x(), frame.y() - lift);
    t.translate(frame.width() / 2, frame.height());
    t.scale(grow, grow);
    t.rotate(tilt);
    t.translate(-frame.width() / 2, -frame.height());
    t.scale(paperScale, paperScale);
    return t.map(local);
}

struct PaperLook {
    double scale;
    bool night;
};

class PaperLooks : public ::testing::TestWithParam<PaperLook> {};

INSTANTIATE_TEST_SUITE_P(Papers, PaperLooks,
                         ::testing::Values(PaperLook{1, false}, PaperLook{2, false}, PaperLook{1, true}, PaperLook{2, true}),
                         [](const auto& info) {
                             const PaperLook look = info.param;
                             return QStringLiteral("x%1%2").arg(look.scale).arg(look.night ? "Night" : "Day").toStdString();
                         });

// One card of each kind side by side, 40 apart, at (10 + 40 i, 10).
QImage allCards(PaperLook look, bool selected = false)
{
    return render({450, 70}, look.scale, [&](Canvas& c) {
        View::nightDim(c, look.night, [&](Canvas& n) {
            for (int i = 0; i < 11; ++i)
                n.moved({10.0 + 40 * i, 10}, [&](Canvas& card) { DocCard{FileKind(i), selected}.paint(card); });
        });
    });
}

TEST_P(PaperLooks, EachKindShowsItsFaceBandAndBadge)
{
    const PaperLook look = GetParam();
    const QImage image = allCards(look);
    for (int i = 0; i < 11; ++i) {
        const FileKind kind = FileKind(i);
        SCOPED_TRACE(rawValue(kind).toStdString());
        const auto at = [&](double x, double y) { return probe(image, {10 + 40 * i + x, 10 + y}, look.scale); };
        // The band's white badge letters: pixels in the band's middle well lighter than the band.
        const Rgba b = dimmed(band(kind), look.night);
        const int bandLightness = QColor(int(b.r), int(b.g), int(b.b)).lightness();
        int letters = 0;
        for (double x = 10; x < 20; x += 0.5)
            for (double y = 34; y < 38; y += 0.5)
                letters += at(x + 0.25, y + 0.25).lightness() > bandLightness + 30;
        if (kind == FileKind::folder) {
            // Tab, sheet and the front half way down its gradient; no band, no badge.
            EXPECT_LE(distance(at(8, 3), dimmed(rgb(0xC99E4E), look.night)), 2);
            EXPECT_LE(distance(at(15, 9), dimmed(rgb(0xFBFAF6), look.night)), 2);
            EXPECT_LE(distance(at(15, 28), dimmed(mix(rgb(0xEACB86), rgb(0xDDB767), 0.5), look.night)), 2);
            EXPECT_LE(distance(at(7.5, 36.5), dimmed(mix(rgb(0xEACB86), rgb(0xDDB767), 24.5 / 32), look.night)), 2);
            EXPECT_EQ(letters, 0);
            continue;
        }
        EXPECT_LE(distance(at(27, 28), dimmed(rgb(paperColour), look.night)), 2);
        EXPECT_LE(distance(at(7.5, 36), dimmed(band(kind), look.night)), 2);
        EXPECT_LE(distance(at(23.5, 36), dimmed(band(kind), look.night)), 2);
        if (kind == FileKind::image) {
            // Sky a sixth of the way down, the far hill low on the right.
            EXPECT_LE(distance(at(13.5, 8.5), dimmed(mix(rgb(0xEFC59C), rgb(0xF5DABD), 2.5 / 16 / 0.58), look.night)), 3);
            EXPECT_LE(distance(at(21, 20), dimmed(rgb(0x5E8456), look.night)), 2);
        } else {
            EXPECT_LE(distance(at(15, 13), dimmed(rgb(line), look.night)), 2);
        }
        if (kind == FileKind::other)
            EXPECT_EQ(letters, 0);
        else
            EXPECT_GT(letters, 0);
    }
}

TEST_P(PaperLooks, TheSelectedCardIsRingedInBrass)
{
    const PaperLook look = GetParam();
    const QImage ringed = allCards(look, true);
    const QImage plain = allCards(look, false);
    for (int i : {0, 3, 9}) {
        const auto at = [&](const QImage& image, double x, double y) {
            return probe(image, {10 + 40 * i + x, 10 + y}, look.scale);
        };
        // The ring runs from 1 point outside the card to 0.6 inside it, on every side.
        for (const QPointF p : {QPointF(-0.5, 22), QPointF(30.1, 22), QPointF(15, -0.5), QPointF(15, 44.1)}) {
            EXPECT_LE(distance(at(ringed, p.x(), p.y()), dimmed(rgb(brass), look.night)), 3)
                << i << " " << p.x() << "," << p.y();
            EXPECT_GT(distance(at(plain, p.x(), p.y()), dimmed(rgb(brass), look.night)), 40);
        }
    }
}

TEST_P(PaperLooks, SlipsPeekAtTheirTwoPlaces)
{
    const PaperLook look = GetParam();
    const auto slips = [&](const QList<ShelfFile>& fresh) {
        return render({560, 650}, look.scale,
                      [&](Canvas& c) { View::nightDim(c, look.night, [&](Canvas& n) { PaperSlips{fresh}.paint(n); }); });
    };
    // The newest paper's slip: turned -22 degrees about its top-left corner, moved (-6, 2), at (280, 478).
    QTransform trailing;
    trailing.translate(280 - 6, 478 + 2);
    trailing.rotate(-22);
    // The one before: its paper at x 8 of the box, turned 18 degrees about (34, 0), moved (6, 2), at (246, 436).
    QTransform leading;
    leading.translate(246 + 6, 436 + 2);
    leading.translate(34, 0);
    leading.rotate(18);
    leading.translate(-34, 0);
    leading.translate(8, 0);
    // Band middles: trailing slips put it at x 6 of the paper, leading ones at 5; y 24, 14 x 5.
    const QPointF trailingBand = trailing.map(QPointF(6 + 7, 26.5));
    const QPointF leadingBand = leading.map(QPointF(5 + 7, 26.5));
    const QPointF leadingPaper = leading.map(QPointF(20, 33));

    const QImage none = slips({});
    EXPECT_TRUE(std::all_of(none.constBits(), none.constBits() + none.sizeInBytes(), [](uchar b) { return b == 0; }));

    const QImage one = slips({file(1, FileKind::other)});
    EXPECT_LE(distance(probe(one, trailingBand, look.scale), dimmed(band(FileKind::other), look.night)), 3);
    EXPECT_LE(distance(probe(one, trailing.map(QPointF(20, 33)), look.scale), dimmed(rgb(paperColour), look.night)), 3);
    EXPECT_EQ(probe(one, leadingPaper, look.scale).alpha(), 0);
    // The gap's shadow along the door edge, below the paper.
    EXPECT_LE(distance(probe(one, {280.5, 478 + 41}, look.scale), {0, 0, 0, 0.25}), 2);

    // Five fresh papers: the two newest only, the newest in front.
    QList<ShelfFile> five{file(5, FileKind::pdf), file(4, FileKind::folder)};
    for (int i = 3; i >= 1; --i)
        five.append(file(i, FileKind::image));
    const QImage both = slips(five);
    EXPECT_LE(distance(probe(both, trailingBand, look.scale), dimmed(band(FileKind::pdf), look.night)), 3);
    EXPECT_LE(distance(probe(both, leadingBand, look.scale), dimmed(band(FileKind::folder), look.night)), 3);
    EXPECT_LE(distance(probe(both, leadingPaper, look.scale), dimmed(rgb(folderSlip), look.night)), 3);
    // Whatever was turned across the gap is cut away: nothing of the leading slip right of x 280.
    for (double y = 436; y < 478; y += 0.5)
        EXPECT_EQ(probe(both, {280.25, y + 0.25}, look.scale).alpha(), 0) << y;
}

TEST_P(PaperLooks, TheTagCountsWhatFoundNoPlace)
{
    const PaperLook look = GetParam();
    Cabinet cabinet;
    MotionStore still;
    const ShelfLayout layout = ShelfLayout::shelves(files(60));
    ASSERT_TRUE(layout.moreTag);
    EXPECT_EQ(MoreTag{layout.overflow}.text(), QStringLiteral("+%1").arg(layout.overflow));
    const QImage image = render({284, 414}, look.scale, [&](Canvas& c) {
        View::nightDim(c, look.night, [&](Canvas& n) {
            DocsLayer{cabinet.pass(still), QStringLiteral("shelves"), layout, {}, {}, 1, {284, 414}}.paint(n);
        });
    });
    // The face left of the text, at (22, 273), 40 x 15; dark text in its middle.
    EXPECT_LE(distance(probe(image, {25.25, 280.25}, look.scale), dimmed(rgb(tagFace), look.night)), 2);
    int ink = 0;
    for (double x = 32; x < 52; x += 0.5)
        for (double y = 276; y < 285; y += 0.5)
            ink += probe(image, {x + 0.25, y + 0.25}, look.scale).lightness() < 120;
    EXPECT_GT(ink, 4);
}

TEST(Papers, TagsDrawOnlyWithTheirRectangleAndAboveAHoveredCard)
{
    Cabinet cabinet;
    MotionStore still;
    ShelfLayout layout;
    layout.cards = {{file(1), QRectF(20, 240, 30, 44), QRectF(20, 230, 30, 56), -3, 0}};
    layout.overflow = 4;
    const QImage untagged = shelves(cabinet.pass(still), layout, 2);
    EXPECT_EQ(probe(untagged, {58.25, 283.25}, 2).alpha(), 0);
    layout.moreTag = QRectF(22, 273, 40, 15);
    const QImage tagged = shelves(cabinet.pass(still), layout, 2, file(1).path);
    // Where the lifted, straightened card and the tag overlap, the tag shows.
    EXPECT_LE(distance(probe(tagged, {25.25, 274.25}, 2), rgb(tagFace)), 2);
}

TEST(Papers, TheHoveredCardIsLiftedStraightenedAndEnlarged)
{
    Cabinet cabinet;
    MotionStore still;
    const ShelfLayout layout = ShelfLayout::shelves(files(1));
    const ShelfLayout::Card card = layout.cards.first();
    ASSERT_EQ(card.tilt, -3);
    const QString path = card.file.path;
    const QImage plain = shelves(cabinet.pass(still), layout, 2);
    const QImage hovered = shelves(cabinet.pass(still), layout, 2, path);
    const QImage both = shelves(cabinet.pass(still), layout, 2, path, path);
    const QImage elsewhere = shelves(cabinet.pass(still), layout, 2, QStringLiteral("/locker/000"));

    // At rest the band sits where the tilt puts it.
    EXPECT_LE(distance(probe(plain, placed({7.5, 36}, card.frame, -3), 2), band(FileKind::pdf)), 2);
    // Hovered: upright, 1.08 times as large about the bottom middle and 8 points higher; its top
    // edge rises to 44 * 1.08 + 8 above the baseline.
    EXPECT_LE(distance(probe(hovered, placed({7.5, 36}, card.frame, 0, 1.08, 8), 2), band(FileKind::pdf)), 2);
    const QPointF top(card.frame.center().x(), card.frame.bottom() - 8 - 44 * 1.08 + 0.5);
    EXPECT_LE(distance(probe(hovered, top, 2), rgb(paperColour)), 2);
    EXPECT_EQ(probe(plain, top, 2).alpha(), 0);
    // Hovered and selected: lifted and ringed at once.
    EXPECT_LE(distance(probe(both, placed({-0.5, 22}, card.frame, 0, 1.08, 8), 2), rgb(brass)), 3);
    // A hovered paper of the other layer changes nothing here.
    EXPECT_EQ(elsewhere, plain);
}

TEST(Papers, AHoveredCardDrawsAboveEveryOtherCard)
{
    Cabinet cabinet;
    MotionStore still;
    QList<ShelfFile> papers;
    for (int i = 0; i < 36; ++i)
        papers.append(file(i, FileKind(i % 9)));
    const ShelfLayout layout = ShelfLayout::shelves(papers);
    const ShelfLayout::Card card = layout.cards[5];
    ShelfLayout alone = layout;
    alone.cards = {card};
    const QImage all = shelves(cabinet.pass(still), layout, 2, card.file.path);
    const QImage single = shelves(cabinet.pass(still), alone, 2, card.file.path);
    // Where the next cards used to cover it, the hovered card shows as if it were alone.
    for (const QPointF local : {QPointF(12, 18), QPointF(20, 23), QPointF(14, 36), QPointF(22, 36), QPointF(27, 30)}) {
        const QPointF p = placed(local, card.frame, 0, 1.08, 8);
        EXPECT_LE(distance(probe(all, p, 2), rgba(probe(single, p, 2))), 1) << local.x() << "," << local.y();
    }
}

TEST(Papers, LockerCardsAreDrawnAtFourFifthsInTheirFrames)
{
    Cabinet cabinet;
    MotionStore still;
    const ShelfLayout layout = ShelfLayout::locker(files(12, FileKind::document));
    ASSERT_TRUE(layout.moreTag);
    const ShelfLayout::Card card = layout.cards.first();
    ASSERT_EQ(card.frame.size(), QSizeF(24, 35.2));
    const DrawPass pass = cabinet.pass(still);
    const DocsLayer layer{pass, QStringLiteral("locker"), layout, {}, {}, 0.8, {100, 98}};
    const QImage image = render({100, 98}, 2, [&](Canvas& c) { layer.paint(c); });
    const ShelfLayout::Card last = layout.cards.last();
    // The last card lies on top: its band's right end and its sheet's right edge at 0.8 scale.
    EXPECT_LE(distance(probe(image, placed({23.5, 36}, last.frame, last.tilt, 1, 0, 0.8), 2), band(FileKind::document)), 3);
    EXPECT_LE(distance(probe(image, placed({28.5, 30}, last.frame, last.tilt, 1, 0, 0.8), 2), rgb(paperColour)), 3);
    EXPECT_EQ(probe(image, placed({31.5, 30}, last.frame, last.tilt, 1, 0, 0.8), 2).alpha() < 120, true);
    // The tag at (4, 4), 34 x 13, not scaled.
    EXPECT_LE(distance(probe(image, {6.25, 10.25}, 2), rgb(tagFace)), 2);
}

// Draw and hit testing agree: the point the model's hit testing gives a paper lies on pixels
// that paper draws, for every paper of every count of papers.
class Agreement : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Papers, Agreement, ::testing::Values(1, 7, 15, 36));

TEST_P(Agreement, EachPapersHitPointLiesOnThatPaper)
{
    // Folders and sheets by turns, so that a card and the one it covers differ where they overlap.
    QList<ShelfFile> papers;
    for (int i = 0; i < GetParam(); ++i)
        papers.append(file(i, i % 2 ? FileKind::folder : FileKind::pdf));
    const Cabinet cabinet(papers);
    const ShelfLayout& layout = cabinet.model->layout().shelves();
    ASSERT_EQ(layout.cards.size() + layout.overflow, GetParam());
    MotionStore still;
    const QImage all = shelves(cabinet.pass(still), layout, 2);
    for (qsizetype i = 0; i < layout.cards.size(); ++i) {
        const ShelfLayout::Card& card = layout.cards[i];
        const QPointF local = card.strip.center();
        ASSERT_EQ(cabinet.model->hit(local + ShelfLayout::interiorOrigin), Hit::file(card.file.path, false)) << i;
        ShelfLayout without = layout;
        without.cards.removeAt(i);
        MotionStore other;
        const QImage left = shelves(cabinet.pass(other), without, 2);
        EXPECT_GT(distance(probe(all, local, 2), rgba(probe(left, local, 2))), 20) << "paper " << i << " of " << GetParam();
    }
}

// The same in the open locker, where the cards are drawn at four fifths in their frames.
class LockerAgreement : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(Papers, LockerAgreement, ::testing::Values(1, 6, 12));

TEST_P(LockerAgreement, EachLockerPapersHitPointLiesOnThatPaper)
{
    QList<ShelfFile> papers;
    for (int i = 0; i < GetParam(); ++i)
        papers.append(file(i, i % 2 ? FileKind::folder : FileKind::pdf));
    // Folders and sheets by turns, as on the shelves.
    const Cabinet cabinet({}, papers);
    const ShelfLayout& layout = cabinet.model->layout().locker();
    ASSERT_EQ(layout.cards.size() + layout.overflow, GetParam());
    const auto draw = [&](const ShelfLayout& cards) {
        MotionStore still;
        const DrawPass pass = cabinet.pass(still);
        const DocsLayer layer{pass, QStringLiteral("locker"), cards, {}, {}, 0.8, {100, 98}};
        return render({100, 98}, 2, [&](Canvas& c) { layer.paint(c); });
    };
    const QImage all = draw(layout);
    for (qsizetype i = 0; i < layout.cards.size(); ++i) {
        const ShelfLayout::Card& card = layout.cards[i];
        const QPointF local = card.strip.center();
        ASSERT_EQ(cabinet.model->hit(local + ShelfLayout::lockerOrigin), Hit::file(card.file.path, true)) << i;
        ShelfLayout without = layout;
        without.cards.removeAt(i);
        EXPECT_GT(distance(probe(all, local, 2), rgba(probe(draw(without), local, 2))), 20) << "paper " << i;
    }
}

// New cards pop in and gone ones fade out, on a clock moved by hand.
struct Motion : ::testing::Test {
    // Where a pop at progress p puts a card's point: scaled by 0.4 + 0.6 p about the middle of
    // its bottom edge and 22 (1 - p) higher.
    static QPointF popped(QPointF p, const QRectF& frame, double progress)
    {
        const QPointF anchor(frame.center().x(), frame.bottom());
        return anchor + (p - anchor) * (0.4 + 0.6 * progress) - QPointF(0, 22 * (1 - progress));
    }

    // An underdamped spring of that response (s) and damping fraction from 0 to 1, t seconds in.
    static double spring(double response, double zeta, double t)
    {
        const double w = 2 * M_PI / response;
        const double wd = w * std::sqrt(1 - zeta * zeta);
        return 1 - std::exp(-zeta * w * t) * (std::cos(wd * t) + zeta * w / wd * std::sin(wd * t));
    }

    // The pop of a filed paper.
    static double pop(double t) { return spring(0.45, 0.68, t); }

    QImage frame(const ShelfLayout& layout, bool reduceMotion = false)
    {
        return shelves(cabinet.pass(motion, clock->now(), reduceMotion), layout, 2);
    }

    Cabinet cabinet;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(10);
    Animator animator{clock};
    MotionStore motion{&animator};
    ShelfLayout one = ShelfLayout::shelves({file(1)});
    ShelfLayout two = ShelfLayout::shelves({file(1), file(2, FileKind::media)});
};

TEST_F(Motion, ANewCardPopsInAndAGoneOneFadesOut)
{
    frame(one);
    EXPECT_FALSE(animator.isRunning());
    const ShelfLayout::Card card = two.cards.last();
    ASSERT_EQ(card.file, file(2, FileKind::media));
    const QPointF band = placed({23.5, 36}, card.frame, card.tilt);

    EXPECT_EQ(probe(frame(two), band, 2).alpha(), 0);
    EXPECT_TRUE(animator.isRunning());
    clock->advance(0.1);
    const double p = pop(0.1);
    ASSERT_GT(p, 0.3);
    ASSERT_LT(p, 0.7);
    const QColor mid = probe(frame(two), popped(band, card.frame, p), 2);
    EXPECT_LE(distance(mid, {0x7A, 0x4F, 0xB5, p}), 4);
    clock->advance(2);
    EXPECT_LE(distance(probe(frame(two), band, 2), rgb(0x7A4FB5)), 2);
    animator.tick();
    EXPECT_FALSE(animator.isRunning());

    // Gone: a plain fade where it stood, then nothing.
    frame(one);
    clock->advance(0.1);
    EXPECT_LE(distance(probe(frame(one), band, 2), {0x7A, 0x4F, 0xB5, 1 - p}), 4);
    clock->advance(2);
    EXPECT_EQ(probe(frame(one), band, 2).alpha(), 0);
    animator.tick();
    EXPECT_FALSE(animator.isRunning());
}

TEST_F(Motion, AHoveredCardSpringsUpAndBack)
{
    const ShelfLayout::Card card = one.cards.first();
    const auto pose = [&](double lift) {
        // The band's left part and the middle of the sheet's top edge, `lift` of the way up.
        return std::pair{placed({7.5, 36}, card.frame, card.tilt * (1 - lift), 1 + 0.08 * lift, 8 * lift),
                         placed({15, 0.75}, card.frame, card.tilt * (1 - lift), 1 + 0.08 * lift, 8 * lift)};
    };
    const auto hovered = [&](bool on) {
        return shelves(cabinet.pass(motion, clock->now()), one, 2, on ? std::optional(card.file.path) : std::nullopt);
    };
    hovered(false);
    hovered(true);
    EXPECT_TRUE(animator.isRunning());
    clock->advance(0.05);
    const double up = spring(0.26, 0.78, 0.05);
    ASSERT_GT(up, 0.2);
    ASSERT_LT(up, 0.8);
    QImage image = hovered(true);
    EXPECT_LE(distance(probe(image, pose(up).first, 2), band(FileKind::pdf)), 3);
    EXPECT_LE(distance(probe(image, pose(up).second, 2), rgb(paperColour)), 3);
    clock->advance(1);
    image = hovered(true);
    EXPECT_LE(distance(probe(image, pose(1).second, 2), rgb(paperColour)), 3);
    // Left behind, it settles the same way back.
    hovered(false);
    clock->advance(0.05);
    image = hovered(false);
    EXPECT_LE(distance(probe(image, pose(1 - up).first, 2), band(FileKind::pdf)), 3);
    EXPECT_LE(distance(probe(image, pose(1 - up).second, 2), rgb(paperColour)), 3);
    clock->advance(1);
    animator.tick();
    EXPECT_FALSE(animator.isRunning());
}

TEST_F(Motion, ACardSettlingBackStaysUnderTheCardsAfterIt)
{
    QList<ShelfFile> papers;
    for (int i = 0; i < 36; ++i)
        papers.append(file(i, i % 2 ? FileKind::folder : FileKind::pdf));
    const ShelfLayout layout = ShelfLayout::shelves(papers);
    const QString& fifth = layout.cards[5].file.path;
    const auto draw = [&](std::optional<QString> hovered) {
        return shelves(cabinet.pass(motion, clock->now()), layout, 2, hovered);
    };
    MotionStore still;
    const QImage plain = shelves(cabinet.pass(still), layout, 2);
    draw({});
    draw(fifth);
    clock->advance(1);
    draw(fifth);
    draw({});
    clock->advance(0.05);
    const QImage settling = draw({});
    ASSERT_TRUE(animator.isRunning());
    // The settling card springs between the cards before it and those after it, which cover it
    // where they always did.
    for (const int i : {6, 7}) {
        const QPointF p = layout.cards[i].strip.center();
        EXPECT_LE(distance(probe(settling, p, 2), rgba(probe(plain, p, 2))), 2) << i;
    }
    EXPECT_NE(settling, plain);
}

TEST_F(Motion, ASelectionAloneRingsTheCardAtOnce)
{
    const ShelfLayout::Card card = one.cards.first();
    shelves(cabinet.pass(motion, clock->now()), one, 2);
    const QImage ringed = shelves(cabinet.pass(motion, clock->now()), one, 2, std::nullopt, card.file.path);
    EXPECT_LE(distance(probe(ringed, placed({-0.5, 22}, card.frame, card.tilt), 2), rgb(brass)), 3);
    EXPECT_FALSE(animator.isRunning());
}

TEST_F(Motion, ReducedMotionPutsCardsInAndTakesThemAwayAtOnce)
{
    frame(one, true);
    const ShelfLayout::Card card = two.cards.last();
    const QPointF band = placed({23.5, 36}, card.frame, card.tilt);
    EXPECT_LE(distance(probe(frame(two, true), band, 2), rgb(0x7A4FB5)), 2);
    EXPECT_EQ(probe(frame(one, true), band, 2).alpha(), 0);
    // The hover lifts at once too.
    const ShelfLayout::Card first = one.cards.first();
    const QImage lifted = shelves(cabinet.pass(motion, clock->now(), true), one, 2, first.file.path);
    EXPECT_LE(distance(probe(lifted, placed({7.5, 36}, first.frame, 0, 1.08, 8), 2), rgb(0xC9362D)), 2);
    EXPECT_FALSE(animator.isRunning());
}

TEST(Papers, CardFacesAreKeptPerKindScaleAndNight)
{
    Cabinet cabinet;
    MotionStore still;
    const ShelfLayout layout = ShelfLayout::shelves(files(7));
    ImageCache cache;
    const auto draw = [&](double scale, bool night) {
        QImage image(284 * int(scale), 414 * int(scale), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.scale(scale, scale);
        Canvas canvas(painter, Qt::white, &cache);
        View::nightDim(canvas, night, [&](Canvas& c) {
            DocsLayer{cabinet.pass(still), QStringLiteral("shelves"), layout, {}, {}, 1, {284, 414}}.paint(c);
        });
        return image;
    };
    const QImage first = draw(1, false);
    const qsizetype made = cache.misses();
    EXPECT_GT(made, 0);
    EXPECT_EQ(draw(1, false), first);
    EXPECT_EQ(cache.misses(), made);
    draw(2, false);
    const qsizetype atTwo = cache.misses();
    EXPECT_GT(atTwo, made);
    draw(2, true);
    EXPECT_GT(cache.misses(), atTwo);
}

TEST(Papers, AKeptPictureDrawsWhatItKeeps)
{
    const auto card = [](Canvas& c) { DocCard{FileKind::image, true}.paint(c); };
    const QRectF bounds = DocCard::reach;
    for (const double scale : {1.0, 1.3, 2.0}) {
        SCOPED_TRACE(scale);
        const QPointF at(5.37, 6.81);
        const QImage direct = render({50, 70}, scale, [&](Canvas& c) { c.moved(at, card); });
        bool kept = false;
        const auto keep = [&](Canvas& c) {
            c.moved(at, [&](Canvas& m) { kept = KeptPicture::paint(m, bounds, "test:card", card); });
        };
        const QImage first = render({50, 70}, scale, keep);
        ASSERT_TRUE(kept);
        // Painted once, then copied back the same.
        EXPECT_EQ(render({50, 70}, scale, keep), first);
        // The same picture, but for the glyphs of the badge, which snap to the pixel grid where
        // they land: few pixels differ much, and on average next to nothing.
        double total = 0;
        int far = 0;
        for (int y = 0; y < direct.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(direct.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(first.constScanLine(y));
            for (int x = 0; x < direct.width(); ++x) {
                const int d = std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                                        std::abs(qBlue(a[x]) - qBlue(b[x])), std::abs(qAlpha(a[x]) - qAlpha(b[x]))});
                total += d;
                far += d > 32;
            }
        }
        EXPECT_LT(total / double(direct.width() * direct.height()), 1);
        EXPECT_LE(far, 12 * scale * scale);
    }
    // A turned canvas is left to the caller.
    bool kept = true;
    const QImage turned = render({50, 70}, 1, [&](Canvas& c) {
        c.rotated(10, {25, 35}, [&](Canvas& r) { kept = KeptPicture::paint(r, bounds, "test:card", card); });
    });
    EXPECT_FALSE(kept);
    EXPECT_TRUE(std::all_of(turned.constBits(), turned.constBits() + turned.sizeInBytes(), [](uchar b) { return b == 0; }));
}

} // namespace
