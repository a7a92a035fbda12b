// The sync file: any bytes as the sync record, through the lock's whole decision, never
// crash it, and a record that decodes encodes to the same 14 bytes.

#include "engine/mainwin/NetworkSharing.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/RecordingPrompts.h"

#include <cstdlib>
#include <cstring>

namespace {

class BytesSyncFiles : public kv::SyncFiles {
public:
    std::string bytes;
    Read ReadRecord(const std::string&, std::string& out, std::string*) override {
        out = bytes.substr(0, 14);
        return out.size() < 14 ? Read::Torn : Read::Ok;
    }
    Create CreateRecord(const std::string&, const std::string& b, const std::string&,
                        std::string*) override {
        if (!bytes.empty())
            return Create::Exists;
        bytes = b;
        return Create::Made;
    }
    bool WriteRecord(const std::string&, const std::string& b, std::string*) override {
        bytes = b;
        return true;
    }
    bool Guard(const std::string&, std::string*) override { return true; }
    void Unguard(const std::string&) override {}
};

struct Host : kv::NetworkHost {
    void ReloadMacroFile() override {}
    void HeartbeatTimer(bool) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (const auto r = kv::DecodeSyncRecord(input)) {
        const std::string again = kv::EncodeSyncRecord(*r);
        if (std::memcmp(again.data(), input.data(), 14) != 0)
            std::abort();
    }
    kv::Settings settings;
    settings.networkMode = true;
    settings.currentFile = "/nowhere/work.kvn";
    BytesSyncFiles files;
    files.bytes = input;
    kv::fake::FakeClock clock;
    kv::fake::RecordingPrompts prompts;
    Host host;
    kv::NetworkLock lock(settings, files, clock, prompts, host);
    lock.ReadSyncRecord();
    for (int i = 0; i < 4; ++i) {
        if (!lock.FileInUse())
            lock.ReleaseSyncFile(i % 2 == 0);
        clock.Advance(std::chrono::seconds(40));
        lock.NetTimerTimer();
        lock.SyncTimerTimer();
    }
    return 0;
}
