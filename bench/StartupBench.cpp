#include "SideBySide.h"
#include "Measure.h"

#include "paths/Paths.h"
#include "settings/Prefs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <chrono>
#include <memory>
#include <unordered_set>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Start-up as the user sees it: from starting the process to its first window mapped on the X
// server, with the CPU time the process spent until then (all its threads, from the kernel's
// count). Tavelin over a papers folder of 10,000 papers, by turns against Tavelin over an empty
// one (goal 1.1) and against a bare Qt window of the panel's kind (goal 1.3). Needs an X server
// with a window manager (scripts/test-session --x11); elsewhere it says n/a.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the first window of a process to be mapped, from the X server's own notifications:
// every window made on the root is followed until it is mapped.
class MapWatch {
public:
    MapWatch()
        : connection_(xcb_connect(nullptr, nullptr), &xcb_disconnect)
    {
        if (xcb_connection_has_error(connection_.get()))
            return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_.get())).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_.get(), root_, XCB_CW_EVENT_MASK, &mask);
        pid_ = atom("_NET_WM_PID");
        xcb_flush(connection_.get());
        ok_ = true;
    }

    bool ok() const { return ok_; }

    // Whether a window of the process was mapped within the limit.
    bool waitForWindowOf(pid_t process, std::chrono::seconds limit)
    {
        followed_.clear();
        const auto deadline = Clock::now() + limit;
        pollfd wake{xcb_get_file_descriptor(connection_.get()), POLLIN, 0};
        while (Clock::now() < deadline) {
            while (const std::unique_ptr<xcb_generic_event_t, decltype(&free)> event{xcb_poll_for_event(connection_.get()), &free}) {
                if (mappedWindowOf(event.get(), process))
                    return true;
            }
            if (xcb_connection_has_error(connection_.get()))
                return false;
            ::poll(&wake, 1, 5);
        }
        return false;
    }

private:
    xcb_atom_t atom(const char* name) const
    {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply{
            xcb_intern_atom_reply(connection_.get(), xcb_intern_atom(connection_.get(), 0, uint16_t(strlen(name)), name), nullptr), &free};
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    bool mappedWindowOf(const xcb_generic_event_t* event, pid_t process)
    {
        switch (event->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY:
            return follow(reinterpret_cast<const xcb_create_notify_event_t*>(event)->window, process);
        case XCB_MAP_NOTIFY: {
            const xcb_window_t window = reinterpret_cast<const xcb_map_notify_event_t*>(event)->window;
            return followed_.contains(window) && ownerOf(window) == process;
        }
        default:
            return false;
        }
    }

    // Follows a new window; it may already be mapped by the time its creation is read.
    bool follow(xcb_window_t window, pid_t process)
    {
        followed_.insert(window);
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_.get(), window, XCB_CW_EVENT_MASK, &mask);
        const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes{
            xcb_get_window_attributes_reply(connection_.get(), xcb_get_window_attributes(connection_.get(), window), nullptr), &free};
        return attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED && ownerOf(window) == process;
    }

    pid_t ownerOf(xcb_window_t window) const
    {
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply{
            xcb_get_property_reply(connection_.get(), xcb_get_property(connection_.get(), 0, window, pid_, XCB_ATOM_CARDINAL, 0, 1), nullptr),
            &free};
        if (!reply || xcb_get_property_value_length(reply.get()) != 4)
            return 0;
        return pid_t(*static_cast<const uint32_t*>(xcb_get_property_value(reply.get())));
    }

    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection_;
    xcb_window_t root_ = 0;
    xcb_atom_t pid_ = XCB_ATOM_NONE;
    std::unordered_set<xcb_window_t> followed_;
    bool ok_ = false;
};

