// Windows that show everything whole: no control cut by or pressed against the window's edge,
// a title the window manager can show in full, no list that must be scrolled sideways, room on
// a small screen, the main list's columns uncut.

#include "ui/activation/QtPathChecks.h"
#include "ui/activation/TTimerInterval.h"
#include "ui/activation/TTypewordOptions.h"
#include "ui/common/Fonts.h"
#include "ui/editing/CommandForm.h"
#include "ui/editing/TAddNewHotKey.h"
#include "ui/editing/TDoScripting.h"
#include "ui/editing/TModHotKeys.h"
#include "ui/mainwin/MacroListModel.h"
#include "ui/mainwin/MacroListView.h"
#include "ui/mainwin/MainWin.h"
#include "ui/mainwin/MainWinTestSupport.h"
#include "ui/mainwin/NetworkForm.h"
#include "ui/mainwin/OutputForm.h"

#include "engine/core/SharedBlock.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>

using namespace kv;
using namespace kv::test;
using namespace kv::ui;

namespace {

// A window manager's title bar holds the icon and three buttons beside the title, in bold,
// and some room around it.
int TitleNeeds(const QWidget& window) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int button = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return QFontMetrics(bold).horizontalAdvance(window.windowTitle()) + 5 * std::max(button, 24);
}

// Controls keep at least this much room from the window's edge.
constexpr int kEdge = 4;
// A window can be made small enough for a screen 768 pixels high at 125 %, with its title bar,
// and opens no taller than its own screen.
constexpr int kScreenHeight = 768 * 100 / 125 - 32;

void ExpectFits(QWidget& window) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const std::string title = window.windowTitle().toStdString();
    EXPECT_GE(window.width(), TitleNeeds(window)) << title;
    EXPECT_LE(window.minimumSizeHint().height(), kScreenHeight) << title;
    EXPECT_LE(window.frameGeometry().height(), window.screen()->availableGeometry().height())
        << title;
    const QRect inside = window.rect().marginsRemoved({kEdge, kEdge, kEdge, kEdge});
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        if (!child->isVisibleTo(&window) || !child->parentWidget()->isVisibleTo(&window))
            continue;
        const QRect at(child->mapTo(&window, QPoint(0, 0)), child->size());
        const bool edge = child->parentWidget() == &window && !qobject_cast<const QMenuBar*>(child);
        const QRect room = edge ? inside : window.rect();
        EXPECT_TRUE(room.contains(at)) << title << ": " << child->metaObject()->className() << " "
                                       << child->objectName().toStdString() << " at " << at.x()
                                       << "," << at.y() << " " << at.width() << "x" << at.height()
                                       << " in " << window.width() << "x" << window.height();
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(child)) {
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible())
                << title << ": " << child->objectName().toStdString() << " scrolls sideways";
        }
    }
}

struct Parts {
    Settings settings;
    fake::RecordingPrompts prompts;
    OwnedSharedBlock block;
    MacroRecord rec;
};

struct WindowCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>(Parts&)> open;
};

const WindowCase kWindows[] = {
    {"TypewordOptions",
     [](Parts& p) { return std::make_unique<TTypewordOptions>(p.settings, p.prompts, [] {}); }},
    {"AddMacro",
     [](Parts& p) {
         const AddMacroParts parts{p.block,
                                   p.prompts,
                                   [] { return DateTime{2026, 12, 10, 9, 30, 0, 0}; },
                                   [](const EditorState&, MacroRecord&) { return false; },
                                   [](const EditorState&, MacroRecord&) { return false; },
                                   [](const EditorState&, MacroRecord&) { return false; },
                                   [](MacroRecord&) { return false; },
                                   [](bool) {}};
         return std::make_unique<TAddNewHotKey>(parts, p.rec);
     }},
    {"OutputMacros",
     [](Parts& p) {
         return std::make_unique<TDoOutput>(OutputParts{p.prompts, {}, {}});
     }},
    {"NetworkConsiderations", [](Parts& p) { return std::make_unique<NetworkForm>(p.settings); }},
    {"SchedulerFrequency",
     [](Parts& p) { return std::make_unique<TTimerInterval>(p.settings, p.prompts, [] {}); }},
    {"DirectEditor",
     [](Parts& p) {
         const DirectEditorParts parts{{p.prompts, {}, {}, {}, "", {}},
                                       [](DirectCommand) { return std::string(); }};
         return std::make_unique<TModHotKeys>(parts, EditorState{}, &p.rec, "");
     }},
    {"ScriptingEditor",
     [](Parts& p) {
         const ScriptingParts parts{{p.prompts, {}, {}, {}, "", {}}, {}, {}, nullptr};
         return std::make_unique<TDoScripting>(parts, EditorState{}, p.rec);
     }},
};

class WindowFitTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowFitTest, EverythingShowsWhole) {
    Parts parts;
    const std::unique_ptr<QDialog> window = GetParam().open(parts);
    ExpectFits(*window);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, WindowFitTest, ::testing::ValuesIn(kWindows),
                         [](const auto& window) { return std::string(window.param.name); });

class CommandFitTest : public ::testing::TestWithParam<DirectCommandEntry> {};

TEST_P(CommandFitTest, EverythingShowsWhole) {
    Parts parts;
    const QtPathChecks paths;
    RunCommandDialog(GetParam().command, {parts.prompts, paths, parts.settings, {}}, nullptr,
                     [](CommandForm& form) { ExpectFits(form); });
}

INSTANTIATE_TEST_SUITE_P(CommandDialogs, CommandFitTest, ::testing::ValuesIn(DirectCommands()),
                         [](const auto& command) {
                             std::string name;
                             for (const char c : std::string(command.param.caption))
                                 if (std::isalpha(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

TEST(MacroListFitTest, TheDefaultNicknameColumnShowsTheSystemMacrosWhole) {
    MacroTables t;
    t.Load({});
    MacroList list;
    list.FillList(t.block, t.settings);
    MacroListModel model{list, t.block, t.settings};
    model.Refill();
    MacroListView view{model, t.settings};
    view.resize(640, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    const QFontMetrics cell(ToQFont(t.settings.gridFont));
    const int nickname = cell.horizontalAdvance(QString::fromLatin1(kSystemMacros[3].nickname));
    EXPECT_GT(view.columnWidth(MacroListModel::kNickname), nickname);
    // Only shown wider: the user's settings keep the default until the user drags the border.
    EXPECT_EQ(t.settings.col2Width, Settings{}.col2Width);
}

TEST(MacroListFitTest, TheMainWindowAtItsDefaultSizeShowsEveryColumnWhole) {
    MacroTables t;
    t.Load({});
    MainWin win({t.settings, t.block, t.file, t.prompts, t.clock, t.dir.File("KVDEF.INI"),
                 t.dir.File("Icons")},
                {});
    win.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&win));
    EXPECT_FALSE(win.View()->horizontalScrollBar()->isVisible());
}

} // namespace
