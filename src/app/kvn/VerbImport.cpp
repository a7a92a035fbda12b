// kvn import and export: macros into a macro file from another file, and out into a new one.

#include "app/kvn/Kvn.h"
#include "app/kvn/KvnLock.h"

#include "engine/core/Ansi.h"
#include "engine/mainwin/ImportExport.h"

#include <filesystem>
#include <iostream>
#include <vector>

namespace kvn {
namespace {

// The import's question ("Continue import anyway?") is answered by --yes.
class AnsweringPrompts : public ConsolePrompts {
public:
    explicit AnsweringPrompts(bool yes) : yes_(yes) {}
    bool AskYesNo(std::string_view text, std::string_view caption) override {
        ShowMessage(text, caption);
        asked_ = true;
        return yes_;
    }
    bool Asked() const { return asked_; }

private:
    bool yes_;
    bool asked_ = false;
};

struct ImportOptions {
    std::string file;
    std::string source;
    std::vector<int> places;
    bool all = false;
    bool yes = false;
    int wait = 0;
};

struct ExportOptions {
    std::string file;
    std::string to;
    std::vector<int> places;
    bool all = false;
    bool force = false;
};

// Which of `count` listed entries are chosen: all, or the places given (from 1).
std::vector<bool> Chosen(const std::vector<int>& places, bool all, std::size_t count,
                         const std::string& what) {
    std::vector<bool> chosen(count, all);
    for (const int place : places) {
        if (place < 1 || static_cast<std::size_t>(place) > count)
            throw KvnError(what + " has no macro at place " + std::to_string(place) +
                           " (it lists " + std::to_string(count) + ")");
        chosen[static_cast<std::size_t>(place - 1)] = true;
    }
    return chosen;
}

void Import(const ImportOptions& o) {
    if (!std::filesystem::exists(o.file))
        throw KvnError(o.file + " does not exist (create it with kvn new)");
    ConsolePrompts readPrompts;
    const auto source = kv::ReadImportSource(ToAnsi(o.source, "the source's name"), readPrompts);
    if (!source)
        throw KvnFailed{};
    std::vector<bool> selected = Chosen(o.places, o.all, source->entries.size(), o.source);

    KvnLock lock(ToAnsi(o.file, "the file name"), o.wait);
    LoadedFile f(o.file);
    lock.Guard(f.file);
    f.Load();
    AnsweringPrompts prompts(o.yes);
    const auto entries = kv::CheckImport(*source, selected, f.block, prompts);
    if (!entries) {
        if (prompts.Asked())
            throw KvnError("nothing imported; pass --yes to import the rest all the same");
        throw KvnFailed{};
    }
    const std::vector<int> places =
        kv::ImportMacros(*source, *entries, f.file, f.block, f.clock.Now(), prompts);
    // The file is unchanged when nothing came in (full, or a source or write that failed).
    if (places.empty())
        throw KvnError("nothing was imported");
    lock.Changed();
    for (const int place : places)
        std::cout << place << '\n';
}

void Export(const ExportOptions& o) {
    const kv::RecordScan scan = Scan(o.file);
    const std::size_t count = std::min<std::size_t>(scan.records.size(), kv::kMaxMacros);
    const auto isSystem = [&](std::size_t place) {
        return scan.records[place - 1].scope == static_cast<unsigned>(kv::Scope::System);
    };
    for (const int place : o.places) {
        if (place < 1 || static_cast<std::size_t>(place) > count)
            throw KvnError(o.file + " has no macro at place " + std::to_string(place));
        if (isSystem(static_cast<std::size_t>(place)))
            throw KvnError("the macro at place " + std::to_string(place) +
                           " is a SYSTEM macro, which every file has; it is not exported");
    }
    // As the dialog marks rows: each macro once, in list order.
    const std::vector<bool> chosen = Chosen(o.places, o.all, count, o.file);
    std::vector<int> places;
    for (std::size_t place = 1; place <= count; ++place)
        if (chosen[place - 1] && !isSystem(place))
            places.push_back(static_cast<int>(place));
    kv::posix::PosixDurableFiles durable;
    kv::posix::PosixChangeLock targetLock;
    std::error_code ec;
    if (std::filesystem::exists(o.to, ec) && !o.force &&
        !std::filesystem::equivalent(o.to, o.file, ec))
        throw KvnError(o.to + " exists; pass --force to replace it");
    if (const auto error = kv::ExportMacros(ToAnsi(o.file, "the file name"), places,
                                            ToAnsi(o.to, "the file name"), &durable,
                                            &targetLock)) {
        ConsolePrompts prompts;
        prompts.ShowMessage(*error, "Error");
        throw KvnFailed{};
    }
}

} // namespace

void AddImportVerbs(CLI::App& app) {
    static ImportOptions im;
    auto* importCmd = app.add_subcommand(
        "import", "Append macros of SOURCE (a .KVN macro file, a .KV2 older macro file or a .TWK "
                  "Typeword file) to FILE, with the checks of Import Macros; prints their places");
    importCmd->add_option("FILE", im.file, "The macro file that receives them")->required();
    importCmd->add_option("SOURCE", im.source, "The file to import from")->required();
    auto* place = importCmd
                      ->add_option("--place", im.places,
                                   "A macro to import: its place as the import lists SOURCE "
                                   "(from 1, a macro file's SYSTEM macros left out); repeat "
                                   "for more")
                      ->allow_extra_args(false);
    auto* all = importCmd->add_flag("--all", im.all, "Import every macro of SOURCE");
    importCmd->add_flag("-y,--yes", im.yes,
                        "When some macros cannot be imported (a GLOBAL hot key that FILE uses, or "
                        "more than 500 macros), import the rest");
    importCmd
        ->add_option("--wait", im.wait,
                     "With Network Mode on: wait up to this many seconds for another copy to "
                     "free the shared file (default 0)")
        ->check(CLI::NonNegativeNumber);
    importCmd->callback([place, all] {
        if (place->count() == 0 && all->count() == 0)
            throw CLI::ValidationError("import", "choose macros with --place or --all");
        Import(im);
    });

    static ExportOptions ex;
    auto* exportCmd = app.add_subcommand(
        "export", "Write macros of FILE into a new macro file, as Export Macros does");
    exportCmd->add_option("FILE", ex.file, "The macro file to export from")->required();
    exportCmd->add_option("--to", ex.to, "The new macro file")->required();
    auto* exPlace = exportCmd
                        ->add_option("--place", ex.places,
                                     "A macro to export: its place in FILE; repeat for more")
                        ->allow_extra_args(false);
    auto* exAll = exportCmd->add_flag("--all", ex.all, "Export every macro but the SYSTEM ones");
    exportCmd->add_flag("--force", ex.force, "Replace the new file when it exists");
    exportCmd->callback([exPlace, exAll] {
        if (exPlace->count() == 0 && exAll->count() == 0)
            throw CLI::ValidationError("export", "choose macros with --place or --all");
        Export(ex);
    });
}

} // namespace kvn
