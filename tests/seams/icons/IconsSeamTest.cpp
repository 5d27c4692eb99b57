#include "ImageDifference.h"
#include "ScreenPicture.h"
#include "SeamFixture.h"

#include "BuildConfig.h"
#include "cabinet/model/Hit.h"
#include "desktop/MenuContent.h"
#include "platform/settings/AutostartEntry.h"
#include "platform/settings/DesktopEntry.h"
#include "release/AppMover.h"

#include <QPainter>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {

using namespace seam;

// The test's own connection to the X server, for reading the properties of Tavelin's windows.
class XConnection {
public:
    XConnection() : connection_(xcb_connect(nullptr, nullptr)) {}
    ~XConnection() { xcb_disconnect(connection_); }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool ok() const { return xcb_connection_has_error(connection_) == 0; }

    // The property's raw value; none when the window has none.
    std::optional<QByteArray> property(const QString& window, const char* name) const
    {
        const xcb_atom_t atom = intern(name);
        const xcb_get_property_cookie_t cookie
            = xcb_get_property(connection_, 0, xcb_window_t(window.toULong()), atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 24);
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection_, cookie, nullptr), &std::free);
        if (!reply || reply->type == XCB_NONE)
            return std::nullopt;
        return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    }

private:
    xcb_atom_t intern(const char* name) const
    {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, uint16_t(qstrlen(name)), name), nullptr),
            &std::free);
        return reply ? reply->atom : XCB_NONE;
    }

    xcb_connection_t* connection_;
};

// The largest picture in a _NET_WM_ICON value: width, height, then ARGB words, repeated.
QImage largestIcon(const QByteArray& value)
{
    const auto* words = reinterpret_cast<const quint32*>(value.constData());
    const qsizetype count = value.size() / qsizetype(sizeof(quint32));
    QImage largest;
    for (qsizetype at = 0; at + 2 <= count;) {
        const int width = int(words[at]), height = int(words[at + 1]);
        const qsizetype pixels = qsizetype(width) * height;
        if (width <= 0 || height <= 0 || at + 2 + pixels > count)
            break;
        if (width > largest.width()) {
            largest = QImage(width, height, QImage::Format_ARGB32);
            for (int y = 0; y < height; ++y)
                std::memcpy(largest.scanLine(y), words + at + 2 + qsizetype(y) * width, size_t(width) * 4);
        }
        at += 2 + pixels;
    }
    return largest;
}

// The class half of a WM_CLASS value ("instance\0class\0").
QString windowClass(const QByteArray& value)
{
    const QList<QByteArray> parts = value.split('\0');
    return parts.size() >= 2 ? QString::fromLatin1(parts.at(1)) : QString();
}

// The desktop entry a script writes from its here-document, from the group's header to the end marker.
QByteArray hereDocument(const QByteArray& script)
{
    const qsizetype start = script.indexOf("[Desktop Entry]");
    const qsizetype end = script.indexOf("\nENTRY\n", start);
    return start < 0 || end < 0 ? QByteArray() : script.mid(start, end - start + 1);
}

class IconsSeamTest : public SeamFixture {
protected:
    void SetUp() override
    {
        SeamFixture::SetUp();
        write(paper(), "Two coffees, one croissant.\n");
    }

    QString paper() const { return papers() + QStringLiteral("/Receipt.txt"); }

    // Tavelin's mapped windows; only those with a title when named: a menu has none, and no icon.
    QStringList visibleWindows(bool named = true) const
    {
        QStringList conditions{QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(tavelin.pid())};
        if (named)
            conditions << QStringLiteral("--name") << QStringLiteral(".");
        return searchWindows(conditions);
    }

    // Opens a row of the cabinet's context menu by its title, from the keyboard: a right click on
    // the closed doors, then Down once for each row that takes the keyboard up to it, then Return.
    // Only rows above "Settings…": the rows below it depend on the build and the updater.
    bool chooseFromMenu(const QString& title)
    {
        int presses = 0;
        bool found = false;
        for (const MenuEntry& entry : MenuContent::general(*sameModel())) {
            if (entry.kind != MenuEntry::Kind::item || !entry.enabled)
                continue;
            ++presses;
            if (entry.title == title) {
                found = true;
                break;
            }
        }
        if (!found)
            return false;
        const QPoint doors = onScreen([](const Hit& hit) { return hit.kind == Hit::Kind::door; }, false);
        const qsizetype before = visibleWindows(false).size();
        if (!xdotool(moveTo(doors) + QStringList{QStringLiteral("sleep"), QStringLiteral("0.2"), QStringLiteral("click"), QStringLiteral("3")}))
            return false;
        // The menu is up once Tavelin shows one more window.
        if (!eventually([&] { return visibleWindows(false).size() > before; }))
            return false;
        // The menu opens under the pointer, which may make a row current: moved off the menu, it leaves none.
        QStringList keys = moveTo(QPoint(4, 4)) + QStringList{QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("key"),
                                                             QStringLiteral("--delay"), QStringLiteral("60")};
        for (int i = 0; i < presses; ++i)
            keys << QStringLiteral("Down");
        keys << QStringLiteral("Return");
        return xdotool(keys).has_value();
    }

    // The icon as `tavelin --icon` draws it.
    QImage drawnIcon()
    {
        QProcess render;
        render.setProcessEnvironment(environment());
        render.start(QStringLiteral(TAVELIN_EXECUTABLE), {QStringLiteral("--icon"), temp.filePath(QStringLiteral("icon"))});
        EXPECT_TRUE(render.waitForFinished(60000));
        return QImage(temp.filePath(QStringLiteral("icon/icon.png")));
    }

    XConnection x;
};

