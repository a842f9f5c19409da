// The real program on an X server that goes away under a running game: it leaves as at a
// logout, without a fault, and the game comes back from its autosave.
#include "library/core/clFormat.h"
#include "library/core/clTypes.h"
#include "shell/clSettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Both paths are joined at compile time from the build's directory; the test looks for both files
// before it uses either.
const char* const kProgram = TILVORA_BIN_DIR "/tilvora";
const char* const kDump = TILVORA_BIN_DIR "/../tools-bin/tilvora_dump";

// An X server of its own, on the first free display; gone with the object.
class XServer {
public:
    // Starts the server as a child process and blocks until it has reported its display number
    // through a pipe. A failure leaves the display name empty, which the test checks before going
    // on.
    XServer()
    {
        int pipe[2];
        if (::pipe(pipe) != 0)
            return;
        fPid = ::fork();
        // If the exec fails, the child leaves through _exit, so it neither runs the exit handlers
        // it inherited from the test nor flushes copied output buffers.
        if (fPid == 0) {
            ::close(pipe[0]);
            // The write end stays open across the exec; the server picks a free display itself and
            // writes its number there.
            const std::string fd = std::to_string(pipe[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x900x24", "-nolisten", "tcp",
                static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipe[1]);
        char number[16] = {};
        ssize_t got = 0;
        // Reads byte by byte up to the newline, leaving room for a final zero. The parent has
        // closed its own write end, so a server that dies early ends the loop instead of blocking
        // it. "99" and a newline give got = 2 and the display ":99".
        for (ssize_t n; got < ssize_t(sizeof number - 1) && (n = ::read(pipe[0], number + got, 1)) > 0;) {
            if (number[got] == '\n')
                break;
            got += n;
        }
        ::close(pipe[0]);
        if (got > 0) {
            fDisplay.assign(1, ':');
            fDisplay.append(number, std::size_t(got));
        }
    }
    ~XServer() { End(); }
    const std::string& Display() const { return fDisplay; }
    // Returns only once the server process is gone, so the caller knows the display is lost from
    // here on.
    void End()
    {
        // Also keeps -1 from reaching kill, where it would signal every process the user may
        // signal. The reset below makes the destructor's second call do nothing.
        if (fPid <= 0)
            return;
        ::kill(fPid, SIGTERM);
        ::waitpid(fPid, nullptr, 0);
        fPid = -1;
    }

private:
    pid_t fPid = -1;
    std::string fDisplay;
};

// One connection of the test's own to the program's display.
class Display {
public:
    // xcb_connect returns an object even when it fails, so the destructor can disconnect without a
    // check; the error has to be asked for separately.
    explicit Display(const std::string& name)
        : fConnection(xcb_connect(name.c_str(), nullptr))
    {
    }
    ~Display() { xcb_disconnect(fConnection); }
    // A copy would disconnect the same connection twice.
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // The shown top-level windows and their names.
    std::vector<std::pair<xcb_window_t, std::string>> ShownWindows() const
    {
        std::vector<std::pair<xcb_window_t, std::string>> shown;
        // A failed connection has no setup data, and Root() reads it, so this test must come
        // first.
        if (xcb_connection_has_error(fConnection))
            return shown;
        const auto tree = Reply(xcb_query_tree_reply(fConnection, xcb_query_tree(fConnection, Root()), nullptr));
        const xcb_window_t* children = tree ? xcb_query_tree_children(tree.get()) : nullptr;
        // The children array lies inside the tree reply, which must outlive the loop.
        for (int i = 0; tree && i < xcb_query_tree_children_length(tree.get()); ++i) {
            const auto attributes = Reply(xcb_get_window_attributes_reply(
                fConnection, xcb_get_window_attributes(fConnection, children[i]), nullptr));
            // The length counts units of four bytes, so up to 1024 bytes of the name are read.
            const auto title = Reply(xcb_get_property_reply(fConnection,
                xcb_get_property(fConnection, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                nullptr));
            // A window may vanish between the requests; its replies are then null and it is
            // skipped. The name has no final zero, so its length is passed along.
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && title)
                shown.emplace_back(children[i],
                    std::string(static_cast<const char*>(xcb_get_property_value(title.get())),
                        std::size_t(xcb_get_property_value_length(title.get()))));
        }
        return shown;
    }
    // The first shown window whose name begins with the text; 0 for none.
    xcb_window_t Find(const std::string& name) const
    {
        for (const auto& [window, title] : ShownWindows()) {
            if (title.rfind(name, 0) == 0)
                return window;
        }
        return 0;
    }
    std::string Names() const
    {
        std::string names;
        for (const auto& [window, title] : ShownWindows())
            names += "\"" + title + "\" ";
        return names;
    }
    // Return pressed and let go in the window, as a player's keyboard sends it.
    void PressReturn(xcb_window_t window) const
    {
        const xcb_setup_t* setup = xcb_get_setup(fConnection);
        // The count includes both ends: keycodes 8 to 255 make 248, which still fits a u8.
        const auto map = Reply(xcb_get_keyboard_mapping_reply(fConnection,
            xcb_get_keyboard_mapping(fConnection, setup->min_keycode, u8(setup->max_keycode - setup->min_keycode + 1)),
            nullptr));
        if (!map)
            return;
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(map.get());
        const int perCode = map->keysyms_per_keycode;
        const int count = xcb_get_keyboard_mapping_keysyms_length(map.get());
        for (int i = 0; i < count; ++i) {
            if (symbols[i] != 0xff0d) // Return
                continue;
            for (const u8 type : { u8(XCB_KEY_PRESS), u8(XCB_KEY_RELEASE) }) {
                xcb_key_press_event_t key {};
                key.response_type = type;
                // The symbols are one flat list with perCode entries for each keycode. With 7 per
                // code and a lowest code of 8, index 196 gives 8 + 28 = 36.
                key.detail = xcb_keycode_t(setup->min_keycode + i / perCode);
                key.root = Root();
                key.event = window;
                key.same_screen = 1;
                xcb_send_event(fConnection, 0, window, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE,
                    reinterpret_cast<const char*>(&key));
            }
            // The events are only queued until this flush. Returning here sends one press even if
            // several keycodes carry Return.
            xcb_flush(fConnection);
            return;
        }
    }

private:
    // xcb allocates replies with malloc, so they go back through free; a null reply becomes an
    // empty pointer.
    template <typename T> static std::unique_ptr<T, decltype(&std::free)> Reply(T* reply) { return { reply, &std::free }; }
    xcb_window_t Root() const { return xcb_setup_roots_iterator(xcb_get_setup(fConnection)).data->root; }

    xcb_connection_t* fConnection;
};

// The dump tool's output for a saved game, used to compare two files; empty when the tool reports
// failure.
QByteArray Replay(const QString& file)
{
    QProcess dump;
    dump.start(QString::fromUtf8(kDump), { QStringLiteral("--replay"), file });
    dump.waitForFinished(60000);
    return dump.exitCode() == 0 ? dump.readAllStandardOutput() : QByteArray();
}

TEST(DisplayLoss, AGameInProgressIsAutosavedAndTheProgramEndsCleanly)
{
    if (::access(kProgram, X_OK) != 0 || ::access(kDump, X_OK) != 0)
        GTEST_SKIP() << "the program is not built";
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "no Xvfb";
    // The test's own private home is the program's: a player who skips the Help Center.
    gSettings.SetNameAsker([](char* name, u32 length) {
        FormatString(name, length, "%s", "Ann");
        return true;
    });
    ASSERT_TRUE(gSettings.Load());
    gSettings.SetNameAsker(nullptr);
    gSettings.help = false;
    // The program is a separate process, so it sees these settings only once they are on disk.
    gSettings.Save();
    const QString game = QDir(qEnvironmentVariable("HOME")).filePath(QStringLiteral("game.vozk"));
    QProcess make;
    make.start(QString::fromUtf8(kDump), { "--game", "Standard", "--deal", "7", "--winnable", "--save", game, "--leave", "30" });
    ASSERT_TRUE(make.waitForFinished(60000) && make.exitCode() == 0);
    const QByteArray played = Replay(game);
    // Two failed replays would compare equal at the end, so the first must have content.
    ASSERT_FALSE(played.isEmpty());

    // Declared before the program and the connection, so it is destroyed after both, also when an
    // assertion leaves early.
    XServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    QProcess program;
    // Starts from the test's own environment, so the program finds the same home and data folders.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromStdString(server.Display()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    program.setProcessEnvironment(environment);
    // Error output is merged in, so the search for sanitizer reports below covers it.
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QString::fromUtf8(kProgram), { game });
    ASSERT_TRUE(program.waitForStarted());
    const Display display(server.Display());
    // Each step waits for a window: the Help Center, answered with Return, then the game.
    const auto waitFor = [&](const std::string& name) {
        QElapsedTimer waited;
        waited.start();
        // Gives up as soon as the program ends, not only after the minute.
        while (!display.Find(name) && waited.elapsed() < 60000 && program.state() == QProcess::Running)
            QThread::msleep(200);
        return display.Find(name);
    };
    const xcb_window_t center = waitFor("Help Center");
    ASSERT_NE(center, 0u) << display.Names() << program.readAll().toStdString();
    // With no window manager a key sent before the Help Center has the keyboard is lost: it is
    // sent again while the Help Center still stands and the game has not come.
    const auto gameAfterReturn = [&] {
        QElapsedTimer waited;
        waited.start();
        xcb_window_t shown = 0;
        while (!(shown = display.Find("Tilvora: Standard")) && waited.elapsed() < 60000
            && program.state() == QProcess::Running) {
            // The window id was found earlier and is used only while a Help Center is still shown.
            if (display.Find("Help Center"))
                display.PressReturn(center);
            QThread::msleep(2000);
        }
        return shown;
    };
    ASSERT_NE(gameAfterReturn(), 0u) << display.Names() << program.readAll().toStdString();
    // The clock runs and draws while the server goes.
    QThread::msleep(1500);
    server.End();
    ASSERT_TRUE(program.waitForFinished(30000));
    const std::string output = program.readAll().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output;
    // Losing the display should end in an ordinary exit with code 1, not in death by a signal.
    EXPECT_EQ(program.exitCode(), 1) << output;
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;

    const QString autosave = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("Tilvora/Ann/Standard.vozk"));
    ASSERT_TRUE(QFile::exists(autosave)) << output;
    // No move was made in the program, so the autosave must replay exactly as the file it opened.
    EXPECT_EQ(Replay(autosave), played);
}

} // namespace
