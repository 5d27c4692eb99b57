/*
 * Renders the cabinet in fixed states and compares each picture with a stored one found by name.
 * The first suite paints the doors alone, once for each mix of angle, finish and day or night. The
 * second draws the whole root view: the test sets the preferences, runs the case's own setUp on
 * the fixture, lets the clock run on and compares the last picture. The case name or its parts
 * become both the picture's file name and the test's name, so a renamed case looks for another
 * picture.
 */
#include "CabinetPixels.h"
#include "GoldenImage.h"
#include "RootFixture.h"

#include "cabinet/model/DropTarget.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

// Reference pictures of the doors and of the whole root view (see GoldenImage).
namespace {

using namespace CabinetPixels;

QString goldenFolder()
{
    // The macro has to expand to a string literal, because QStringLiteral builds its data at
    // compile time.
    return QStringLiteral(TAVELIN_GOLDEN_DIR);
}

// The rectangle of the cabinet with open doors: everything the doors reach.
const QRectF area(14, 14, 532, 614);

// The door label goes only into names; the angle is what gets drawn. Changing an angle under the
// same label therefore compares the new drawing with the old picture.
struct Case {
    const char* door;
    double angle;
    Finish finish;
    bool night;
};

// GoogleTest finds this by argument-dependent lookup and uses it when it reports a parameter;
// without it the struct would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.door << ' ' << rawValue(c.finish).toStdString() << (c.night ? " night" : " day");
}

class Golden : public ::testing::TestWithParam<Case> {};

// The doors leave mayBeMissing at false, while the root view passes true.
void expectLikeGolden(const QImage& image, const QString& name, bool mayBeMissing = false)
{
    GoldenImage::expectLike(image, goldenFolder(), name, mayBeMissing);
}

TEST_P(Golden, DoorsMatchTheirPicture)
{
    const Case c = GetParam();
    Doors doors{c.angle};
    doors.finish = c.finish;
    doors.night = c.night;
    // The origin is the top left of the area, so the doors keep their own cabinet coordinates and
    // the point (14, 14) lands on the image's first pixel. At scale 1 the image is 532 x 614
    // pixels.
    const QImage image = render(area.size(), 1, [&](Canvas& canvas) { doors.paint(canvas); }, area.topLeft());
    expectLikeGolden(image, QStringLiteral("doors-%1-%2-%3.png")
                                .arg(QString::fromLatin1(c.door), rawValue(c.finish), c.night ? u"night" : u"day"));
}

