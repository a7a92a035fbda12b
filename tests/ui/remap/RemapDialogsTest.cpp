// The key remapper's two dialogs, driven through their grids and buttons, and the main
// window's Remap command around them.

#include "ui/remap/TDoSwapSpecial.h"
#include "ui/remap/TDoVuraZazu.h"

#include "../mainwin/MainWinTestSupport.h"
#include "engine/remap/KeyRemapper.h"
#include "ui/mainwin/MainWin.h"
#include "ui/player/ModalStep.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "ui/support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace kv;
using namespace kv::ui;
using test::MacroTables;
using test::WhenShown;

namespace {

// The press of a double click makes the cell current, then the grid reports it.
void DoubleClick(QTableWidget* grid, int row, int column) {
    grid->setCurrentCell(row, column);
    emit grid->cellDoubleClicked(row, column);
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Defaults() {
    const RemapTable t = DefaultRemapTable();
    return std::string(t.begin(), t.end());
}

TEST(TDoSwapSpecial, GridHoldsCharacters32To255AndChoosesByOkOrDoubleClick) {
    struct Case {
        std::uint8_t current;
        int row, column; // preselected
    };
    for (const Case& c : {Case{'b', 2, 10}, Case{0, 0, 0}, Case{9, 0, 0}, Case{255, 7, 27}}) {
        TDoSwapSpecial d(c.current);
        EXPECT_EQ(d.windowTitle(), "Select Character");
        EXPECT_EQ(d.Grid()->rowCount(), 8);
        EXPECT_EQ(d.Grid()->columnCount(), 28);
        EXPECT_EQ(d.Grid()->currentRow(), c.row) << int(c.current);
        EXPECT_EQ(d.Grid()->currentColumn(), c.column) << int(c.current);
    }
    TDoSwapSpecial d('A');
    const std::vector<std::tuple<int, int, QString>> cells = {
        {0, 0, " "},
        {0, 1, "!"},
        {2, 5, "]"},
        {7, 27, QStringLiteral("\u00FF")},
        {3, 12, QStringLiteral("\u20AC")}}; // 128: the euro sign in Windows-1252
    for (const auto& [row, column, text] : cells)
        EXPECT_EQ(d.Grid()->item(row, column)->text(), text) << row << "," << column;
    EXPECT_EQ(d.OkButton()->text(), "&Ok");
    EXPECT_EQ(d.CancelButton()->text(), "&Cancel");

    // Ok takes the current cell.
    d.Grid()->setCurrentCell(1, 0); // 60: "<"
    d.OkButton()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Chosen(), '<');

    TDoSwapSpecial clicked('A');
    clicked.show();
    DoubleClick(clicked.Grid(), 7, 5); // 233: é
    EXPECT_EQ(clicked.result(), QDialog::Accepted);
    EXPECT_EQ(clicked.Chosen(), 233);

    TDoSwapSpecial cancelled('A');
    cancelled.Grid()->setCurrentCell(3, 3);
    cancelled.CancelButton()->click();
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    EXPECT_FALSE(cancelled.Chosen());
}

struct CountingLock : MacroFileLock {
    bool FileInUse() override {
        ++asked;
        return inUse;
    }
    void ReleaseSyncFile(bool changed) override { released.push_back(changed); }
    bool inUse = false;
    int asked = 0;
    std::vector<bool> released;
};

class RemapWindow : public ::testing::Test {
protected:
    void SetUp() override {
        t.Load({});
        remapper.GetSwapFile(t.settings.currentFile);
        ui::MainWinParts parts{t.settings,         t.block, t.file,
                               t.prompts,          t.clock, t.dir.File("KVDEF.INI"),
                               t.dir.File("Icons")};
        parts.lock = &lock;
        parts.remapper = &remapper;
        win = std::make_unique<MainWin>(parts, ui::MainWinCallbacks{});
    }
    std::string SwapFile() const { return t.dir.File("WORK.KVS"); }

