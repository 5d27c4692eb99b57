#include "ScreenPicture.h"
#include "SeamFixture.h"

#include "browser/BinderTab.h"
#include "browser/BrowserModel.h"
#include "browser/BrowserView.h"
#include "browser/TabScroll.h"
#include "cabinet/model/Hit.h"
#include "files/Binder.h"

#include <QMargins>
#include <QRegularExpression>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace seam;

// Where the browser lays out what the tests look at, in the window's own pixels.
struct Layout {
    QRect newBinder;
    QRect showInFileManager;
    QRect binderMenu;
    QRect inboxMarker; // the tray of the Inbox tab, the row not scrolled
    QRect tabRow;
    QList<int> tabWidths; // natural widths, the Inbox's first
};

// A run of painted pixels across the tab row: one tab where it does not touch the row's ends.
struct Stretch {
    int left = 0;
    int width = 0;
    bool whole = false;

    friend bool operator==(const Stretch&, const Stretch&) = default;
};

// Tavelin's release build with binders of its own, its browser opened from the cabinet and read
// from the real screen.
class BrowserSeamTest : public SeamFixture {
protected:
    QString addBinder(const QString& name)
    {
        const QString folder = papers() + u'/' + name;
        QDir().mkpath(folder);
        write(folder + u'/' + QString::fromLatin1(Binder::colorFile), {});
        return folder;
    }

    // No platform theme and no icon theme anywhere the application looks.
    QProcessEnvironment withoutIconTheme() const
    {
        QProcessEnvironment bare = environment();
        bare.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
        const QString nothing = temp.filePath(QStringLiteral("nothing"));
        QDir().mkpath(nothing);
        bare.insert(QStringLiteral("XDG_DATA_DIRS"), nothing);
        return bare;
    }

    // Where the released panel draws a design point, at the scale the screen gives it.
    QPoint onPanel(const std::function<bool(const Hit&)>& wanted, bool doorsOpen, double screenScale)
    {
        const auto model = sameModel();
        if (doorsOpen)
            model->openDoors();
        const QRectF found = hitBounds(*model, wanted);
        EXPECT_FALSE(found.isEmpty()) << "nothing in the cabinet is hit as wanted";
        const double s = scale(modelPrefs.size());
        const QPointF centre = found.center();
        return panel.topLeft()
            + QPoint(qRound(centre.x() * s * screenScale), qRound((DesktopContentView::bubbleBand + centre.y() * s) * screenScale));
    }

    // Tavelin's windows other than the cabinet's panel.
    QStringList otherWindows() const
    {
        QStringList others = windowIdsOf(tavelin.pid());
        others.removeAll(panelId);
        return others;
    }

    // Opens the browser on a binder with clicks on the cabinet: the doors, then the binder's spine
    // once they stand open; gives the browser's window.
    std::optional<QString> openBrowserOn(const QString& binder, double screenScale = 1)
    {
        const auto isBinder = [&](const Hit& hit) { return hit.kind == Hit::Kind::binder && hit.path == binder; };
        if (!click(onPanel([](const Hit& hit) { return hit.kind == Hit::Kind::door; }, false, screenScale)))
            return std::nullopt;
        std::optional<QString> browser;
        eventually([&] {
            if (!click(onPanel(isBinder, true, screenScale)))
                return false;
            if (eventually([&] { return !otherWindows().isEmpty(); }, 2000))
                browser = otherWindows().constFirst();
            return browser.has_value();
        });
        return browser;
    }

    // Where a window's own area lies on the screen, read as the X server has it (xdotool's
    // geometry counts a reparented window's decoration in twice).
    static std::optional<QRect> areaOf(const QString& window)
    {
        const auto text = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
        if (!text)
            return std::nullopt;
        const auto field = [&](const char* name) {
            const QRegularExpression line(QLatin1String(name) + QStringLiteral(":\\s+(-?\\d+)"));
            return line.match(QString::fromLatin1(*text)).captured(1).toInt();
        };
        return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
    }