// A Tavelin of its own: a scratch root with the tour and its questions done and a papers folder
// of the given size.
class PapersHome {
public:
    explicit PapersHome(int papers)
    {
        QDir(root()).mkpath(QStringLiteral("."));
        QFile(root() + QStringLiteral("/.tavelin-scratch")).open(QIODevice::WriteOnly);
        QDir().mkpath(runtime());
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString folder = Paths::tavelinFolder(root());
        QDir().mkpath(folder);
        for (int i = 0; i < papers; ++i)
            Measure::writeFile(folder + QStringLiteral("/Paper %1.txt").arg(i), 64);
        Prefs prefs(Paths::defaults(root()));
        prefs.setWelcomeDone(true);
        prefs.setFirstRunDone(true);
        prefs.setFirstDropDone(true);
        prefs.setLockerOfferDone(true);
        prefs.setFeedbackAskDone(true);
        prefs.setBindersSeeded(true);
    }

    std::vector<std::string> environment() const
    {
        std::vector<std::string> result;
        for (char** variable = environ; *variable; ++variable)
            result.emplace_back(*variable);
        const auto set = [&](const std::string& name, const QString& value) {
            std::erase_if(result, [&](const std::string& entry) { return entry.starts_with(name + '='); });
            result.push_back(name + '=' + Measure::native(value));
        };
        set("TAVELIN_ROOT", root());
        set("XDG_RUNTIME_DIR", runtime());
        set("XDG_CONFIG_HOME", folder_.filePath(QStringLiteral("config")));
        set("XDG_DATA_HOME", folder_.filePath(QStringLiteral("data")));
        set("XDG_CACHE_HOME", folder_.filePath(QStringLiteral("cache")));
        set("QT_QPA_PLATFORM", QStringLiteral("xcb"));
        return result;
    }

private:
    QString root() const { return folder_.filePath(QStringLiteral("root")); }
    QString runtime() const { return folder_.filePath(QStringLiteral("run")); }

    QTemporaryDir folder_;
};

// Starts a program, waits for its first window, then ends it: the time to the window and the
// process's CPU time by then. Failed when no window came.
Measure::Sample startUntilShown(MapWatch& watch, const std::string& program, const std::vector<std::string>& environment)
{
    std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return {};
    const bool shown = watch.waitForWindowOf(child, std::chrono::seconds(30));
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = Measure::processCpu(child);
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    return shown ? Measure::Sample{wall, cpu} : Measure::Sample{};
}

// The executable measured: the one built beside the benchmark, or another build named by
// TAVELIN_BENCH_EXECUTABLE (for a figure before a change).
std::string tavelin()
{
    const QByteArray other = qgetenv("TAVELIN_BENCH_EXECUTABLE");
    return other.isEmpty() ? std::string(TAVELIN_EXECUTABLE) : other.toStdString();
}

void compareStart(benchmark::State& state, double goal, const std::string& reference, const std::function<Measure::Sample(MapWatch&)>& other)
{
    MapWatch watch;
    if (!watch.ok()) {
        state.SkipWithError("n/a: no X server");
        return;
    }
    const PapersHome full(Measure::scaled(10000, 1000));
    SideBySide("ours", reference, goal).run(state, [&] { return startUntilShown(watch, tavelin(), full.environment()); },
                                            [&] { return other(watch); });
}

void startupBigFolder(benchmark::State& state)
{
    const PapersHome empty(0);
    compareStart(state, 1.1, "empty", [&](MapWatch& watch) { return startUntilShown(watch, tavelin(), empty.environment()); });
}
BENCHMARK(startupBigFolder)->UseManualTime()->Iterations(Measure::scaled(10, 1))->Unit(benchmark::kMillisecond);

void startupAgainstBareWindow(benchmark::State& state)
{
    const PapersHome empty(0);
    compareStart(state, 1.3, "bare", [&](MapWatch& watch) { return startUntilShown(watch, TAVELIN_BARE_WINDOW, empty.environment()); });
}
BENCHMARK(startupAgainstBareWindow)->UseManualTime()->Iterations(Measure::scaled(10, 1))->Unit(benchmark::kMillisecond);

} // namespace
