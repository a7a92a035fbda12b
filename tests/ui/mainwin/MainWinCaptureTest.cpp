// "Re&capture Macro" from the main window: the window steps aside for the recording, comes
// back at its end, and the list shows the macro as the capture left it.

#include "ui/mainwin/MainWin.h"

#include "engine/capture/Capture.h"
#include "platform/fake/FakeCaptureFiles.h"
#include "ui/mainwin/MacroListModel.h"

#include "MainWinTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include "ui/support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kv;
using namespace kv::test;
using kv::ui::MacroListModel;
using kv::ui::MainWin;

namespace {

class CaptureChoice : public MacroDialogs {
public:
    bool RunCopyOrMove(const CopyOrMoveDialog&, MacroRecord&) override { return false; }
    bool RunSystemKeys(int) override { return false; }
    std::optional<CaptureKeysChoice> RunCaptureKeys(const MacroRecord& rec, bool) override {
        askedFor = rec.nickname;
        return choice;
    }
    void RunCapComplete(MacroRecord&, const std::string&) override {}
    CaptureKeysChoice choice;
    std::string askedFor;
};

TEST(MainWinCapture, ARecaptureStepsAsideAndTheWindowShowsTheMacroAfterIt) {
    MacroTables t;
    t.Load({Macro("Alpha", Code("Ctrl+A")), Macro("Bravo", Code("Ctrl+B"))});
    fake::FakeCaptureFiles files;
    Capture capture{t.block, t.file, files, "/data"};
    CaptureChoice dialogs;
    dialogs.choice.options.time = false;
    dialogs.choice.nickname = "Bravo again";
    dialogs.choice.program = true;
    ui::MainWinParts parts{t.settings,         t.block, t.file,
                           t.prompts,          t.clock, t.dir.File("KVDEF.INI"),
                           t.dir.File("Icons")};
    parts.dialogs = &dialogs;
    parts.capture = &capture;
    parts.topProgram = [] { return std::string("mousepad"); };
    MainWin win(parts, ui::MainWinCallbacks{});
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));

    const int place = 2;
    win.SelectRow(win.List().ReverseSort(place));
    QAction* recapture = win.Action("MenuCaptureKey");
    ASSERT_TRUE(recapture->isEnabled());
    recapture->trigger();
    EXPECT_EQ(dialogs.askedFor, "Bravo");
    ASSERT_TRUE(capture.Running());
    EXPECT_TRUE(win.isMinimized()) << "out of the way of what is recorded";

    std::int64_t ms = 0;
    for (const char c : std::string("new")) {
        CapturedInput key;
        key.kind = CapturedInput::Kind::KeyDown;
        key.vk = static_cast<std::uint8_t>(c - 'a' + 'A');
        key.character = c;
        key.ms = ms++;
        capture.OnInput(key);
        key.kind = CapturedInput::Kind::KeyUp;
        key.ms = ms++;
        capture.OnInput(key);
    }
    win.EndOfCapture();
    EXPECT_FALSE(capture.Running());
    EXPECT_TRUE(win.isVisible());
    EXPECT_FALSE(win.isMinimized());

    const MacroRecord rec = t.OnDisk()[place - 1];
    EXPECT_EQ(rec.text, "new");
    EXPECT_EQ(rec.nickname, "Bravo again");
    EXPECT_EQ(rec.scope, static_cast<unsigned>(Scope::Program));
    EXPECT_EQ(rec.scopeName, "MOUSEPAD");
    const int row = win.List().ReverseSort(place) - 1;
    const auto cell = [&](int column) {
        return win.Model()->data(win.Model()->index(row, column)).toString();
    };
    EXPECT_EQ(cell(MacroListModel::kNickname), QStringLiteral("Bravo again"));
    EXPECT_TRUE(cell(MacroListModel::kScope).contains(QStringLiteral("MOUSEPAD")))
        << cell(MacroListModel::kScope).toStdString();
    EXPECT_EQ(t.prompts.Records().back().text, "Keyvane capture is complete for Ctrl+B.");
}

} // namespace
