// The main window's output items end to end offscreen: the menu, "Output Macros To File",
// the file dialog and the report on disk; the printer font kept in the profile.

#include "ui/mainwin/MainWin.h"
#include "ui/mainwin/MainWinTestSupport.h"
#include "ui/mainwin/OutputForm.h"
#include "ui/player/ModalStep.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

using namespace kv;
using namespace kv::test;
using kv::ui::MainWin;

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

class MainWinOutput : public ::testing::Test {
protected:
    void SetUp() override {
        t.Load({Macro("Zulu", Code("Ctrl+Z")), Macro("Alpha", Code("Ctrl+A"))});
        t.settings.primarySort = "213"; // by nickname
        win = std::make_unique<MainWin>(ui::MainWinParts{t.settings, t.block, t.file, t.prompts,
                                                         t.clock, Profile(), t.dir.File("Icons")},
                                        ui::MainWinCallbacks{});
    }
    std::string Profile() const { return t.dir.File("KVDEF.INI"); }

    MacroTables t;
    std::unique_ptr<MainWin> win;
};

TEST_F(MainWinOutput, TheFileMenuOffersOutputPrintingAndThePrinterItems) {
    for (const char* name :
         {"MenuOutput", "MenuPrint", "MenuPrinterSetup", "MenuPrinterFont", "PrintSpeed"})
        EXPECT_TRUE(win->Action(name)->isEnabled()) << name;
}

TEST_F(MainWinOutput, OutputWritesTheListInItsOrderToTheFileChosenAndSavesTheProfile) {
    const std::string target = t.dir.File("report.TXT");
    WhenShown<ui::TDoOutput>([target](ui::TDoOutput* form) {
        EXPECT_EQ(form->windowTitle(), "Output Macros To File");
        for (const char* name : {"IconBox", "WindowBox", "TextBox", "ScheduleBox", "HotKeyBox"})
            form->Box(name)->setChecked(false);
        WhenShown<QFileDialog>([target](QFileDialog* files) {
            EXPECT_EQ(files->windowTitle(), "Write Hot Key Definitions to File");
            EXPECT_EQ(files->nameFilters(), QStringList{QStringLiteral("Text File (*.TXT)")});
            EXPECT_EQ(files->defaultSuffix(), "TXT");
            files->selectFile(QString::fromStdString(target));
            QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);
        });
        form->OkButton()->click();
    });
    win->Action("MenuOutput")->trigger();
    EXPECT_TRUE(t.prompts.Records().empty());
    EXPECT_EQ(Read(target), "Name: Activate Keyvane\n\nName: Alpha\n\n"
                            "Name: Menu of Macros for Top Most Window\n\nName: Resume Pause\n\n"
                            "Name: Start / Stop Capture\n\nName: Zulu\n\n");
    EXPECT_NE(Read(Profile()).find("Primary Sort=213"), std::string::npos);
}

TEST_F(MainWinOutput, PrinterFontIsStoredWithoutUnderlineAndKeepsItsColour) {
    t.settings.printListFont.color = 0x0000FF;
    WhenShown<QFontDialog>([](QFontDialog* dialog) {
        QFont font = dialog->currentFont();
        font.setPointSize(14);
        font.setUnderline(true);
        dialog->setCurrentFont(font);
        EXPECT_TRUE(dialog->currentFont().underline());
        dialog->accept();
    });
    win->Action("MenuPrinterFont")->trigger();
    EXPECT_EQ(t.settings.printListFont.size, 14);
    EXPECT_FALSE(t.settings.printListFont.underline);
    EXPECT_EQ(t.settings.printListFont.color, 0x0000FF);
    const std::string profile = Read(Profile());
    const std::size_t section = profile.find("[Print List Font]");
    ASSERT_NE(section, std::string::npos);
    EXPECT_NE(profile.find("Size=14", section), std::string::npos) << profile;
}

// With no printer installed the print dialog offers a PDF file; the copies are laid out by
// Keyvane, each on its own pages headed with the file.
TEST_F(MainWinOutput, PrintingToAPdfFileGivesEachCopyItsHeadedPage) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const std::string pdf = t.dir.File("list.pdf");
    WhenShown<QPrintDialog>([pdf](QPrintDialog* dialog) {
        auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* copies = dialog->findChild<QSpinBox*>(QStringLiteral("copies"));
        ASSERT_NE(file, nullptr);
        ASSERT_NE(copies, nullptr);
        file->setText(QString::fromStdString(pdf));
        copies->setValue(2);
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
    win->Action("PrintSpeed")->trigger();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(t.prompts.Records().empty());

    std::string text;
    if (std::FILE* p = popen(("pdftotext -layout '" + pdf + "' - 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            text.append(buf, n);
        pclose(p);
    }
    const std::string heading = "Macro File: " + t.settings.currentFile;
    const std::size_t second = text.find('\f');
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_EQ(text.rfind(heading, 0), 0u) << text;
    EXPECT_EQ(text.find(heading, second), second + 1) << text;
    EXPECT_EQ(text.find('\f', second + 1), text.size() - 1) << "two pages";
    // In list order, by nickname.
    EXPECT_LT(text.find("Alpha"), text.find("Zulu"));
}

} // namespace
