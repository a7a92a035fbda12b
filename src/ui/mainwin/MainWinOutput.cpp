// The main window's File menu items that get the list out: the text report, the printout,
// and the printer's setup and font.

#include "engine/core/Ansi.h"
#include "engine/mainwin/MacroListPrint.h"
#include "engine/mainwin/MacroReport.h"
#include "ui/QtPrompts.h"
#include "ui/common/Fonts.h"
#include "ui/mainwin/MacroListPrinter.h"
#include "ui/mainwin/MainWin.h"
#include "ui/mainwin/OutputForm.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace kv::ui {

QPrinter& MainWin::Printer() {
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void MainWin::OutputHotKeyList1Click() {
    if (list_.RowCount() == 0) {
        prompts_.ShowMessage(kNoMacroRows, "Error");
        return;
    }
    OutputParts parts{prompts_, {}, {}, durable_};
    parts.listedRecords = [this] {
        return ListedRecords(list_, [this](int place, MacroRecord& rec) {
            return file_.ReadMacroRecord(place, rec);
        });
    };
    parts.pickFile = [this] {
        DialogOpen open(*this);
        QFileDialog dialog(
            this, QStringLiteral("Write Hot Key Definitions to File"),
            QFileInfo(QString::fromStdString(AnsiToUtf8(settings_.currentFile))).absolutePath(),
            QStringLiteral("Text File (*.TXT)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QStringLiteral("TXT"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::string();
        return ToAnsi(dialog.selectedFiles().constFirst());
    };
    {
        DialogOpen open(*this);
        RunOutputDialog(this, std::move(parts));
    }
    SaveSettings();
}

void MainWin::MenuPrintClick() {
    QPrinter& printer = Printer();
    // A playback's waits run the event loop, so a hot key may ask again mid-job.
    if (printing_ || printer.printerState() == QPrinter::Active) {
        prompts_.ShowMessage("Other print job currently in progress.", "Error");
        return;
    }
    {
        DialogOpen open(*this);
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    printing_ = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<PrintedRow> rows;
    for (const MacroRecord& rec : ListedRecords(
             list_, [this](int place, MacroRecord&r) { return file_.ReadMacroRecord(place, r); }))
        rows.push_back(PrintedRowOf(rec));
    // Each copy is laid out here with its own heading, so the printer makes one of each page.
    const int copies = printer.copyCount();
    printer.setCopyCount(1);
    printer.setDocName(QStringLiteral("Keyvane"));
    const bool printed =
        PaintMacroList(printer, rows, settings_.currentFile, copies, settings_.printListFont);
    printer.setCopyCount(copies);
    QGuiApplication::restoreOverrideCursor();
    printing_ = false;
    if (!printed)
        prompts_.ShowMessage("The macro list could not be printed.", "Error");
}

void MainWin::MenuPrinterFontClick() {
    bool ok = false;
    QFont font;
    {
        DialogOpen open(*this);
        font = QFontDialog::getFont(&ok, ToQFont(settings_.printListFont), this,
                                    QStringLiteral("Printer Font"));
    }
    if (!ok)
        return;
    // The font dialog has no colour: the printed list keeps its own. It has no underline or
    // strikeout either.
    FontSettings chosen = FromQFont(font, FontColor(settings_.printListFont));
    chosen.underline = false;
    chosen.strikeout = false;
    settings_.printListFont = chosen;
    SaveSettings();
}

void MainWin::PrinterSetup1Click() {
    DialogOpen open(*this);
    QPageSetupDialog dialog(&Printer(), this);
    dialog.exec();
}

} // namespace kv::ui
