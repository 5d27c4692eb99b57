#include "desktop/AppIcon.h"
#include "dev/RenderMode.h"

#include "ImageDifference.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

// "--cabinet-shots" run by the real executable into a scratch folder, once for the whole suite.
namespace {

// The pictures in the order written.
const QStringList expectedNames{
    "01-closed", "02-peek", "03-open", "04-open-ten", "05-open-full", "06-locker-open", "07-locker-empty",
    "08-locker-offer", "10-sage-closed", "10-sage-open", "11-terracotta-closed", "11-terracotta-open",
    "12-cream-closed", "12-cream-open", "13-slate-closed", "13-slate-open",
    "22-slate-on-wallpaper", "23-cream-on-wallpaper", "24-new-papers", "30-night-closed", "31-night-open",
    "32-night-cream-new", "33-night-sage", "25-binder-hover", "26-binder-drop", "27-peek-light",
    "40-browser", "64-note-editor", "65-settings", "67-feedback", "68-feedback-failed", "69-feedback-sent",
    "56-feedback-ask", "57-feedback-ask-night", "63-own-note", "66-note-hover",
    "60-plants", "50-lights-day", "51-lights-night",
    "plate-closed", "plate-peek", "plate-new-papers", "plate-open-home", "plate-locker-open",
    "plate-empty-closed", "plate-empty-open", "plate-empty-prompt",
    "plate-closed-sage", "plate-closed-terracotta", "plate-closed-cream", "plate-closed-slate",
    "plate-open-amber", "plate-open-daylight", "plate-open-rose", "plate-open-moonlight",
    "20-small", "21-medium-open"};

struct Outcome {
    int status = -1;
    QStringList out;
    QStringList err;
};

// The folder as given on the command line, relative to the working directory when it is relative.
Outcome runShots(const QString& folder, const QProcessEnvironment& environment, const QString& workingDirectory = {})
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral(TAVELIN_EXECUTABLE), {QStringLiteral("--cabinet-shots"), folder});
    // A real component answers: the whole run, bounded.
    if (!process.waitForFinished(300'000))
        return {};
    const auto lines = [](const QByteArray& bytes) { return QString::fromLocal8Bit(bytes).split(u'\n', Qt::SkipEmptyParts); };
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, lines(process.readAllStandardOutput()),
            lines(process.readAllStandardError())};
}

