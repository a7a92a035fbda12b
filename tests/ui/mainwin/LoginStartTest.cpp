// Options, "Start Keyvane when I log in": the autostart entry in a temporary XDG_CONFIG_HOME.

#include "ui/mainwin/LoginStart.h"
#include "ui/mainwin/MainWin.h"

#include "ui/mainwin/MainWinTestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

using namespace kv;
using namespace kv::test;
using kv::ui::LoginStart;
using kv::ui::MainWin;

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

class LoginStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_CONFIG_HOME", "HOME", "PATH"})
            saved_[name] = qEnvironmentVariableIsSet(name)
                               ? std::optional<QByteArray>(qgetenv(name))
                               : std::nullopt;
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(t.dir.File("config")));
        t.Load({});
    }
    void TearDown() override {
        win.reset();
        for (const auto& [name, value] : saved_)
            value ? qputenv(name.c_str(), *value) : qunsetenv(name.c_str());
    }

    MainWin& Make(BrowseMode mode = BrowseMode::Off) {
        win = std::make_unique<MainWin>(ui::MainWinParts{t.settings, t.block, t.file, t.prompts,
                                                         t.clock, t.dir.File("config/KVDEF.INI"),
                                                         t.dir.File("Icons"), mode},
                                        ui::MainWinCallbacks{});
        return *win;
    }
    QAction* Item() const { return win->Action("MenuLoginStart"); }
    // The Options menu opening, which reads the entry again.
    void OpenOptions() const {
        emit win->findChild<QMenu*>(QStringLiteral("MenuOptions"))->aboutToShow();
    }
    std::string Entry() const { return t.dir.File("config/autostart/org.keyvane.Keyvane.desktop"); }
    static std::string Self() {
        return QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath().toStdString();
    }

    MacroTables t;
    std::unique_ptr<MainWin> win;
    std::map<std::string, std::optional<QByteArray>> saved_;
};

TEST_F(LoginStartTest, TheItemWritesAndRemovesTheEntryAndFollowsItsFile) {
    Make();
    EXPECT_EQ(Item()->text(), QStringLiteral("&Start Keyvane when I log in"));
    EXPECT_FALSE(Item()->isChecked());

    Item()->trigger();
    EXPECT_TRUE(Item()->isChecked());
    const std::string entry = Slurp(Entry());
    EXPECT_EQ(entry.rfind("[Desktop Entry]\nType=Application\n", 0), 0U) << entry;
    // Not on PATH under the name keyvane: started by its absolute path.
    EXPECT_NE(entry.find("\nExec=" + Self() + "\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=org.keyvane.Keyvane\n"), std::string::npos);
    EXPECT_EQ(entry.find("Hidden"), std::string::npos);
    // Written through a temporary file that is gone once renamed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.dir.File("config/autostart")),
                            std::filesystem::directory_iterator()),
              1);

    Item()->trigger();
    EXPECT_FALSE(Item()->isChecked());
    EXPECT_FALSE(std::filesystem::exists(Entry()));

    // An entry switched off elsewhere shows unchecked; choosing the item switches it on.
    std::ofstream(Entry()) << "[Desktop Entry]\nType=Application\nExec=keyvane\nHidden=true\n";
    OpenOptions();
    EXPECT_FALSE(Item()->isChecked());
    Item()->trigger();
    EXPECT_TRUE(Item()->isChecked());
    EXPECT_EQ(Slurp(Entry()).find("Hidden"), std::string::npos);
    EXPECT_TRUE(t.prompts.Records().empty());

    std::filesystem::remove(Entry());
    OpenOptions();
    EXPECT_FALSE(Item()->isChecked());
}

TEST_F(LoginStartTest, WhereTheEntryGoesAndWhatItRuns) {
    // Without XDG_CONFIG_HOME (or with a relative one) it is under ~/.config.
    for (const char* config : {"", "relative/config"}) {
        qputenv("XDG_CONFIG_HOME", config);
        qputenv("HOME", QByteArray::fromStdString(t.dir.File("home")));
        EXPECT_EQ(LoginStart::EntryFile().toStdString(),
                  t.dir.File("home/.config/autostart/org.keyvane.Keyvane.desktop"));
    }
    // This very program on PATH as keyvane is started by that name.
    std::filesystem::create_directories(t.dir.File("bin"));
    std::filesystem::create_symlink(Self(), t.dir.File("bin/keyvane"));
    qputenv("PATH", QByteArray::fromStdString(t.dir.File("bin")));
    EXPECT_EQ(LoginStart::Command(), QStringLiteral("keyvane"));
    Make();
    Item()->trigger();
    EXPECT_NE(Slurp(t.dir.File("home/.config/autostart/org.keyvane.Keyvane.desktop"))
                  .find("\nExec=keyvane\n"),
              std::string::npos);

    const std::pair<const char*, const char*> paths[] = {
        {"/usr/local/bin/keyvane", "/usr/local/bin/keyvane"},
        {"/opt/my tools/keyvane", "\"/opt/my tools/keyvane\""},
        {"/opt/$x/`k`", "\"/opt/\\\\$x/\\\\`k\\\\`\""},
        {"/opt/a\\b", "\"/opt/a\\\\\\\\b\""},
        {"/opt/100%/keyvane", "/opt/100%%/keyvane"},
    };
    for (const auto& [path, exec] : paths)
        EXPECT_EQ(LoginStart::ExecArgument(QString::fromUtf8(path)).toStdString(), exec) << path;
}

TEST_F(LoginStartTest, AnEntryThatCannotBeWrittenIsReportedAndStaysOff) {
    std::filesystem::create_directories(t.dir.File("config"));
    std::ofstream(t.dir.File("config/autostart")) << "a file where the folder should be";
    Make();
    Item()->trigger();
    EXPECT_FALSE(Item()->isChecked());
    ASSERT_EQ(t.prompts.Records().size(), 1U);
    EXPECT_EQ(t.prompts.Records()[0].caption, "Error");
    EXPECT_EQ(t.prompts.Records()[0].text.rfind("The file " + Entry() + " cannot be written: ", 0),
              0U)
        << t.prompts.Records()[0].text;
}

TEST_F(LoginStartTest, BrowseAllModeLeavesTheEntryAlone) {
    Make(BrowseMode::BrowseAll);
    EXPECT_FALSE(Item()->isEnabled());
    Make(BrowseMode::Browse);
    EXPECT_TRUE(Item()->isEnabled());
}

} // namespace
