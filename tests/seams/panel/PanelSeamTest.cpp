#include "SeamFixture.h"

#include "cabinet/model/Hit.h"
#include "desktop/MenuContent.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace seam;

// Tavelin's release build with its cabinet closed on the desktop, its menu driven by the keyboard
// the way a user without a tray would reach it: a right click on the cabinet.
class PanelSeamTest : public SeamFixture {
protected:
    static bool viewable(const QString& window)
    {
        return run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window})
            .value_or(QByteArray())
            .contains("Map State: IsViewable");
    }

    static bool raised(const QString& window)
    {
        return run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_STATE")})
            .value_or(QByteArray())
            .contains("_NET_WM_STATE_ABOVE");
    }

    bool running() { return tavelin.process().state() == QProcess::Running; }

    QStringList visibleWindows() const { return windowIdsOf(tavelin.pid()); }

    // Where the closed cabinet's door is now, measured from outside.
    QPoint door()
    {
        panel = geometryOf(panelId).value_or(QRect());
        return onScreen([](const Hit& hit) { return hit.kind == Hit::Kind::door; }, false);
    }

    // Opens the cabinet's menu with a right click and waits for it on the screen.
    bool openMenu()
    {
        const qsizetype before = visibleWindows().size();
        return xdotool(moveTo(door()) + QStringList{QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("click"),
                                                    QStringLiteral("3")})
            && eventually([&] { return visibleWindows().size() > before; });
    }

    bool keys(const QStringList& names) { return xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} + names).has_value(); }

    // Down presses from a menu with nothing selected to the row titled so: enabled rows only.
    static int downsTo(const QList<MenuEntry>& rows, const QString& title)
    {
        int downs = 0;
        for (const MenuEntry& row : rows) {
            if (row.kind == MenuEntry::Kind::separator || !row.enabled)
                continue;
            ++downs;
            if (row.title == title)
                return downs;
        }
        ADD_FAILURE() << "no row " << title.toStdString();
        return 0;
    }

    // Chooses a size in the cabinet's menu, as a user would with the keyboard, and waits for the
    // window system to show the panel at that size; its frame then.
    std::optional<QRect> chooseSize(CabinetSize size)
    {
        const std::unique_ptr<CabinetModel> model = sameModel();
        const QList<MenuEntry> rows = MenuContent::general(*model);
        const auto sizeRow = std::find_if(rows.begin(), rows.end(), [](const MenuEntry& row) { return row.title == u"Size"; });
        if (sizeRow == rows.end() || !openMenu())
            return std::nullopt;
        QStringList presses(downsTo(rows, QStringLiteral("Size")), QStringLiteral("Down"));
        // The submenu opens on its first row.
        presses << QStringLiteral("Right");
        presses << QStringList(downsTo(sizeRow->children, title(size)) - 1, QStringLiteral("Down"));
        presses << QStringLiteral("Return");
        if (!keys(presses))
            return std::nullopt;
        modelPrefs.setSize(size);
        const double s = scale(size);
        const QSize wanted(int(std::lround(560 * s)), int(std::ceil(650 * s + 84)));
        std::optional<QRect> frame;
        if (!eventually([&] {
                frame = geometryOf(panelId);
                return frame && frame->size() == wanted;
            }))
            return std::nullopt;
        panel = *frame;
        return frame;
    }

    // The panel's bottom-centre point: where the cabinet's feet stand, in pixels doubled so that
    // a half pixel counts.
    static QPoint feet(const QRect& frame) { return {2 * frame.x() + frame.width(), 2 * (frame.y() + frame.height())}; }

    // Drags the closed cabinet by its door by an offset, and waits for the window system to show
    // it there; its frame then.
    std::optional<QRect> dragBy(QPoint offset)
    {
        const QRect before = geometryOf(panelId).value_or(QRect());
        const QPoint from = door();
        QStringList steps = moveTo(from) + QStringList{QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("mousedown"), QStringLiteral("1")};
        constexpr int count = 10;
        for (int i = 1; i <= count; ++i)
            steps << QStringLiteral("sleep") << QStringLiteral("0.05") << moveTo(from + offset * i / count);
        steps << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup") << QStringLiteral("1");
        std::optional<QRect> frame;
        if (!xdotool(steps) || !eventually([&] {
                frame = geometryOf(panelId);
                return frame && frame->topLeft() == before.topLeft() + offset;
            }))
            return std::nullopt;
        panel = *frame;
        return frame;
    }
};