QProcessEnvironment shotEnvironment(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("TAVELIN_SHOT_SCALE"));
    environment.remove(QStringLiteral("TAVELIN_ROOT"));
    // Nothing of the user's may be read or made: a home of its own shows it.
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("-cache"));
    // Where a desktop session keeps it; without one Qt complains on stderr.
    QDir().mkpath(home + QStringLiteral("-runtime"));
    QFile::setPermissions(home + QStringLiteral("-runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("-runtime"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// One run into a scratch folder that already holds a stale picture of the same name.
struct ShotsRun {
    ShotsRun()
    {
        QDir(scratch.path()).mkpath(QStringLiteral("home"));
        // An earlier file of the same name is replaced.
        QDir().mkpath(folder);
        QFile stale(folder + QStringLiteral("/01-closed.png"));
        if (stale.open(QIODevice::WriteOnly))
            stale.write("not a picture");
        stale.close();
        // Given relative, the folder counts from the working directory; the printed paths are absolute.
        outcome = runShots(QStringLiteral("shots"), shotEnvironment(scratch.filePath(QStringLiteral("home"))), scratch.path());
    }

    QImage picture(const QString& name) const { return QImage(folder + u'/' + name + QStringLiteral(".png")); }

    QTemporaryDir scratch;
    QString folder = scratch.filePath(QStringLiteral("shots"));
    Outcome outcome;
};

bool near(const QColor& a, const QColor& b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// How many pixels of the rectangle are within 2 of the colour.
int countNear(const QImage& image, const QRect& rect, const QColor& color)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += near(image.pixelColor(x, y), color) ? 1 : 0;
    }
    return count;
}

void printsEveryPictureInOrderAndWritesNothingElse(const ShotsRun& run)
{
    EXPECT_EQ(run.outcome.status, 0);
    EXPECT_TRUE(run.outcome.err.isEmpty()) << run.outcome.err.join(u'\n').toStdString();
    QStringList expected;
    for (const QString& name : expectedNames)
        expected.append(run.folder + u'/' + name + QStringLiteral(".png"));
    EXPECT_EQ(run.outcome.out, expected);
    EXPECT_EQ(QDir(run.folder).entryList(QDir::Files).size(), expectedNames.size());
    EXPECT_TRUE(QDir(run.scratch.filePath(QStringLiteral("home"))).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// The windows in points, drawn at two pixels a point whatever the scene scale.
const QHash<QString, QSize> windowPoints{
    {"40-browser", {520, 460}},  {"64-note-editor", {330, 360}},     {"65-settings", {460, 900}},
    {"67-feedback", {470, 520}}, {"68-feedback-failed", {470, 560}}, {"69-feedback-sent", {470, 260}}};

void picturesHaveThePanelSizeAtScaleTwo(const ShotsRun& run)
{
    // Pictures whose height follows their captions' text: only the width is fixed.
    const QHash<QString, int> lineUpWidths{{"60-plants", 2400}, // four cells of 300 points
                                           {"50-lights-day", 2240}, // four cells of 280 points
                                           {"51-lights-night", 2240}};
    const QHash<QString, QSize> otherSizes{{"20-small", {560, 818}}, // 280 x 409
                                           {"21-medium-open", {728, 1013}}, // 364 x 506.5
                                           {"plate-empty-closed", {728, 1013}},
                                           {"plate-empty-open", {728, 1013}},
                                           {"plate-empty-prompt", {728, 1013}}};
    for (const QString& name : expectedNames) {
        const QImage image = run.picture(name);
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        if (lineUpWidths.contains(name))
            EXPECT_EQ(image.width(), lineUpWidths.value(name)) << name.toStdString();
        else if (windowPoints.contains(name))
            EXPECT_EQ(image.size(), windowPoints.value(name) * 2) << name.toStdString();
        else
            EXPECT_EQ(image.size(), otherSizes.value(name, QSize(896, 1208))) << name.toStdString(); // 448 x 604 points
    }
    // The strip of 160 points plus a 13-point caption and 12 below; the half cabinet of 325 with
    // 10 above, the caption and 14 below.
    EXPECT_GT(run.picture(QStringLiteral("60-plants")).height(), (160 + 13 + 12) * 2);
    EXPECT_LT(run.picture(QStringLiteral("60-plants")).height(), (160 + 20 + 12) * 2);
    EXPECT_GT(run.picture(QStringLiteral("50-lights-day")).height(), (10 + 325 + 13 + 14) * 2);
    EXPECT_LT(run.picture(QStringLiteral("50-lights-day")).height(), (10 + 325 + 20 + 14) * 2);
}

void wallpaperRunsFromItsFirstColourToItsLast(const ShotsRun& run)
{
    struct Probe {
        const char* name;
        QColor first;
        QColor last;
    };
    for (const Probe& probe : {Probe{"22-slate-on-wallpaper", QColor(0xA8998A), QColor(0x5E6676)},
                               Probe{"30-night-closed", QColor(0x2C303B), QColor(0x15171D)},
                               Probe{"02-peek", QColor(0xF4F0E9), QColor(0xDCD5C9)}}) {
        const QImage image = run.picture(QString::fromLatin1(probe.name));
        ASSERT_FALSE(image.isNull()) << probe.name;
        EXPECT_TRUE(near(image.pixelColor(0, 0), probe.first)) << probe.name << " " << image.pixelColor(0, 0).name().toStdString();
        const QColor last = image.pixelColor(image.width() - 1, image.height() - 1);
        EXPECT_TRUE(near(last, probe.last)) << probe.name << " " << last.name().toStdString();
    }
}

void platesAreTransparentAroundTheCabinet(const ShotsRun& run)
{
    for (const char* name : {"plate-closed", "plate-open-rose"}) {
        const QImage image = run.picture(QString::fromLatin1(name));
        ASSERT_FALSE(image.isNull()) << name;
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << name;
        EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1).alpha(), 0) << name;
        // The cabinet itself is opaque: the middle of its body (design (280, 340) at 0.8, under
        // the 84-point band).
        EXPECT_EQ(image.pixelColor(280 * 0.8 * 2, (84 + 340 * 0.8) * 2).alpha(), 255) << name;
    }
}

void lineUpCaptionsAreInkedOnTheirGround(const ShotsRun& run)
{
    struct Probe {
        const char* name;
        QColor ground;
        QColor ink;
        int captionTop; // pixels
    };
    // Night ink: white at 85 % over #1C1F27.
    const QColor nightInk(qRound(255 * 0.85 + 28 * 0.15), qRound(255 * 0.85 + 31 * 0.15), qRound(255 * 0.85 + 39 * 0.15));
    for (const Probe& probe : {Probe{"60-plants", QColor(0xE9E3D9), QColor(0x3B3732), 160 * 2},
                               Probe{"50-lights-day", QColor(0xE9E3D9), QColor(0x3B3732), (10 + 325) * 2},
                               Probe{"51-lights-night", QColor(0x1C1F27), nightInk, (10 + 325) * 2}}) {
        const QImage image = run.picture(QString::fromLatin1(probe.name));
        ASSERT_FALSE(image.isNull()) << probe.name;
        EXPECT_TRUE(near(image.pixelColor(0, image.height() - 1), probe.ground)) << probe.name;
        EXPECT_TRUE(near(image.pixelColor(image.width() - 1, 0), probe.ground)) << probe.name;
        // Under the first cell, every caption's full strokes carry the ink.
        const int cell = image.width() / 4;
        for (int i = 0; i < 4; ++i) {
            const QRect caption(cell * i, probe.captionTop, cell, image.height() - probe.captionTop);
            EXPECT_GT(countNear(image, caption, probe.ink), 20) << probe.name << " cell " << i;
        }
    }
}

// Every window is in the light appearance: its corners show the light window colour. The settings
// form (620 points tall) sits in the middle of its 900-point window, which shows plain window
// colour above and below it.
void windowsAreLightAndTheSettingsFormIsCentred(const ShotsRun& run)
{
    const QColor window = RenderMode::lightPalette().color(QPalette::Window);
    for (auto it = windowPoints.cbegin(); it != windowPoints.cend(); ++it) {
        const QImage image = run.picture(it.key());
        ASSERT_FALSE(image.isNull()) << it.key().toStdString();
        for (const QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, image.height() - 1)})
            EXPECT_TRUE(near(image.pixelColor(corner), window)) << it.key().toStdString();
    }
    // The browser's four tiles show the drawn sheet (#FAFAFA inside), not an icon of the machine's theme.
    const QImage browser = run.picture(QStringLiteral("40-browser"));
    ASSERT_FALSE(browser.isNull());
    EXPECT_GT(countNear(browser, browser.rect(), QColor(0xFAFAFA)), 4 * 2000);
    const QImage settings = run.picture(QStringLiteral("65-settings"));
    ASSERT_FALSE(settings.isNull());
    const int margin = (900 - 620) / 2 * 2 - 4;
    EXPECT_EQ(countNear(settings, QRect(0, 0, settings.width(), margin), window), settings.width() * margin);
    EXPECT_EQ(countNear(settings, QRect(0, settings.height() - margin, settings.width(), margin), window), settings.width() * margin);
    EXPECT_LT(countNear(settings, QRect(0, margin + 8, settings.width(), 620 * 2 - 16), window), settings.width() * (620 * 2 - 16));
}