// Three angles by two finishes by day and night give twelve pictures.
INSTANTIATE_TEST_SUITE_P(Doors, Golden,
                         ::testing::Values(Case{"closed", 0, Finish::sage, false}, Case{"closed", 0, Finish::sage, true},
                                           Case{"closed", 0, Finish::terracotta, false},
                                           Case{"closed", 0, Finish::terracotta, true},
                                           Case{"ajar", 20, Finish::sage, false}, Case{"ajar", 20, Finish::sage, true},
                                           Case{"ajar", 20, Finish::terracotta, false},
                                           Case{"ajar", 20, Finish::terracotta, true},
                                           Case{"open", 128, Finish::sage, false}, Case{"open", 128, Finish::sage, true},
                                           Case{"open", 128, Finish::terracotta, false},
                                           Case{"open", 128, Finish::terracotta, true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest wants unique names of letters, digits and underscores,
                             // hence underscores here where the picture's name has hyphens. All
                             // three parts are needed: without the last one, the day and night
                             // cases would share a name.
                             return std::string(info.param.door) + "_" + rawValue(info.param.finish).toStdString() + "_"
                                 + (info.param.night ? "night" : "day");
                         });

// The whole root view at the medium size, as the desktop shows it.
struct RootCase {
    // Used with its hyphens in the picture's file name, and with underscores in the test's name.
    const char* name;
    // The cases are filled in by position and setUp comes last, so each has to spell out finish
    // and night even where they equal these defaults.
    Finish finish = Finish::sage;
    bool night = false;
    // Puts the model in the state the picture shows.
    std::function<void(RootFixture&)> setUp;
};

void PrintTo(const RootCase& c, std::ostream* out)
{
    *out << c.name;
}

// The parameter interface is mixed in beside RootFixture, which lets the test use the fixture's
// members and GetParam together.
class RootGolden : public RootFixture, public ::testing::WithParamInterface<RootCase> {
public:
    // Static and public because the cases' lambdas stand outside the class and have only a fixture
    // reference to work on.
    static void openWith(RootFixture& f, int papers)
    {
        f.addPapers(papers);
        f.model->openDoors();
    }

    static QList<ShelfFile> lockerPapers()
    {
        QList<ShelfFile> papers;
        // A fixed time in UTC keeps the papers' dates the same on any day and in any time zone.
        // The loop sets them one second apart, 9:00:00 to 9:00:02, so no two dates tie.
        const QDateTime start(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC);
        const QStringList names{QStringLiteral("Passport.pdf"), QStringLiteral("ID card.jpg"), QStringLiteral("Insurance.pdf")};
        for (int i = 0; i < names.size(); ++i)
            papers.append(ShelfFile{QStringLiteral("/locker/") + names[i], names[i],
                                    fileKindOf(names[i], false), start.addSecs(i)});
        return papers;
    }
};

TEST_P(RootGolden, RootViewMatchesItsPicture)
{
    const RootCase& c = GetParam();
    // The preferences come before setUp, so whatever the case does to the model already happens
    // under the right finish and lighting.
    prefs.setFinish(c.finish);
    prefs.setLighting(c.night ? Lighting::night : Lighting::day);
    prefs.setNote(CabinetPixels::sampleNote);
    // A constant rather than the present time, so this preference is the same in each run.
    prefs.setLastSeen(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC));
    c.setUp(*this);
    // Drawn once to see the state, then long enough after for everything to have come to rest.
    draw(1);
    // Changes show up in a drawing and then move with the clock, so the first drawing has to come
    // before this step. Without it, motion would only begin in the picture that is compared.
    clock->advance(30);
    expectLikeGolden(draw(1), QStringLiteral("root-%1.png").arg(QString::fromLatin1(c.name)), true);
}

INSTANTIATE_TEST_SUITE_P(
    Root, RootGolden,
    ::testing::Values(
        RootCase{"closed-prompt", Finish::sage, false,
                 [](RootFixture& f) {
                     f.addPapers(2);
                     f.model->bubbles().setPrompt(Bubble::make(QStringLiteral("Drop anything on it")));
                 }},
        RootCase{"peek", Finish::sage, false, [](RootFixture& f) { f.model->setDropHover(DropTarget::cabinet()); }},
        RootCase{"open-4-hovered", Finish::sage, false,
                 [](RootFixture& f) {
                     // The returned list serves to name the second of the four papers as the
                     // hovered one.
                     const QStringList papers = f.addPapers(4);
                     f.model->openDoors();
                     f.model->pointer().setHovered(papers[1]);
                 }},
        RootCase{"open-36", Finish::sage, false, [](RootFixture& f) { RootGolden::openWith(f, 36); }},
        RootCase{"locker-unlocked", Finish::sage, false,
                 [](RootFixture& f) {
                     // This comes before openWith, which reads f.model afresh: if the model is
                     // exchanged here, the papers and the open doors still go to the one that is
                     // drawn.
                     f.remake(Locker::State::unlocked, RootGolden::lockerPapers());
                     RootGolden::openWith(f, 4);
                 }},
        RootCase{"locker-not-set-up", Finish::sage, false, [](RootFixture& f) { RootGolden::openWith(f, 4); }},
        RootCase{"night", Finish::sage, true,
                 [](RootFixture& f) {
                     RootGolden::openWith(f, 4);
                     // The 60 is larger than the 30 the clock moves on before the compared
                     // drawing.
                     f.model->say(QStringLiteral("Saved as “Paper 4.pdf”."), 60);
                 }},
        RootCase{"terracotta", Finish::terracotta, false, [](RootFixture& f) { RootGolden::openWith(f, 4); }},
        RootCase{"cream", Finish::cream, false, [](RootFixture& f) { RootGolden::openWith(f, 4); }},
        RootCase{"slate", Finish::slate, false, [](RootFixture& f) { RootGolden::openWith(f, 4); }}),
    [](const ::testing::TestParamInfo<RootCase>& info) {
        std::string name = info.param.name;
        // A hyphen is not allowed in a GoogleTest name: open-4-hovered becomes open_4_hovered
        // here, while its picture keeps the hyphens.
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

} // namespace