TEST_F(PanelSeamTest, TheWindowManagersCloseLeavesTheCabinetAndOnlyQuitEndsTavelin)
{
    launch();
    // A click on the cabinet makes the panel the active window, where Alt+F4 reaches it.
    ASSERT_TRUE(click(door()));
    ASSERT_TRUE(eventually([&] { return activeWindow() == panelId; })) << "the click makes the cabinet the active window";
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")}));
    EXPECT_FALSE(eventually([&] { return !viewable(panelId) || !running(); }, 1500)) << "Alt+F4 closes the cabinet";

    // What a pager or a task switcher's close sends: the window manager passes it on as WM_DELETE_WINDOW.
    ASSERT_TRUE(run(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), panelId}));
    EXPECT_FALSE(eventually([&] { return !viewable(panelId) || !running(); }, 1500)) << "the window manager's close ends it";
    ASSERT_TRUE(running());

    // A second launch raises the cabinet that is still there, and ends itself.
    Child second;
    second.process().setProcessEnvironment(environment());
    second.process().start(QStringLiteral(TAVELIN_EXECUTABLE));
    ASSERT_TRUE(second.process().waitForFinished(deadline));
    EXPECT_TRUE(eventually([&] { return raised(panelId); })) << "the second launch raises the cabinet";
    EXPECT_TRUE(viewable(panelId));

    // The last row of the menu.
    ASSERT_TRUE(openMenu());
    ASSERT_TRUE(keys({QStringLiteral("Up"), QStringLiteral("Return")}));
    EXPECT_TRUE(tavelin.process().waitForFinished(deadline)) << "Quit ends Tavelin";
}

TEST_F(PanelSeamTest, TenSizeChangesFromTheMenuKeepTheFeetWhereTheyStoodAlsoAfterADrag)
{
    launch();
    ASSERT_TRUE(dragBy({700, -200}));
    const QList<CabinetSize> sizes{CabinetSize::large,  CabinetSize::small, CabinetSize::medium, CabinetSize::small,
                                   CabinetSize::large,  CabinetSize::medium, CabinetSize::large, CabinetSize::small,
                                   CabinetSize::medium, CabinetSize::large};
    QPoint stood = feet(panel);
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        if (i == sizes.size() / 2) {
            const auto moved = dragBy({-300, 120});
            ASSERT_TRUE(moved) << "the cabinet is dragged again";
            stood = feet(*moved);
        }
        const std::optional<QRect> frame = chooseSize(sizes[i]);
        ASSERT_TRUE(frame) << "size change " << i + 1 << " shows";
        // Doubled pixels: one pixel either way.
        EXPECT_LE((feet(*frame) - stood).manhattanLength(), 2)
            << "size change " << i + 1 << ": feet at " << feet(*frame).x() / 2.0 << ", " << feet(*frame).y() / 2.0
            << " instead of " << stood.x() / 2.0 << ", " << stood.y() / 2.0;
    }
}

TEST_F(PanelSeamTest, TheLargeSizeAtTheScreensLeftEdgeKeepsTheCabinetOnScreen)
{
    launch();
    // The cabinet's centre 60 pixels from the left edge.
    const QRect start = panel;
    ASSERT_TRUE(dragBy({60 - start.center().x(), 0}));
    const std::optional<QRect> frame = chooseSize(CabinetSize::large);
    ASSERT_TRUE(frame);
    // The closed cabinet, 324 design points wide about the centre, lies inside the screen.
    const QRect cabinet = toScreen({118, 14, 324, 614});
    EXPECT_GE(cabinet.left(), 0) << "the cabinet's left side stands at " << cabinet.left();
    EXPECT_EQ(frame->x() + frame->width() / 2, 136) << "170 s of the cabinet show left of its centre";
    EXPECT_EQ(frame->y() + frame->height(), start.y() + start.height()) << "the feet stay at their height";
}

} // namespace
