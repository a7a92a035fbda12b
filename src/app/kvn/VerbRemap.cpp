// kvn remap: the key remapping table kept beside a macro file.

#include "app/kvn/Kvn.h"
#include "app/kvn/KvnLock.h"

#include "engine/core/Ansi.h"
#include "engine/remap/KeyRemapper.h"
#include "engine/remap/RemapTable.h"
#include "platform/posix/InstanceLock.h"
#include "platform/x11/X11KeyRemap.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <vector>

namespace kvn {
namespace {

struct RemapOptions {
    std::string path;
    std::vector<std::string> sets; // KEY=CHAR
    bool reset = false;
    int wait = 0;
};

struct Change {
    std::size_t index;
    std::uint8_t c;
};

// KEY=CHAR: KEY is one character or "space"; the first "=" after it ends it, so "==x" remaps
// the equals sign.
Change ParseSet(const std::string& utf8) {
    const std::string set = ToAnsi(utf8, "--set " + utf8);
    const std::size_t keyLength = set.rfind("space=", 0) == 0 ? 5 : 1;
    if (set.size() <= keyLength || set[keyLength] != '=')
        throw KvnError("--set " + utf8 + ": expected KEY=CHAR");
    const char key = keyLength == 5 ? ' ' : set[0];
    const auto index = kv::RemapIndex(key);
    if (!index)
        throw KvnError("--set " + utf8 + ": the key " + kv::AnsiToUtf8(std::string(1, key)) +
                       " cannot be remapped (\"{\" and \"|\" are not in the table)");
    const auto c = kv::ParseRemapChar(set.substr(keyLength + 1));
    if (!c)
        throw KvnError("--set " + utf8 +
                       ": CHAR is one character, \"none\", \"space\" or # and a code 0..255");
    return {*index, *c};
}

// The keyboard of the display as a Keyvane that ended without restoring it left it. A
// running Keyvane keeps its own remapping: it follows any change made under it.
void ResetDisplay() {
    const kv::KeyvanePaths paths = Paths();
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return;
    kv::posix::InstanceLock running(paths.runtimeDir + "/keyvane.lock");
    if (!running.Held()) {
        if (running.HeldElsewhere())
            std::cerr << "kvn: Keyvane is running: its keyboard stays remapped as its table "
                         "says until it ends\n";
        return;
    }
    kv::x11::XcbConnection x(display);
    if (!x.Ok())
        throw KvnError(std::string("cannot open the X display ") + display);
    std::string error;
    const int restored = kv::x11::X11KeyRemap::RestoreLeftover(
        x, kv::x11::X11KeyRemap::RecordFileName(paths.runtimeDir, display), &error);
    if (restored < 0)
        throw KvnError(error);
    if (restored > 0)
        std::cout << "Restored " << restored << (restored == 1 ? " key" : " keys")
                  << " of the keyboard.\n";
}

void Remap(const RemapOptions& o) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(o.path, ec))
        throw KvnError(o.path + " is no macro file");
    std::vector<Change> changes;
    for (const std::string& set : o.sets)
        changes.push_back(ParseSet(set));
    const std::string macroFile = ToAnsi(o.path, "the file name");
    const std::string remapFile = kv::RemapFileName(macroFile);
    kv::posix::PosixDurableFiles disk;
    // The file is read and changed under the macro file's change lock, as Keyvane does, after
    // what a save that was killed left beside it is finished. Taken after the shared file's
    // lock, in Keyvane's order. A listing that cannot have the lock (a folder kvn may not
    // write to) reads the file as it is.
    kv::posix::PosixChangeLock changeLock;
    bool present = false;
    const auto hold = [&](bool toChange) {
        std::string error;
        if (changeLock.Lock(macroFile, &error)) {
            if (!disk.Recover(kv::AnsiToUtf8(remapFile), &error))
                throw KvnError(error);
        } else if (toChange) {
            throw KvnError(o.path + " cannot be changed now: " + error);
        }
        present = std::filesystem::exists(kv::AnsiToUtf8(remapFile), ec);
    };

    if (changes.empty() && !o.reset) {
        hold(false);
        // A macro file without a remap file has the default table (Keyvane makes the file).
        const auto table = present ? kv::ReadRemapFile(remapFile, &disk) : kv::DefaultRemapTable();
        if (!table)
            throw KvnError(kv::AnsiToUtf8(remapFile) + " cannot be read as a remapping table");
        for (std::size_t i = 0; i < table->size(); ++i)
            std::cout << kv::RemapKeyName(i) << '\t'
                      << kv::AnsiToUtf8(kv::RemapCharName((*table)[i])) << '\n';
        return;
    }

    // Shared, copies that find the counter raised load the file and its table again.
    KvnLock lock(macroFile, o.wait);
    hold(true);
    std::optional<kv::RemapTable> table = kv::DefaultRemapTable();
    if (present && !o.reset) {
        table = kv::ReadRemapFile(remapFile, &disk);
        if (!table)
            throw KvnError(kv::AnsiToUtf8(remapFile) +
                           " cannot be read as a remapping table (--reset makes it anew)");
    }
    for (const Change& change : changes)
        (*table)[change.index] = change.c;
    if (!kv::WriteRemapFile(remapFile, *table, &disk))
        throw KvnError(kv::AnsiToUtf8(remapFile) + " cannot be written");
    lock.Changed();
    if (o.reset)
        ResetDisplay();
}

} // namespace

void AddRemapVerb(CLI::App& app) {
    static RemapOptions o;
    CLI::App* verb = app.add_subcommand(
        "remap", "Show or change the key remapping table of a macro file (its .KVS file)");
    verb->add_option("FILE", o.path, "The macro file")->required();
    verb->add_option("--set", o.sets,
                     "KEY=CHAR: the key (one character of A-Z a-z 0-9 and the punctuation keys "
                     "except { and |, or space) now types CHAR: one character, none, space or "
                     "#CODE; one change per use")
        ->allow_extra_args(false);
    verb->add_flag("--reset", o.reset,
                   "Back to the default table, nothing remapped (before any --set); also "
                   "restores the keyboard of the display in DISPLAY where a Keyvane that was "
                   "killed left it remapped");
    verb->add_option("--wait", o.wait,
                     "With Network Mode on: wait up to this many seconds for another copy to "
                     "free the shared file (default 0)")
        ->check(CLI::NonNegativeNumber);
    verb->footer("Without --set or --reset, prints the table as 93 lines KEY<TAB>CHAR, none "
                 "for a key that types nothing.");
    verb->callback([] { Remap(o); });
}

} // namespace kvn