    MacroTables t;
    OwnedSwapBlock swap;
    KeyRemapper remapper{swap, nullptr};
    CountingLock lock;
    std::unique_ptr<MainWin> win;
};

TEST_F(RemapWindow, ChosenCharactersAreLiveAtOnceAndSavedWhenTheDialogCloses) {
    ASSERT_EQ(FileText(SwapFile()), Defaults()) << "the macro file got its remap file";
    bool sawLive = false;
    WhenShown<TDoVuraZazu>([this, &sawLive](TDoVuraZazu* d) {
        EXPECT_EQ(d->windowTitle(), "Keyboard Remapper");
        QTableWidget* upper = d->Grid(0);
        EXPECT_EQ(upper->objectName(), "UpperGrid");
        EXPECT_EQ(d->Grid(3)->objectName(), "PunctGrid");
        EXPECT_EQ(upper->rowCount(), 26);
        EXPECT_EQ(d->Grid(1)->rowCount(), 26);
        EXPECT_EQ(d->Grid(2)->rowCount(), 10);
        EXPECT_EQ(d->Grid(3)->rowCount(), 31);
        EXPECT_EQ(d->Grid(3)->item(30, 0)->text(), "~");
        EXPECT_EQ(d->Grid(3)->item(29, 0)->text(), "}");

        // A becomes b: the block changes before the dialog closes, the file after.
        WhenShown<TDoSwapSpecial>([](TDoSwapSpecial* s) {
            EXPECT_EQ(s->Grid()->currentRow(), 1); // "A" preselected: 65 - 32 = 33
            EXPECT_EQ(s->Grid()->currentColumn(), 5);
            s->Grid()->setCurrentCell(2, 10); // b
            s->OkButton()->click();
        });
        DoubleClick(upper, 0, 1);
        EXPECT_EQ(swap.TableByte(0), 'b');
        EXPECT_EQ(upper->item(0, 1)->text(), "b");
        EXPECT_TRUE(upper->item(0, 1)->font().bold());
        EXPECT_EQ(FileText(SwapFile()), Defaults());
        sawLive = true;

        // The key column cannot be changed; é for B; Cancel on C changes nothing.
        DoubleClick(upper, 2, 0);
        WhenShown<TDoSwapSpecial>([](TDoSwapSpecial* s) {
            s->Grid()->setCurrentCell(7, 5);
            s->OkButton()->click();
        });
        DoubleClick(upper, 1, 1);
        EXPECT_EQ(upper->item(1, 1)->text(), QStringLiteral("\u00E9"));
        WhenShown<TDoSwapSpecial>([](TDoSwapSpecial* s) {
            s->Grid()->setCurrentCell(0, 1);
            s->CancelButton()->click();
        });
        DoubleClick(upper, 2, 1);
        EXPECT_EQ(swap.TableByte(2), 'C');
        EXPECT_TRUE(d->Changed());
        d->OkButton()->click();
    });
    win->Action("MenuRemap")->trigger();
    EXPECT_TRUE(sawLive);
    std::string expected = Defaults();
    expected[0] = 'b';
    expected[1] = '\xE9';
    EXPECT_EQ(FileText(SwapFile()), expected);
    EXPECT_EQ(lock.released, std::vector<bool>{true}) << "other copies load the new table";

    // Opened and closed without a change: the file is not written, the lock freed unchanged.
    std::filesystem::remove(SwapFile());
    WhenShown<TDoVuraZazu>([](TDoVuraZazu* d) {
        EXPECT_FALSE(d->Changed());
        d->OkButton()->click();
    });
    win->Action("MenuRemap")->trigger();
    EXPECT_FALSE(std::filesystem::exists(SwapFile()));
    EXPECT_EQ(lock.released, (std::vector<bool>{true, false}));
}

TEST_F(RemapWindow, ALockedSharedFileShowsNoRemapper) {
    lock.inUse = true;
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            shown = true;
            w->close();
        }
    });
    win->Action("MenuRemap")->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(shown);
    EXPECT_EQ(lock.asked, 1);
    EXPECT_TRUE(lock.released.empty());
}

