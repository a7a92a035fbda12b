#include "app/kvn/KvnLock.h"

#include "app/kvn/Kvn.h"
#include "engine/core/SettingsFile.h"

#include <chrono>
#include <thread>

namespace kvn {

KvnLock::KvnLock(const std::string& macroFile, int waitSeconds)
    : lock_(settings_, files_, clock_, quiet_, *this) {
    const kv::KeyvanePaths paths = Paths();
    kv::ReadSettingsFile(paths.ProfileFile(), paths.DefaultMacroFile(), settings_);
    settings_.currentFile = macroFile;
    lock_.ReadSyncRecord();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
    for (int changes = 0;;) {
        quiet_.Clear();
        if (!lock_.FileInUse())
            return;
        const kv::fake::PromptRecord said = quiet_.Records().back();
        // The counter moved: kvn reads the file only now, so it tries again at once (as long
        // as other copies do not keep changing it).
        if (said.text == kv::kFileChangedText && ++changes < 100)
            continue;
        if (std::chrono::steady_clock::now() >= deadline) {
            // A damaged sync file is reported once, then only as "in use": say why.
            ConsolePrompts prompts;
            if (!lock_.Damage().empty())
                prompts.ShowMessage(lock_.Damage(), "Error");
            else
                prompts.ShowMessage(said.text, said.caption);
            throw KvnFailed{};
        }
        // Kvn is no event loop: it sleeps between its tries.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
}

void KvnLock::Guard(kv::MacroFile& file) {
    file.mayWrite = [this] {
        quiet_.Clear();
        if (lock_.MayWrite())
            return true;
        ConsolePrompts prompts;
        for (const kv::fake::PromptRecord& said : quiet_.Records())
            prompts.ShowMessage(said.text, said.caption);
        return false;
    };
}

KvnLock::~KvnLock() {
    lock_.ReleaseSyncFile(changed_);
}

} // namespace kvn
