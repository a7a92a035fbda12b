// The record and the macro file loader: any bytes load (the first 500 records), scan and
// read back record by record without a crash, and a record packs to what it unpacked from
// in every field Keyvane reads. An input whose first byte is odd is followed on disk by
// empty records up to 501 and its own tail, so the files beyond 500 macros, counted and
// not read, are reached too. Every record loaded then goes through what the main window,
// dispatch and the scheduler do with it: the sorted list, the hot key table, its latest
// occurrence, the report and Quick Info.

#include "FuzzSupport.h"

#include "engine/activation/ScheduleRules.h"
#include "engine/core/MacroFile.h"
#include "engine/mainwin/MacroList.h"
#include "engine/mainwin/MacroReport.h"
#include "engine/mainwin/PopupMenuPlaces.h"
#include "engine/mainwin/QuickInfo.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/RecordingPrompts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= kv::kRecordSize) {
        const auto rec = kv::MacroRecord::Unpack(
            std::span<const std::uint8_t, kv::kRecordSize>(data, kv::kRecordSize));
        const auto again = kv::MacroRecord::Unpack(rec.Pack());
        if (!(again == rec) && !(rec.lastModified != rec.lastModified)) // NaN never equals
            std::abort();
    }
    const std::string path = kv::fuzz::ScratchFile("file.kvn", data, size);
    if (size > 0 && (data[0] & 1) != 0) {
        const std::size_t tail = std::max<std::size_t>(size % kv::kRecordSize, 1);
        if (std::FILE* f = std::fopen(path.c_str(), "r+b")) {
            // Sparse: the empty records cost no writing.
            std::fseek(f, static_cast<long>(501 * kv::kRecordSize), SEEK_SET);
            std::fwrite(data + size - tail, 1, tail, f);
            std::fclose(f);
        }
    }
    kv::Settings settings;
    settings.currentFile = path;
    kv::OwnedSharedBlock block;
    kv::fake::RecordingPrompts prompts;
    kv::fake::FakeClock clock;
    kv::MacroFile file(settings, block, prompts, clock);
    file.LoadMacroFile(path);
    const kv::RecordScan scan = kv::ScanMacroFile(path);
    block.SetHotKeys();
    kv::MacroList list;
    for (const char* sort : {"123", "231", "312"}) {
        settings.primarySort = sort;
        list.FillList(block, settings);
    }
    const kv::DateTime now{2026, 12, 13, 9, 30, 0, 0};
    const auto format = [](const kv::DateTime& t) { return std::to_string(t.year); };
    std::size_t report = 0;
    for (int place = 1; place <= block.MacroCount(); ++place) {
        kv::MacroRecord rec;
        kv::ReadMacroRecordWhole(path, place, rec);
        kv::MenuPlaces(rec.text);
        kv::LatestOccurrence(rec.schedule, now);
        report += kv::MacroReportEntry(rec, kv::OutputFields{}).size();
        report += kv::QuickInfoTexts(rec, format, "/nonexistent").line1.size();
    }
    return static_cast<int>((scan.records.size() + report) & 0);
}