TEST_F(RemapWindow, EachMacroFileBringsItsOwnTable) {
    swap.SetTableByte(0, 'z');
    ASSERT_TRUE(remapper.SaveVuraZazu(SwapFile()));

    // A new file gets the default table beside it, and it is the live one.
    const std::string other = t.dir.File("OTHER.KVN");
    ASSERT_TRUE(win->DoNew(other));
    EXPECT_EQ(FileText(t.dir.File("OTHER.KVS")), Defaults());
    EXPECT_EQ(swap.TableByte(0), 'A');

    // Back to the first: its table comes back.
    ASSERT_TRUE(win->DoOpen(t.dir.File("WORK.KVN")));
    EXPECT_EQ(swap.TableByte(0), 'z');

    // Another program changed the table of the shared file: a reload takes it.
    std::string changed = Defaults();
    changed[5] = '\0';
    std::ofstream(SwapFile(), std::ios::binary) << changed;
    win->ReloadMacroFile();
    EXPECT_EQ(swap.TableByte(5), 0);
    EXPECT_EQ(swap.TableByte(0), 'A');
}

TEST(TDoVuraZazu, BrowseModeIgnoresDoubleClicksAndNoneIsDrawnPlain) {
    test::TempDir dir;
    OwnedSwapBlock swap;
    KeyRemapper remapper(swap, nullptr);
    remapper.GetSwapFile(dir.File("B.KVN"));
    swap.SetTableByte(*RemapIndex('~'), 0);
    int asked = 0;
    auto chooser = [&asked](std::uint8_t, QPoint) -> std::optional<std::uint8_t> {
        ++asked;
        return 'x';
    };
    {
        TDoVuraZazu d(remapper, true, nullptr, chooser);
        QTableWidgetItem* none = d.Grid(3)->item(30, 1);
        EXPECT_EQ(none->text(), "none");
        EXPECT_FALSE(none->font().bold());
        EXPECT_EQ(none->background().color(), QColor(Qt::white));
        EXPECT_EQ(d.Grid(3)->item(30, 0)->background().color(), QColor(Qt::lightGray));
        EXPECT_TRUE(d.Grid(3)->item(30, 0)->font().bold());
        d.GridDblClick(0, 0, 1);
        d.GridDblClick(3, 30, 1);
        EXPECT_EQ(asked, 0);
        EXPECT_FALSE(d.Changed());
        std::filesystem::remove(dir.File("B.KVS"));
        d.reject();
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("B.KVS"))) << "nothing changed, nothing written";

    // Outside browse mode the same double click changes the key; closing any way saves.
    TDoVuraZazu d(remapper, false, nullptr, chooser);
    d.GridDblClick(3, 30, 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(swap.TableByte(92), 'x');
    d.reject();
    EXPECT_EQ(FileText(dir.File("B.KVS")).substr(92), "x");
}

} // namespace

namespace {

struct AppliedTables : KeyRemap {
    bool Apply(const RemapTable&) override {
        ++applied;
        return true;
    }
    void Restore() override {}
    int applied = 0;
};

// Where the desktop lets no program remap keys (Wayland) the window says that its table is
// not applied; where it does, there is nothing to say and a change reaches the keyboard.
TEST(TDoVuraZazu, SaysSoWhereTheTableCannotBeApplied) {
    test::TempDir dir;
    for (const bool live : {false, true}) {
        OwnedSwapBlock swap;
        KeyRemapper remapper(swap, nullptr);
        AppliedTables keyboard;
        if (live)
            remapper.SetLive(&keyboard);
        remapper.GetSwapFile(dir.File("W.KVN"));
        TDoVuraZazu d(remapper, false, nullptr,
                      [](std::uint8_t, QPoint) -> std::optional<std::uint8_t> { return 'q'; });
        d.show();
        const auto* notice = d.findChild<QLabel*>(QStringLiteral("NotApplied"));
        EXPECT_EQ(notice != nullptr && notice->isVisible(), !live) << live;
        if (notice) {
            EXPECT_TRUE(notice->text().contains(QStringLiteral("not applied"))) << live;
        }
        d.GridDblClick(0, 0, 1);
        EXPECT_EQ(keyboard.applied > 0, live) << live;
        d.reject();
    }
}

} // namespace