TEST_F(IconsSeamTest, EveryWindowCarriesTavelinsOwnIcon)
{
    ASSERT_TRUE(x.ok());
    const QImage expected = drawnIcon();
    ASSERT_EQ(expected.size(), QSize(1024, 1024));
    // The tour opens by itself on a first start.
    {
        Prefs prefs(Paths::defaults(root()));
        prefs.setWelcomeDone(false);
    }
    launch();
    ASSERT_TRUE(eventually([&] { return visibleWindows().size() == 2; })) << "the panel and the tour come up";

    // Each window's own icon beside the one drawn by the render tool, for the report.
    QList<QImage> pairs;
    const auto checkIcon = [&](const QString& window) {
        SCOPED_TRACE(windowName(window).toStdString());
        const std::optional<QByteArray> value = x.property(window, "_NET_WM_ICON");
        ASSERT_TRUE(value) << "the window has no icon";
        const QImage shown = largestIcon(*value);
        ASSERT_GE(shown.width(), 48) << "a picture a task list or switcher can show";
        ASSERT_EQ(shown.width(), shown.height());
        const QImage want = expected.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(meanDifference(shown, want), 4) << "the window's icon is Tavelin's own picture";
        pairs << shown << want;
    };
    QStringList seen;
    // Checks the windows that came up since the last call and sets them aside, so that they
    // cover neither the cabinet nor the menu.
    const auto checkNew = [&] {
        for (const QString& window : visibleWindows()) {
            if (seen.contains(window))
                continue;
            seen << window;
            checkIcon(window);
            if (window != panelId)
                xdotool({QStringLiteral("windowminimize"), window});
        }
    };
    // A window that has just come up may still be asking to be activated, which brings it back
    // from the task list: it is set aside again until it stays there.
    const auto onlyPanelInView = [&] {
        return eventually([&] {
            const QStringList shown = visibleWindows();
            for (const QString& window : shown) {
                if (window != panelId && seen.contains(window))
                    xdotool({QStringLiteral("windowminimize"), window});
            }
            return shown == QStringList{panelId};
        });
    };
    // What is in view, for a failure's message.
    const auto inView = [&] {
        QStringList named;
        for (const QString& window : visibleWindows(false)) {
            named << window + (window == panelId ? QStringLiteral(" (the panel)") : seen.contains(window) ? QStringLiteral(" (set aside)") : QString())
                    + QStringLiteral(" \"") + windowName(window) + u'"';
        }
        const bool managed = run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                                 .value_or(QByteArray())
                                 .contains("window id");
        return (named.join(QStringLiteral(", ")) + (managed ? QString() : QStringLiteral("; no window manager"))).toStdString();
    };
    checkNew();
    // The feedback window is left out: a build without a site to post to has no menu row for it.
    for (const QString& title : {QStringLiteral("Set Up Locker…"), QStringLiteral("Browse Papers…"), QStringLiteral("Settings…")}) {
        ASSERT_TRUE(onlyPanelInView()) << "only the panel is left in view, before " << title.toStdString() << "; in view: " << inView();
        ASSERT_TRUE(chooseFromMenu(title)) << title.toStdString();
        // The menu has closed and the chosen window shows.
        ASSERT_TRUE(eventually([&] { return visibleWindows().size() == 2; })) << title.toStdString() << " opens a window";
        checkNew();
    }
    // The preview: Space on a paper clicked on the shelves.
    ASSERT_TRUE(onlyPanelInView()) << "only the panel is left in view, before the preview; in view: " << inView();
    const auto isPaper = [&](const Hit& hit) { return hit.kind == Hit::Kind::file && hit.path == paper(); };
    ASSERT_TRUE(selectInCabinet(isPaper));
    ASSERT_TRUE(pointTo(away()));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("space")}));
    ASSERT_TRUE(eventually([&] { return visibleWindows().size() == 2; })) << "Space shows the paper in a window";
    checkNew();
    EXPECT_EQ(seen.size(), 6);

    QImage strip(64 * int(pairs.size()), 64, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    for (qsizetype i = 0; i < pairs.size(); ++i)
        painter.drawImage(QRect(64 * int(i), 0, 64, 64), pairs.at(i));
    painter.end();
    screen::keep(strip, QStringLiteral("icons-of-every-window"));
}

TEST_F(IconsSeamTest, WindowClassIsTheOneEveryDesktopEntryNames)
{
    ASSERT_TRUE(x.ok());
    launch();
    const std::optional<QByteArray> wmClass = x.property(panelId, "WM_CLASS");
    ASSERT_TRUE(wmClass);
    const QString shown = windowClass(*wmClass);
    EXPECT_EQ(shown, QStringLiteral("Tavelin"));

    const AutostartEntry autostart(temp.filePath(QStringLiteral("autostart")), QString::fromLatin1(BuildConfig::appId));
    ASSERT_FALSE(autostart.write(QByteArrayLiteral(TAVELIN_EXECUTABLE), QStringLiteral("Tavelin")));
    struct Entry {
        const char* what;
        QByteArray text;
    };
    const Entry entries[]{
        {"the entry scripts/run installs", hereDocument(read(QStringLiteral(TAVELIN_RUN_SCRIPT)))},
        {"the entry of a copy moved into Applications", AppMover::desktopEntryText(QStringLiteral(TAVELIN_EXECUTABLE)).toUtf8()},
        {"the login item's entry", read(autostart.path())},
    };
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.what);
        const auto keys = DesktopEntry::readGroup(entry.text, QStringLiteral("Desktop Entry"));
        ASSERT_TRUE(keys);
        EXPECT_EQ(keys->value(QStringLiteral("StartupWMClass")), shown) << "docks match the windows to the entry";
    }
}

} // namespace
