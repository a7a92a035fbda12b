// The manual inside Keyvane: every help topic and every link reaches a page and an anchor that
// exist, every Help button, menu item and F1 opens its window's topic, and the tag reference
// lists the reader's tags.

#include "ui/help/HelpTopics.h"
#include "ui/help/HelpWindow.h"

#include "engine/core/Settings.h"
#include "engine/macrotext/DateTimeFormats.h"
#include "engine/macrotext/TagTable.h"
#include "platform/fake/RecordingPrompts.h"
#include "support/TempMacroFile.h"
#include "ui/activation/QtPathChecks.h"
#include "ui/activation/TTypewordOptions.h"
#include "ui/editing/CommandForm.h"
#include "ui/editing/TDoScripting.h"
#include "ui/editing/TDoWizard.h"
#include "ui/editing/TModHotKeys.h"
#include "ui/mainwin/ImportExportForms.h"
#include "ui/mainwin/MainWin.h"
#include "ui/mainwin/TrayIcons.h"
#include "ui/support/QStringPrinter.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

using namespace kv;
using namespace kv::ui;

namespace {

// Anchors and links of a page as the browser reads it.
struct PageParts {
    std::set<QString> anchors;
    std::vector<QString> links;
};

PageParts Parts(const QTextDocument& doc) {
    PageParts parts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            for (const QString& name : f.anchorNames())
                parts.anchors.insert(name);
            if (f.isAnchor() && !f.anchorHref().isEmpty())
                parts.links.push_back(f.anchorHref());
        }
    }
    return parts;
}

PageParts LoadPage(const QString& page) {
    QTextBrowser browser;
    browser.setSource(QUrl(QStringLiteral("qrc:/manual/") + page));
    return Parts(*browser.document());
}

// The help window shows the topic's page with its anchor in it.
void ExpectShows(const HelpWindow* help, const HelpTopic& topic, const std::string& where) {
    ASSERT_NE(help, nullptr) << where;
    EXPECT_TRUE(help->isVisible()) << where;
    const QUrl source = help->Browser()->source();
    EXPECT_EQ(source.fileName(), QString::fromLatin1(topic.page)) << where;
    EXPECT_EQ(source.fragment(), QString::fromLatin1(topic.anchor)) << where;
    EXPECT_GT(help->Browser()->document()->characterCount(), 200) << where;
    if (*topic.anchor) {
        EXPECT_TRUE(Parts(*help->Browser()->document()).anchors.contains(topic.anchor))
            << where << ": no anchor " << topic.anchor;
    }
}

const HelpTopic& Topic(const char* name) {
    const HelpTopic* t = FindHelpTopic(QString::fromLatin1(name));
    EXPECT_NE(t, nullptr) << name;
    return t ? *t : HelpTopics().front();
}