// The feedback form's header shows the application's icon, 52 points square, 28 points in from the
// left; the header is centred on the title's two lines, which puts the icon 71 points down.
void feedbackHeaderShowsTheApplicationsIcon(const ShotsRun& run)
{
    const QImage form = run.picture(QStringLiteral("67-feedback"));
    ASSERT_FALSE(form.isNull());
    QImage want(104, 104, QImage::Format_ARGB32);
    want.fill(RenderMode::lightPalette().color(QPalette::Window));
    QPainter(&want).drawImage(want.rect(), AppIcon::image(1024));
    double best = 255;
    // A pixel or two either way: the header's height follows its text.
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -2; dx <= 2; ++dx)
            best = std::min(best, meanDifference(form.copy(QRect(QPoint(56 + dx, 142 + dy), want.size())), want));
    }
    EXPECT_LT(best, 6);
}

// The run is made once (it is the slow part) and looked at from every side.
TEST(CabinetShotsRun, WritesEveryPictureAtItsSizeWithItsColours)
{
    const ShotsRun run;
    const std::pair<const char*, void (*)(const ShotsRun&)> checks[] = {
        {"list", printsEveryPictureInOrderAndWritesNothingElse},
        {"sizes", picturesHaveThePanelSizeAtScaleTwo},
        {"wallpapers", wallpaperRunsFromItsFirstColourToItsLast},
        {"plates", platesAreTransparentAroundTheCabinet},
        {"captions", lineUpCaptionsAreInkedOnTheirGround},
        {"windows", windowsAreLightAndTheSettingsFormIsCentred},
        {"feedback icon", feedbackHeaderShowsTheApplicationsIcon},
    };
    for (const auto& [what, check] : checks) {
        SCOPED_TRACE(what);
        check(run);
    }
}

// A folder that cannot be made: every picture is said to have failed, none is claimed.
TEST(CabinetShotsUnwritable, SaysEveryFailureClaimsNothingAndFails)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QDir(scratch.path()).mkpath(QStringLiteral("home"));
    QFile blocker(scratch.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString folder = scratch.filePath(QStringLiteral("blocked/shots"));

    const Outcome outcome = runShots(folder, shotEnvironment(scratch.filePath(QStringLiteral("home"))));
    EXPECT_NE(outcome.status, 0);
    EXPECT_TRUE(outcome.out.isEmpty()) << outcome.out.join(u'\n').toStdString();
    ASSERT_EQ(outcome.err.size(), expectedNames.size());
    for (qsizetype i = 0; i < expectedNames.size(); ++i) {
        const QString path = folder + u'/' + expectedNames.at(i) + QStringLiteral(".png");
        EXPECT_TRUE(outcome.err.at(i).startsWith(QStringLiteral("Tavelin couldn't write ") + path + u':'))
            << outcome.err.at(i).toStdString();
    }
}

} // namespace
