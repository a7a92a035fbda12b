// Windows that show everything whole: no control cut by or pressed against the window's edge,
// a title the window manager can show in full, the main list's nicknames uncut.

#include "ui/activation/TTypewordOptions.h"
#include "ui/common/Fonts.h"
#include "ui/editing/TAddNewHotKey.h"
#include "ui/mainwin/MacroListModel.h"
#include "ui/mainwin/MacroListView.h"
#include "ui/mainwin/MainWinTestSupport.h"

#include "engine/core/SharedBlock.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kv;
using namespace kv::test;
using namespace kv::ui;

namespace {

// A window manager's title bar holds the icon and three buttons beside the title.
int TitleNeeds(const QWidget& window) {
    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    const int button = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return title.horizontalAdvance(window.windowTitle()) + 4 * std::max(button, 24);
}

// Controls keep at least this much room from the window's edge.
constexpr int kEdge = 4;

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
};

class WindowFitTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowFitTest, EveryControlLiesInsideTheWindowAndTheTitleFits) {
    Parts parts;
    const std::unique_ptr<QDialog> window = GetParam().open(parts);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    EXPECT_GE(window->width(), TitleNeeds(*window)) << window->windowTitle().toStdString();
    const QRect inside = window->rect().marginsRemoved({kEdge, kEdge, kEdge, kEdge});
    for (const QWidget* child : window->findChildren<QWidget*>()) {
        if (!child->isVisibleTo(window.get()) || !child->parentWidget()->isVisibleTo(window.get()))
            continue;
        const QRect at(child->mapTo(window.get(), QPoint(0, 0)), child->size());
        const QRect room = child->parentWidget() == window.get() ? inside : window->rect();
        EXPECT_TRUE(room.contains(at))
            << child->metaObject()->className() << " " << child->objectName().toStdString()
            << " at " << at.x() << "," << at.y() << " " << at.width() << "x" << at.height()
            << " in " << window->width() << "x" << window->height();
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, WindowFitTest, ::testing::ValuesIn(kWindows),
                         [](const auto& window) { return std::string(window.param.name); });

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

} // namespace