HelpWindow* HelpOf(const QWidget& window) {
    return window.findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

QPushButton* HelpButton(const QWidget& dialog) {
    for (auto* b : dialog.findChildren<QPushButton*>())
        if (QString(b->text()).remove(QLatin1Char('&')) == QLatin1String("Help"))
            return b;
    return nullptr;
}

QString Unescape(QString html) {
    return html.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

std::multiset<std::string> Cells(const QString& html, const char* cls) {
    std::multiset<std::string> cells;
    const QRegularExpression cell(
        QStringLiteral("<td class=\"%1\"><code>(.*?)</code></td>").arg(QLatin1String(cls)));
    for (const auto& m : cell.globalMatch(html))
        cells.insert(Unescape(m.captured(1)).toStdString());
    return cells;
}

} // namespace

TEST(Help, EveryTopicOpensAnExistingPageAtItsAnchorAndCaptionsFindTheirTopic) {
    QWidget host;
    std::set<std::string> names;
    for (const HelpTopic& topic : HelpTopics()) {
        EXPECT_TRUE(names.insert(topic.topic).second) << "twice: " << topic.topic;
        EXPECT_EQ(FindHelpTopic(QString::fromLatin1(topic.topic)), &topic) << topic.topic;
        ExpectShows(ShowHelp(&host, QString::fromLatin1(topic.topic)), topic, topic.topic);
    }
    // One help window per window, whatever was asked of it.
    EXPECT_EQ(host.findChildren<HelpWindow*>().size(), 1);
    const struct {
        const char* caption;
        const char* topic;
    } captions[] = {{"Macro Scripting Editor  (Window Title: Mail)", "Macro Scripting Editor"},
                    {"Modify Hot Key  (GLOBAL)", "Modify Hot Key"},
                    {"Keyvane (KVDEF.KVN)    (Browse Mode)", "Keyvane"},
                    {"Speed", "Speed"},
                    {"Speedy", nullptr},
                    {"Set Delay2", nullptr}};
    for (const auto& c : captions) {
        const HelpTopic* t = FindHelpTopic(QString::fromLatin1(c.caption));
        EXPECT_EQ(t ? std::string(t->topic) : "none", c.topic ? c.topic : "none") << c.caption;
    }
    // A caption of no topic opens the contents.
    ExpectShows(ShowHelp(&host, QStringLiteral("No Such Window")), Topic("Contents"), "none");
}

TEST(Help, EveryLinkOfTheManualLeadsToAPageAndAnchorThatExist) {
    const QStringList pages = QDir(QStringLiteral(":/manual")).entryList({"*.html"});
    ASSERT_GE(pages.size(), 12) << pages.join(u' ').toStdString();
    ASSERT_TRUE(QFile::exists(QStringLiteral(":/manual/manual.css")));
    std::map<QString, PageParts> parts;
    for (const QString& page : pages)
        parts[page] = LoadPage(page);
    std::set<QString> reached = {QStringLiteral("index.html")};
    for (const auto& [page, p] : parts) {
        for (const QString& href : p.links) {
            const QUrl url = QUrl(QStringLiteral("qrc:/manual/") + page).resolved(QUrl(href));
            if (url.scheme() != QLatin1String("qrc"))
                continue; // an address outside the manual
            const QString target = url.fileName();
            const std::string where = (page + QStringLiteral(" -> ") + href).toStdString();
            ASSERT_TRUE(parts.contains(target)) << where;
            reached.insert(target);
            if (url.hasFragment()) {
                EXPECT_TRUE(parts[target].anchors.contains(url.fragment())) << where;
            }
        }
    }
    // No page stands alone: each is linked from another.
    for (const QString& page : pages)
        EXPECT_TRUE(reached.contains(page)) << page.toStdString() << " is linked from nowhere";
}

// Typeword Options says under each box what it does, its default first; the manual says the
// same, and both name the defaults a new profile has.
TEST(Help, TheManualAndTypewordOptionsTellTheSameDefaults) {
    Settings settings;
    fake::RecordingPrompts prompts;
    TTypewordOptions dialog(settings, prompts, [] {});
    QTextBrowser browser;
    browser.setSource(QUrl(QStringLiteral("qrc:/manual/activation.html")));
    const QString manual = browser.document()->toPlainText().simplified();
    const Settings fresh;
    const std::vector<std::tuple<const char*, QCheckBox*, bool>> options = {
        {"UsePrefixMeaning", dialog.UsePrefix(), !fresh.useSuffix},
        {"CaseSenseMeaning", dialog.CaseSense(), fresh.caseSensitive},
        {"SolitaryMeaning", dialog.Solitary(), fresh.solitaryUsage}};
    for (const auto& [name, box, ticked] : options) {
        const auto* meaning = dialog.findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(meaning, nullptr) << name;
        EXPECT_EQ(box->isChecked(), ticked) << name;
        const QString text = meaning->text().simplified();
        EXPECT_TRUE(text.startsWith(ticked ? QStringLiteral("Ticked (the default): ")
                                           : QStringLiteral("Not ticked (the default): ")))
            << text.toStdString();
        EXPECT_TRUE(manual.contains(text)) << text.toStdString();
    }
}

TEST(Help, TheTagReferenceListsEveryTagOfTheReaderAndNothingElse) {
    QFile file(QStringLiteral(":/manual/tags.html"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    std::multiset<std::string> tags, dates, times;
    for (const TagInfo& t : AllTags())
        tags.insert(std::string(t.spelling));
    for (std::string_view d : kDateFormatNames)
        dates.insert(std::string(d));
    for (std::string_view t : kTimeFormatNames)
        times.insert(std::string(t));
    EXPECT_EQ(Cells(html, "tag"), tags);
    EXPECT_EQ(Cells(html, "date"), dates);
    EXPECT_EQ(Cells(html, "time"), times);
}

// Each way to the manual: what opens it, on which window, and the topic it must show.
class HelpEntries : public ::testing::Test, protected test::TempMacroFile {
protected:
    void SetUp() override {
        settings.currentFile = dir.File("work.kvn");
        file.LoadMacroFile(settings.currentFile);
    }
    EditorParts Editor() {
        return {prompts, [] { return DateTime{2026, 12, 10, 9, 0, 0, 0}; }, {}, {}, "", {}};
    }
    void ExpectButtonShows(QDialog& dialog, const char* topic) {
        QPushButton* help = HelpButton(dialog);
        ASSERT_NE(help, nullptr) << topic;
        help->click();
        ExpectShows(HelpOf(dialog), Topic(topic), topic);
    }
};

TEST_F(HelpEntries, TheMainWindowsMenuSpeedButtonTrayAndF1) {
    MainWin win(MainWinParts{settings, block, file, prompts, clock, dir.File("config/KVDEF.INI"),
                             dir.File("Icons")},
                {});
    const struct {
        std::function<void()> open;
        const char* topic;
        const char* what;
    } entries[] = {
        {[&] { win.Action("MenuContents")->trigger(); }, "Contents", "Help, Contents"},
        {[&] { win.Action("MenuTutorial")->trigger(); }, "Tutorial", "Help, Tutorial"},
        {[&] { win.Action("HelpSpeed")->trigger(); }, "Contents", "Help speed button"},
        {[&] { win.Tray()->HelpAction()->trigger(); }, "Contents", "tray menu's Help"},
        {[&] { QTest::keyClick(&win, Qt::Key_F1); }, "Keyvane", "F1 in the main window"},
    };
    for (const auto& e : entries) {
        if (HelpWindow* old = HelpOf(win))
            old->close();
        e.open();
        ExpectShows(HelpOf(win), Topic(e.topic), e.what);
    }
    EXPECT_TRUE(win.Tray()->HelpAction()->isEnabled());
}

TEST_F(HelpEntries, EveryDialogsHelpButtonAndF1OpenItsTopic) {
    MainWin win(MainWinParts{settings, block, file, prompts, clock, dir.File("config/KVDEF.INI"),
                             dir.File("Icons")},
                {}); // F1 is the program's once its main window stands
    ImportExportParts io{settings,
                         block,
                         file,
                         prompts,
                         clock,
                         [] { return std::string(); },
                         [] { return std::string(); }};
    MacroRecord rec;
    const EditorState state{true, EditorKind::HotKey, false, "F5"};
    const std::function<std::unique_ptr<QDialog>()> dialogs[] = {
        [&] { return std::make_unique<TMyImport>(io); },
        [&] { return std::make_unique<TMyExport>(io); },
        [&] { return std::make_unique<TDoWizard>(prompts, nullptr); },
        [&] {
            return std::make_unique<TDoScripting>(ScriptingParts{Editor(), {}, {}}, state, rec);
        },
        [&] {
            return std::make_unique<TModHotKeys>(DirectEditorParts{Editor(), {}}, state, &rec, "");
        },
        [&] {
            return std::make_unique<TModHotKeys>(DirectEditorParts{Editor(), {}}, EditorState{},
                                                 nullptr, "");
        },
    };
    const char* topics[] = {"Import Macros",          "Export Macros",  "Scripting Wizard",
                            "Macro Scripting Editor", "Modify Hot Key", "Enter Keystrokes"};
    for (std::size_t i = 0; i < std::size(dialogs); ++i) {
        std::unique_ptr<QDialog> d = dialogs[i]();
        ExpectButtonShows(*d, topics[i]);
        HelpOf(*d)->close();
        QTest::keyClick(d.get(), Qt::Key_F1);
        ExpectShows(HelpOf(*d), Topic(topics[i]), std::string("F1 in ") + topics[i]);
    }

    // The command dialogs: each caption is a topic, so its button finds its own page.
    const QtPathChecks paths;
    const CommandDialogContext context{prompts, paths, settings,
                                       DateTime{2026, 12, 10, 9, 0, 0, 0}};
    for (const DirectCommandEntry& e : DirectCommands()) {
        RunCommandDialog(e.command, context, nullptr, [&](CommandForm& form) {
            ExpectButtonShows(form, form.windowTitle().toLatin1().constData());
        });
    }
}