    // The window manager's frame around a window: its decoration's widths.
    static QMargins decorationOf(const QString& window)
    {
        const QByteArray text = run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_FRAME_EXTENTS")})
                                    .value_or(QByteArray());
        const QRegularExpression numbers(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
        const QRegularExpressionMatch match = numbers.match(QString::fromLatin1(text));
        if (!match.hasMatch())
            return {};
        // left, right, top, bottom
        return {match.captured(1).toInt(), match.captured(3).toInt(), match.captured(2).toInt(), match.captured(4).toInt()};
    }

    // The browser's own layout for a window of this size over the same papers, never shown.
    Layout layoutOf(const std::optional<QString>& binder, QSize window)
    {
        const auto model = sameModel();
        BrowserModel browser(*model);
        browser.open(binder);
        BrowserView view(browser);
        view.setAttribute(Qt::WA_DontShowOnScreen);
        view.resize(window);
        view.show();
        QCoreApplication::processEvents();
        const auto area = [&](const char* name) {
            const QWidget* control = view.findChild<QToolButton*>(QLatin1String(name));
            return control ? QRect(control->mapTo(&view, QPoint(0, 0)), control->size()) : QRect();
        };
        Layout layout{area("newBinder"), area("showInFileManager"), area("binderMenu"), {}, {}, {}};
        const QWidget& row = view.tabScroll();
        layout.tabRow = QRect(row.mapTo(&view, QPoint(0, 0)), row.size());
        const QList<BinderTab*> tabs = view.tabs();
        for (const BinderTab* tab : tabs)
            layout.tabWidths.append(tab->sizeHint().width());
        const QPoint inbox = tabs.constFirst()->mapTo(&view, QPoint(0, 0));
        layout.inboxMarker = QRect(inbox + QPoint(10, tabs.constFirst()->height() / 2 - 6), QSize(11, 12));
        return layout;
    }

    // The screen once it stands still over an area.
    static std::optional<QImage> stillScreen(const QRect& area)
    {
        std::optional<QImage> still;
        eventually([&] {
            const auto before = screen::picture();
            QTest::qWait(200);
            still = screen::picture();
            return before && still && before->copy(area) == still->copy(area);
        });
        return still;
    }

    static bool differs(QColor a, QColor b, int by)
    {
        return qAbs(a.red() - b.red()) > by || qAbs(a.green() - b.green()) > by || qAbs(a.blue() - b.blue()) > by;
    }

    // How many pixels of an area stand out from a colour.
    static int inkIn(const QImage& picture, const QRect& area, QColor background)
    {
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                ink += differs(picture.pixelColor(x, y), background, 40);
        }
        return ink;
    }

    // The tabs across the row as painted: runs of pixels unlike the row's background along its
    // middle line; a run touching an end of the row is cut there.
    static QList<Stretch> runsAcross(const QImage& picture, const QRect& row)
    {
        const QColor background = picture.pixelColor(row.left() + 2, row.top() + 2);
        const int y = row.center().y();
        QList<Stretch> runs;
        int start = -1; // none
        for (int x = row.left(); x <= row.right() + 1; ++x) {
            const bool painted = x <= row.right() && differs(picture.pixelColor(x, y), background, 4);
            if (painted && start < 0)
                start = x;
            if (!painted && start >= 0) {
                runs.append({start, x - start, start > row.left() && x <= row.right()});
                start = -1;
            }
        }
        return runs;
    }

    // Whether the whole runs are tabs at their natural width, in order from the tab `first`.
    static bool wholeAtNaturalWidth(const QList<Stretch>& runs, const QList<int>& widths, qsizetype first)
    {
        qsizetype index = first;
        for (const Stretch& run : runs) {
            if (!run.whole)
                continue;
            // The capsule is drawn a pixel inside the tab on each side.
            if (index >= widths.size() || qAbs(run.width - (widths.at(index) - 2)) > 2)
                return false;
            ++index;
        }
        return index > first;
    }

