#include "platform/wayland/SwayIpc.h"
#include "platform/qt/QtEventPump.h"
#include "wayland/support/SwaySession.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kv::wayland {
namespace {

using namespace std::chrono_literals;

TEST(SwayIpc, SaysWhyWhenNoSwayAnswers) {
    SwayIpc ipc;
    std::string error;
    EXPECT_FALSE(ipc.Connect("/nonexistent/sway-ipc.sock", &error));
    EXPECT_NE(error.find("/nonexistent/sway-ipc.sock"), std::string::npos) << error;

    const std::string sway = std::getenv("SWAYSOCK") ? std::getenv("SWAYSOCK") : "";
    const std::string i3 = std::getenv("I3SOCK") ? std::getenv("I3SOCK") : "";
    ::unsetenv("SWAYSOCK");
    ::unsetenv("I3SOCK");
    EXPECT_FALSE(ipc.Connect("", &error));
    EXPECT_NE(error.find("SWAYSOCK"), std::string::npos) << error;
    EXPECT_FALSE(ipc.Request(SwayRequest::GetTree, {}).has_value());
    if (!sway.empty())
        ::setenv("SWAYSOCK", sway.c_str(), 1);
    if (!i3.empty())
        ::setenv("I3SOCK", i3.c_str(), 1);
}

TEST(SwayIpc, SwayDyingIsHeardAndEndsRequestsAtOnce) {
    test::SwaySession session;
    ASSERT_TRUE(session.Ok()) << session.Error();
    SwayIpc ipc;
    std::string error;
    ASSERT_TRUE(ipc.Connect(session.SwaySock(), &error)) << error;
    auto version = ipc.Request(SwayRequest::GetVersion, {});
    ASSERT_TRUE(version);
    EXPECT_EQ(version->object().value("major").toInt(), 1);
    auto results = ipc.Command("nop first; nop second");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[1].success);

    bool lost = false;
    ipc.AddListener([&](SwayEvent kind, const QJsonObject& event) {
        lost = lost || (kind == SwayEvent::Shutdown && event.value("change") == "lost");
    });
    session.Kill();
    qt::QtEventPump pump;
    EXPECT_TRUE(test::PumpUntil(pump, [&] { return lost; }));
    EXPECT_FALSE(ipc.Connected());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ipc.Request(SwayRequest::GetTree, {}, &error).has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
}

} // namespace
} // namespace kv::wayland
