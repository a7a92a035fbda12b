// kvn report and print: the macro list as Keyvane's "Output Macro Information" writes it,
// and as "Print Macro List" lays it out on paper, into a PDF.

#include "app/kvn/Kvn.h"

#include "engine/core/Ansi.h"
#include "engine/core/SettingsFile.h"
#include "engine/mainwin/MacroListPrint.h"
#include "engine/mainwin/MacroReport.h"
#include "ui/mainwin/MacroListPrinter.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>

#include <filesystem>
#include <iostream>
#include <sstream>

namespace kvn {
namespace {

struct ReportOptions {
    std::string file;
    std::string fields = "hotkey,name,window,text,schedule,icon";
};

struct PrintOptions {
    std::string file;
    std::string pdf;
    int copies = 1;
};

kv::OutputFields ParseFields(const std::string& list) {
    kv::OutputFields f{false, false, false, false, false, false};
    std::stringstream in(list);
    std::string name;
    while (std::getline(in, name, ',')) {
        if (name == "hotkey")
            f.hotKey = true;
        else if (name == "name")
            f.name = true;
        else if (name == "window")
            f.window = true;
        else if (name == "text")
            f.text = true;
        else if (name == "schedule")
            f.schedule = true;
        else if (name == "icon")
            f.icon = true;
        else
            throw KvnError("unknown field \"" + name +
                           "\" (fields: hotkey,name,window,text,schedule,icon)");
    }
    return f;
}

// The file's records in the order the main window lists them with the profile's sort.
std::vector<kv::MacroRecord> ListedRecords(const std::string& path) {
    const kv::RecordScan scan = Scan(path);
    const kv::KeyvanePaths paths = Paths();
    kv::Settings settings;
    kv::posix::PosixDurableFiles disk;
    kv::ReadSettingsFile(paths.ProfileFile(), paths.DefaultMacroFile(), settings, &disk);
    return kv::ListedRecords(kv::ListOfRecords(scan.records, settings),
                             [&scan](int place, kv::MacroRecord& rec) {
                                 rec = scan.records[static_cast<std::size_t>(place - 1)];
                                 return true;
                             });
}

void Report(const ReportOptions& o) {
    const kv::OutputFields fields = ParseFields(o.fields);
    if (kv::NothingChecked(fields)) {
        ConsolePrompts prompts;
        prompts.ShowMessage(kv::kNothingChecked, "Error");
        throw KvnFailed{};
    }
    std::cout << kv::AnsiToUtf8(kv::MacroReport(ListedRecords(o.file), fields));
}

void Print(const PrintOptions& o) {
    std::vector<kv::PrintedRow> rows;
    for (const kv::MacroRecord& rec : ListedRecords(o.file))
        rows.push_back(kv::PrintedRowOf(rec));
    const kv::KeyvanePaths paths = Paths();
    kv::Settings settings;
    kv::posix::PosixDurableFiles disk;
    kv::ReadSettingsFile(paths.ProfileFile(), paths.DefaultMacroFile(), settings, &disk);
    std::error_code ec;
    const std::string heading = ToAnsi(std::filesystem::absolute(o.file, ec).string(), "the path");

    // Fonts need a GUI application, but no window is shown: no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "kvn";
    char* argv[] = {name, nullptr};
    KeepQtNoticesQuiet();
    QGuiApplication app(argc, argv);
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(QStringLiteral("Keyvane"));
        writer.setCreator(QStringLiteral("Keyvane"));
        writer.setPageSize(QPageSize(QPageSize::A4));
        if (!kv::ui::PaintMacroList(writer, rows, heading, o.copies, settings.printListFont))
            throw KvnError("the PDF could not be drawn");
    }
    // Written whole, and over a link planted at the name rather than through it.
    std::string error;
    if (!kv::posix::PosixDurableFiles().ReplaceWhole(
            o.pdf, std::string_view(pdf.data().constData(), static_cast<std::size_t>(pdf.size())),
            &error, kv::DurableFiles::Links::Replace))
        throw KvnError(o.pdf + ": cannot be written (" + error + ")");
}

} // namespace

void AddReportVerbs(CLI::App& app) {
    static ReportOptions r;
    auto* report = app.add_subcommand(
        "report", "Print the report of Output Macro Information for FILE, in list order with the "
                  "profile's sort settings");
    report->add_option("FILE", r.file, "The macro file")->required();
    report->add_option("--fields", r.fields,
                       "What each macro shows, comma separated, from hotkey,name,window,text,"
                       "schedule,icon (default: all); one of the first four is needed");
    report->callback([] { Report(r); });

    static PrintOptions p;
    auto* print = app.add_subcommand(
        "print", "Lay FILE's macro list out as Print Macro List prints it, into a PDF (A4, the "
                 "profile's Print List Font)");
    print->add_option("FILE", p.file, "The macro file")->required();
    print->add_option("--pdf", p.pdf, "The PDF file to write")->required();
    print->add_option("--copies", p.copies, "Copies, each beginning on a new page (default 1)")
        ->check(CLI::Range(1, 999));
    print->callback([] { Print(p); });
}

} // namespace kvn