    // A place on the screen away from both of Tavelin's windows, for the pointer to rest.
    static QPoint restingPlace(const QRect& frame)
    {
        for (const QPoint corner : {QPoint(4, 4), QPoint(1915, 4), QPoint(4, 1075), QPoint(1915, 1075)}) {
            if (!frame.contains(corner))
                return corner;
        }
        return {960, 4};
    }
};

TEST_F(BrowserSeamTest, EveryHeaderControlTheBinderMenuAndTheInboxMarkerShowWithoutAnIconTheme)
{
    const QString tax = addBinder(QStringLiteral("Tax"));
    launch(withoutIconTheme());
    const std::optional<QString> browser = openBrowserOn(tax);
    ASSERT_TRUE(browser) << "a click on the binder opens the browser";
    const std::optional<QRect> client = areaOf(*browser);
    ASSERT_TRUE(client);
    ASSERT_TRUE(pointTo(restingPlace(client->marginsAdded(decorationOf(*browser)))));
    const Layout layout = layoutOf(tax, client->size());
    const std::optional<QImage> picture = stillScreen(*client);
    ASSERT_TRUE(picture) << "the browser stands still";
    screen::keep(picture->copy(*client), QStringLiteral("browser-without-icon-theme"));

    // The header's background: the empty stretch between the count and the buttons.
    const QColor background = picture->pixelColor(client->topLeft() + QPoint(layout.newBinder.left() - 6, layout.newBinder.center().y()));
    const struct {
        const char* what;
        QRect area;
    } controls[] = {{"the new-binder button", layout.newBinder},
                    {"the file manager button", layout.showInFileManager},
                    {"the binder menu button", layout.binderMenu},
                    {"the Inbox tab's marker", layout.inboxMarker}};
    for (const auto& control : controls) {
        ASSERT_FALSE(control.area.isEmpty()) << control.what;
        EXPECT_GT(inkIn(*picture, control.area.translated(client->topLeft()), background), 8) << control.what << " shows";
    }
}

