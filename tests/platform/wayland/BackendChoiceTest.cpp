// Which back end a session gets: the user's choice, then the session, and X11 through XWayland
// where the Wayland compositor cannot be typed on.

#include "app/backend/Backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace kv {
namespace {

TEST(BackendChoice, FollowsTheChoiceThenTheSession) {
    struct Row {
        const char* name;
        std::map<std::string, std::string> env;
        std::string choice;
        bool waylandUsable;
        std::optional<BackendKind> kind;
        bool note;
    };
    const std::map<std::string, std::string> sway = {{"WAYLAND_DISPLAY", "wayland-1"},
                                                     {"DISPLAY", ":0"}};
    const Row rows[] = {
        {"an X session", {{"DISPLAY", ":0"}}, "", true, BackendKind::X11, false},
        {"a Wayland session", sway, "", true, BackendKind::Wayland, false},
        {"the option wins", sway, "x11", true, BackendKind::X11, false},
        {"then the variable",
         {{"WAYLAND_DISPLAY", "w"}, {"KEYVANE_BACKEND", "x11"}},
         "",
         true,
         BackendKind::X11,
         false},
        {"a compositor without the protocols, XWayland there", sway, "", false, BackendKind::X11,
         true},
        {"a compositor without the protocols, no XWayland",
         {{"WAYLAND_DISPLAY", "w"}},
         "",
         false,
         BackendKind::Wayland,
         false},
        {"asked for Wayland, not usable: its own reason later", sway, "wayland", false,
         BackendKind::Wayland, false},
        {"the session type alone",
         {{"XDG_SESSION_TYPE", "wayland"}},
         "",
         true,
         BackendKind::Wayland,
         false},
        {"an unknown name", {}, "mir", true, std::nullopt, false},
    };
    for (const Row& r : rows) {
        auto env = [&](const char* name) -> const char* {
            auto it = r.env.find(name);
            return it == r.env.end() ? nullptr : it->second.c_str();
        };
        auto usable = [&](std::string* why) {
            *why = "The Wayland compositor offers no virtual keyboard.";
            return r.waylandUsable;
        };
        std::string error;
        auto noGnome = [](std::string*) { return false; };
        const auto choice = ChooseBackend(r.choice, env, usable, noGnome, &error);
        ASSERT_EQ(choice.has_value(), r.kind.has_value()) << r.name;
        if (!choice) {
            EXPECT_EQ(error, "unknown back end \"mir\" (x11, wayland or gnome)");
            continue;
        }
        EXPECT_EQ(choice->kind, *r.kind) << r.name;
        EXPECT_EQ(!choice->note.empty(), r.note) << r.name;
    }
}

// GNOME's Wayland gets the GNOME back end where Mutter can be typed on, whatever else the
// desktop list names; without Mutter's service, XWayland with the reason, where there is one.
TEST(BackendChoice, GnomeSessionsGetTheGnomeBackEndWhereMutterServes) {
    struct Row {
        const char* name;
        const char* desktops;
        const char* display;
        bool mutterServes;
        BackendKind kind;
        bool note;
    };
    const Row rows[] = {
        {"GNOME", "GNOME", ":0", true, BackendKind::Gnome, false},
        {"Ubuntu's GNOME", "ubuntu:GNOME", ":0", true, BackendKind::Gnome, false},
        {"GNOME without the service, XWayland there", "GNOME", ":0", false, BackendKind::X11, true},
        {"GNOME without the service, no XWayland", "GNOME", "", false, BackendKind::Gnome, false},
        {"a name that only contains it", "GNOME-Flashback:Unity", ":0", true, BackendKind::Wayland,
         false},
        {"sway", "sway", ":0", true, BackendKind::Wayland, false},
    };
    for (const Row& r : rows) {
        const std::map<std::string, std::string> vars = {{"WAYLAND_DISPLAY", "wayland-0"},
                                                         {"XDG_CURRENT_DESKTOP", r.desktops},
                                                         {"DISPLAY", r.display}};
        auto env = [&](const char* name) -> const char* {
            auto it = vars.find(name);
            return it == vars.end() ? nullptr : it->second.c_str();
        };
        auto wlroots = [](std::string*) { return true; };
        auto mutter = [&](std::string* why) {
            *why = "GNOME's Mutter offers no remote desktop service.";
            return r.mutterServes;
        };
        std::string error;
        const auto choice = ChooseBackend("", env, wlroots, mutter, &error);
        ASSERT_TRUE(choice) << r.name;
        EXPECT_EQ(choice->kind, r.kind) << r.name;
        EXPECT_EQ(!choice->note.empty(), r.note) << r.name << ": " << choice->note;
    }
    std::string error;
    const auto named = ChooseBackend(
        "gnome", [](const char*) -> const char* { return nullptr; },
        [](std::string*) { return true; }, [](std::string*) { return false; }, &error);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->kind, BackendKind::Gnome);
}

// A display that is not there is said so before the toolkit could abort on it.
TEST(BackendChoice, AnUnreachableDisplayIsReportedNotOpened) {
    const char* saved = std::getenv("DISPLAY");
    const std::string before = saved ? saved : "";
    ::setenv("DISPLAY", ":97", 1);
    std::string why;
    EXPECT_FALSE(DisplayReachable(BackendKind::X11, &why));
    EXPECT_EQ(why, "cannot open the X display :97");
    if (saved)
        ::setenv("DISPLAY", before.c_str(), 1);
    else
        ::unsetenv("DISPLAY");
}

} // namespace
} // namespace kv
