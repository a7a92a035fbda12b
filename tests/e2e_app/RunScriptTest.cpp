// scripts/run on a machine without a display (the virtual display it starts, with the
// programs of this build), and keyvane-shot, which it takes the screenshot with.

#include "e2e/support/Session.h"
#include "support/TempDir.h"

#include <QImage>
#include <QRect>
#include <QSet>

#include <xcb/xcb.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>

namespace kv::e2e {
namespace {

using ::testing::HasSubstr;

struct Ran {
    int status = -1;
    std::string output; // standard output and standard error
};

Ran Shell(const std::string& command) {
    Ran r;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return r;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p))
        r.output.append(buffer, n);
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

int Colours(const QImage& image, const QRect& area) {
    QSet<QRgb> seen;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            seen.insert(image.pixel(x, y));
    return static_cast<int>(seen.size());
}

// The screen rectangle of the client window whose title starts with `title`.
QRect WindowOnScreen(const std::string& display, const std::string& title) {
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto atom = [c](const char* name) {
        auto* r = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : XCB_NONE;
        std::free(r);
        return a;
    };
    const auto property = [c](xcb_window_t w, xcb_atom_t a, xcb_atom_t type) {
        std::string value;
        if (auto* r =
                xcb_get_property_reply(c, xcb_get_property(c, 0, w, a, type, 0, 4096), nullptr)) {
            value.assign(static_cast<const char*>(xcb_get_property_value(r)),
                         static_cast<std::size_t>(xcb_get_property_value_length(r)));
            std::free(r);
        }
        return value;
    };
    QRect found;
    const std::string list = property(root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    for (std::size_t i = 0; i + 4 <= list.size(); i += 4) {
        xcb_window_t w;
        std::memcpy(&w, list.data() + i, 4);
        if (property(w, atom("_NET_WM_NAME"), atom("UTF8_STRING")).rfind(title, 0) != 0)
            continue;
        auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
        auto* t = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0),
                                                  nullptr);
        if (g && t)
            found = QRect(t->dst_x, t->dst_y, g->width, g->height);
        std::free(g);
        std::free(t);
    }
    xcb_disconnect(c);
    return found;
}

TEST(RunScript, APictureOfADisplayNobodyDrewOnIsAFailure) {
    XSession x(false);
    ASSERT_TRUE(x.Ok()) << x.Error();
    test::TempDir dir;
    const Ran screen = Shell(std::string(KEYVANE_SHOT_PATH) + " " + dir.File("blank.png"));
    EXPECT_EQ(screen.status, 1);
    EXPECT_THAT(screen.output, HasSubstr("is all one colour (#000000): nothing was drawn"));
    EXPECT_TRUE(std::filesystem::exists(dir.File("blank.png"))); // kept, to be looked at

    const Ran window = Shell(std::string(KEYVANE_SHOT_PATH) + " --wait 1 " +
                             dir.File("window.png") + " 'Keyvane ('");
    EXPECT_EQ(window.status, 1);
    EXPECT_THAT(window.output, HasSubstr("no window titled \"Keyvane (...\" is shown"));
}

// What a person sees on a fresh machine: the main window, drawn and decorated by the window
// manager, not a black screen.
TEST(RunScript, WithoutADisplayTheScreenshotShowsTheDrawnMainWindow) {
    test::TempDir dir;
    // The programs of this build; the script's state and screenshot stay in the folder.
    std::filesystem::create_directories(dir.File("build"));
    std::filesystem::create_directory_symlink(KEYVANE_BUILD_SRC, dir.File("build/src"));
    const std::string env = "cd '" KEYVANE_SOURCE_DIR "' && env -u DISPLAY KEYVANE_HOME='" +
                            dir.File("home") + "' KEYVANE_BUILD_DIR='" + dir.File("build") +
                            "' KEYVANE_NO_SETUP=1 scripts/run";
    const Ran run = Shell(env);
    struct Stop {
        std::string command;
        ~Stop() { Shell(command); }
    } stop{env + " stop"};
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string shot = dir.File("build/keyvane-screenshot.png");
    EXPECT_THAT(run.output, HasSubstr("A screenshot of it: " + shot));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.output, m, std::regex("DISPLAY=(:[0-9]+)"))) << run.output;

    const QImage image(QString::fromStdString(shot));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1024, 768));
    const QRect window = WindowOnScreen(m[1].str(), "Keyvane (");
    ASSERT_TRUE(window.isValid());
    // The menus, the list and the buttons in many shades; the frame's title above them.
    EXPECT_GT(Colours(image, window), 20);
    EXPECT_GT(Colours(image, QRect(window.left(), window.top() - 16, window.width(), 14)), 2);

    // The virtual display outlives its clients unchanged: a display that reset whenever its
    // last client left would drop a window manager still connecting at that moment.
    for (const char* program : {"keyvane", "openbox"})
        Shell("p=$(cat '" + dir.File("build/run/") + program +
              ".pid') && kill $p && for i in $(seq 50); do kill -0 $p || break; sleep 0.1; done");
    const std::string xprop = "DISPLAY=" + m[1].str() + " xprop -root ";
    ASSERT_EQ(Shell(xprop + "-f KEYVANE_MARK 8s -set KEYVANE_MARK kept").status, 0);
    EXPECT_THAT(Shell(xprop + "KEYVANE_MARK").output, HasSubstr("\"kept\""));
}

} // namespace
} // namespace kv::e2e