TEST_F(BrowserSeamTest, TwelveBindersKeepTheirWidthAndTheRowScrollsToTheLastByWheelAndBySelection)
{
    // Names of different lengths, so that each tab's width tells where the row stands.
    for (const char* name : {"Bank", "Cars", "Dentist letters", "Energy", "Flat rental contract", "Garden", "Health insurance",
                             "Invoices", "Job", "Kids at school", "Leases", "Music lessons"})
        addBinder(QString::fromLatin1(name));
    // The first binder in the store's order, whose tab follows the Inbox's.
    const QString first = sameModel()->shelf().binders().constFirst().path;
    launch();
    const std::optional<QString> browser = openBrowserOn(first);
    ASSERT_TRUE(browser) << "a click on the binder opens the browser";
    const std::optional<QRect> client = areaOf(*browser);
    ASSERT_TRUE(client);
    const QRect frame = client->marginsAdded(decorationOf(*browser));
    const Layout layout = layoutOf(first, client->size());
    ASSERT_EQ(layout.tabWidths.size(), 13);
    const QRect row = layout.tabRow.translated(client->topLeft());
    ASSERT_TRUE(pointTo(restingPlace(frame)));

    std::optional<QImage> picture = stillScreen(row);
    ASSERT_TRUE(picture);
    screen::keep(picture->copy(*client), QStringLiteral("browser-twelve-binders"));
    QList<Stretch> runs = runsAcross(*picture, row);
    EXPECT_TRUE(wholeAtNaturalWidth(runs, layout.tabWidths, 0)) << "the tabs from the Inbox on keep their natural width";
    ASSERT_FALSE(runs.isEmpty());
    EXPECT_FALSE(runs.last().whole) << "the row runs on past the window's edge";

    // The wheel over the row, turned as for scrolling down, brings the last tab into view.
    const QPoint overRow(row.center().x(), row.center().y());
    const auto lastInView = [&] {
        picture = stillScreen(row);
        if (!picture)
            return false;
        runs = runsAcross(*picture, row);
        return !runs.isEmpty() && runs.last().whole && qAbs(runs.last().width - (layout.tabWidths.last() - 2)) <= 2
            && runs.last().left + runs.last().width <= row.right() - 8;
    };
    ASSERT_TRUE(xdotool(moveTo(overRow) + QStringList{QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("40"),
                                                       QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("5")}));
    ASSERT_TRUE(pointTo(restingPlace(frame)));
    EXPECT_TRUE(eventually(lastInView, 5000)) << "the wheel scrolls the row to its last tab";
    if (picture)
        screen::keep(picture->copy(*client), QStringLiteral("browser-tab-row-scrolled"));

    // Back to the start, then a click on the tab cut at the right edge selects it and brings it
    // wholly into view, and so on to the last.
    ASSERT_TRUE(xdotool(moveTo(overRow) + QStringList{QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("40"),
                                                       QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("4")}));
    ASSERT_TRUE(pointTo(restingPlace(frame)));
    ASSERT_TRUE(eventually([&] {
        picture = stillScreen(row);
        runs = picture ? runsAcross(*picture, row) : QList<Stretch>();
        return wholeAtNaturalWidth(runs, layout.tabWidths, 0);
    }, 5000)) << "the wheel scrolls back to the Inbox";
    for (int step = 0; step < 13 && !lastInView(); ++step) {
        ASSERT_FALSE(runs.isEmpty());
        const Stretch cut = runs.last();
        ASSERT_FALSE(cut.whole);
        ASSERT_TRUE(click(QPoint(cut.left + std::min(cut.width / 2, 20), row.center().y())));
        ASSERT_TRUE(pointTo(restingPlace(frame)));
        // The row moves to show the tab whole.
        const QList<Stretch> before = runs;
        ASSERT_TRUE(eventually([&] {
            picture = stillScreen(row);
            const QList<Stretch> now = picture ? runsAcross(*picture, row) : QList<Stretch>();
            return !now.isEmpty() && now != before;
        }, 5000)) << "the tab clicked at the edge comes into view";
    }
    EXPECT_TRUE(lastInView()) << "selecting tabs at the edge reaches the last";
}

class BrowserSeamScaleTest : public BrowserSeamTest, public ::testing::WithParamInterface<int> {};

TEST_P(BrowserSeamScaleTest, TheWholeWindowWithItsFrameLiesOnTheScreen)
{
    const int factor = GetParam();
    const QString tax = addBinder(QStringLiteral("Tax"));
    QProcessEnvironment scaled = environment();
    scaled.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(factor));
    launch(scaled);
    const std::optional<QString> browser = openBrowserOn(tax, factor);
    ASSERT_TRUE(browser) << "a click on the binder opens the browser";
    const QRect screenArea(0, 0, 1920, 1080);
    std::optional<QRect> frame;
    // Settled once the window manager has framed it where Tavelin put it.
    const bool inside = eventually([&] {
        const std::optional<QRect> client = areaOf(*browser);
        const QMargins decoration = decorationOf(*browser);
        frame = client ? std::optional(client->marginsAdded(decoration)) : std::nullopt;
        return frame && !decoration.isNull() && screenArea.contains(*frame);
    }, 5000);
    if (const auto picture = screen::picture())
        screen::keep(*picture, QStringLiteral("browser-on-screen-at-scale-%1").arg(factor));
    ASSERT_TRUE(frame);
    EXPECT_TRUE(inside) << "the frame " << frame->x() << ", " << frame->y() << ", " << frame->width() << " x " << frame->height()
                        << " lies within the 1920 x 1080 screen";
}

INSTANTIATE_TEST_SUITE_P(Scales, BrowserSeamScaleTest, ::testing::Values(1, 2));

} // namespace
