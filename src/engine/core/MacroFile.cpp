#include "engine/core/MacroFile.h"

#include "engine/core/Ansi.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <stdexcept>
#include <system_error>

namespace kv {
namespace {

// Macro file names are Windows-1252 inside Keyvane; the file system gets UTF-8.
std::string OsPath(const std::string& ansi) {
    return AnsiToUtf8(ansi);
}

// The error of a name that is there but is no file of records (a folder, a pipe, a device):
// opening a pipe would wait for a writer forever.
constexpr int kNotAFile = DurableFiles::kNotAFile;

int NotAFile(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(OsPath(path), ec);
    if (ec)
        return ec.value() == ENOENT ? 0 : ec.value();
    if (std::filesystem::is_directory(status))
        return EISDIR;
    return std::filesystem::is_regular_file(status) ? 0 : kNotAFile;
}

// An open C stream that closes itself; the file is never kept open past one operation.
class Stream {
public:
    Stream(const std::string& path, const char* mode) : f_(nullptr) {
        err_ = NotAFile(path);
        if (err_ != 0)
            return;
        f_ = std::fopen(OsPath(path).c_str(), mode);
        err_ = f_ ? 0 : errno;
    }
    // To read, through the disk when there is one: it also refuses a pipe swapped in after
    // the look above, where fopen would wait for a writer.
    Stream(const std::string& path, DurableFiles* disk) : f_(nullptr) {
        err_ = NotAFile(path);
        if (err_ != 0)
            return;
        if (disk) {
            f_ = disk->OpenToRead(OsPath(path), &err_);
            return;
        }
        f_ = std::fopen(OsPath(path).c_str(), "rb");
        err_ = f_ ? 0 : errno;
    }
    ~Stream() {
        if (f_)
            std::fclose(f_);
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    explicit operator bool() const { return f_ != nullptr; }
    int Error() const { return err_; }

    bool Seek(std::uint64_t offset) {
        return Ok(std::fseek(f_, static_cast<long>(offset), SEEK_SET) == 0);
    }
    std::uint64_t Size() {
        if (std::fseek(f_, 0, SEEK_END) != 0) {
            err_ = errno;
            return 0;
        }
        const long s = std::ftell(f_);
        return s < 0 ? 0 : static_cast<std::uint64_t>(s);
    }
    // Reads up to n bytes; fewer only at the end of the file or on an error (see Failed).
    std::size_t Read(void* p, std::size_t n) {
        if (n == 0)
            return 0;
        const std::size_t got = std::fread(p, 1, n, f_);
        if (got < n && std::ferror(f_))
            err_ = errno ? errno : EIO;
        return got;
    }
    bool Write(const void* p, std::size_t n) { return n == 0 || Ok(std::fwrite(p, 1, n, f_) == n); }
    // Flushes and closes, so that a failure to write the last buffer is seen.
    bool Close() {
        const bool ok = std::fflush(f_) == 0 && std::fclose(f_) == 0;
        f_ = nullptr;
        return Ok(ok);
    }
    bool Failed() const { return err_ != 0; }

private:
    bool Ok(bool ok) {
        if (!ok && err_ == 0)
            err_ = errno ? errno : EIO;
        return ok;
    }

    std::FILE* f_;
    int err_ = 0;
};

std::uint64_t RecordOffset(int place) {
    return static_cast<std::uint64_t>(place - 1) * kRecordSize;
}

std::string Reason(int err) {
    return err == kNotAFile ? "it is not a file: a pipe, a device or a socket" : std::strerror(err);
}

} // namespace

MacroFile::MacroFile(Settings& settings, SharedBlock& block, Prompts& prompts, const Clock& clock)
    : settings_(settings), block_(block), prompts_(prompts), clock_(clock) {}

void MacroFile::Mirror(int place, const MacroRecord& rec) {
    settings_.names.nickname[static_cast<std::size_t>(place)] = rec.nickname;
    settings_.names.typeword[static_cast<std::size_t>(place)] = rec.typeword;
    block_.SetActivation(place, rec.activation);
    block_.SetScope(place, rec.scope);
    block_.SetScopeName(place, rec.scopeName);
    block_.SetActive(place, rec.active != 0);
    block_.SetTopMostOnly(place, rec.topMostOnly != 0);
}

void MacroFile::ReportIoError(const std::string& what, int err) const {
    prompts_.ShowMessage(
        "The macro file " + Path() + " could not be " + what + " (" + Reason(err) + ").", "Error");
}

std::unique_ptr<ChangeScope> MacroFile::HoldForChange() {
    // A name that is no file gets no lock file beside it; what uses it reports why.
    ChangeLock* lock = NotAFile(Path()) == 0 ? changeLock_ : nullptr;
    auto scope = std::make_unique<ChangeScope>(lock, changeDepth_, Path());
    if (Held(*scope) && lock && changeDepth_ == 1)
        Tidy(Path());
    return scope;
}

bool MacroFile::Tidy(const std::string& path) const {
    std::string error;
    if (!durable_ || durable_->Recover(OsPath(path), &error))
        return true;
    prompts_.ShowMessage("The macro file " + path +
                             " could not be completed from the copy that an interrupted "
                             "change left beside it (" +
                             Utf8ToAnsi(error) + ").",
                         "Error");
    return false;
}

void MacroFile::Changed() {
    if (changedHere)
        changedHere();
}

bool MacroFile::Held(const ChangeScope& scope) const {
    if (scope.Held())
        return true;
    prompts_.ShowMessage(
        "The macro file " + Path() + " cannot be changed now: " + scope.Error() + ".", "Error");
    return false;
}

LoadReport MacroFile::LoadMacroFile(const std::string& path) {
    LoadReport report;
    block_.SetMacroCount(0);
    // Whatever the load adds (a new file, the SYSTEM macros) is decided on the file as it
    // is under the lock. Without the lock the file is only read. A name that is no file
    // gets no lock file beside it.
    const bool isFile = NotAFile(path) == 0;
    const ChangeScope change(isFile ? changeLock_ : nullptr, changeDepth_, path);
    // What a change cut short left beside the file is finished or cleared before it is read.
    if (isFile && change.Held())
        Tidy(path);

    Stream in(path, durable_);
    if (!in) {
        if (in.Error() != ENOENT) {
            // The file is there but out of reach (permissions, a lock, the network): creating
            // a new one over it would destroy the user's macros.
            prompts_.ShowMessage("The macro file " + path + " could not be opened (" +
                                     Reason(in.Error()) + ").  It has been left unchanged.",
                                 "Error");
            return report;
        }
        if (!Held(change))
            return report;
        Stream created(path, "wxb");
        if (!created || !created.Close()) {
            prompts_.ShowMessage("New file could not be created.", "Error");
            return report;
        }
        report.created = true;
        Changed();
    } else {
        RecordBytes buf;
        int count = 0;
        for (;;) {
            const std::size_t got = in.Read(buf.data(), buf.size());
            if (got < buf.size()) {
                report.extraBytes = got; // a damaged partial record stays on disk untouched
                break;
            }
            ++report.recordsOnDisk;
            if (count == kMaxMacros) {
                // The rest is counted, not read: a file of gigabytes loads as fast as any.
                const std::uint64_t size = in.Size();
                const std::uint64_t rest = size - RecordOffset(kMaxMacros + 1);
                report.recordsOnDisk = static_cast<int>(
                    std::min<std::uint64_t>(size / kRecordSize, std::numeric_limits<int>::max()));
                report.recordsNotLoaded = report.recordsOnDisk - kMaxMacros;
                report.extraBytes = rest % kRecordSize;
                break;
            }
            // The hook reads the tables at any moment: fill the place before counting it.
            Mirror(count + 1, MacroRecord::Unpack(buf));
            block_.SetMacroCount(++count);
        }
        if (in.Failed()) {
            prompts_.ShowMessage("The macro file " + path + " could not be read (" +
                                     Reason(in.Error()) + ").",
                                 "Error");
            return report;
        }
        if (report.recordsNotLoaded > 0) {
            prompts_.ShowMessage(
                "The macro file " + path + " holds " + std::to_string(report.recordsOnDisk) +
                    " macros.  Only the first 500 were loaded; the other " +
                    std::to_string(report.recordsNotLoaded) + " remain in the file.",
                "Warning");
        }
    }
    report.opened = true;
    report.systemMacrosAdded = change.Held() ? AddSystemMacros() : 0;
    return report;
}

int MacroFile::AddSystemMacros() {
    bool present[4] = {};
    const int count = block_.MacroCount();
    for (int place = 1; place <= count; ++place) {
        if (block_.Scope(place) != static_cast<unsigned>(Scope::System))
            continue;
        const std::string name = block_.ScopeName(place);
        if (name.empty() || name[0] < '1' || name[0] > '4')
            continue;
        const SystemMacro& sys = kSystemMacros[name[0] - '1'];
        present[name[0] - '1'] = true;
        settings_.names.nickname[static_cast<std::size_t>(place)] = sys.nickname;
    }
    int added = 0;
    for (int i = 0; i < 4; ++i) {
        // A file already holding 500 macros has no place left; its own records come first.
        if (present[i] || block_.MacroCount() >= kMaxMacros)
            continue;
        MacroRecord rec;
        rec.nickname = kSystemMacros[i].nickname;
        rec.scopeName = std::string(1, kSystemMacros[i].digit);
        rec.activation = kSystemMacros[i].activation;
        rec.scope = static_cast<std::uint16_t>(Scope::System);
        rec.active = 1;
        rec.lastModified = ToDayCount(clock_.Now());
        block_.SetMacroCount(block_.MacroCount() + 1);
        if (!WriteMacroRecord(kAppend, rec)) {
            block_.SetMacroCount(block_.MacroCount() - 1);
            break;
        }
        ++added;
    }
    return added;
}

bool MacroFile::ReadMacroRecord(int place, MacroRecord& rec) const {
    if (place < 1)
        return false;
    Stream in(Path(), durable_);
    if (!in || !in.Seek(RecordOffset(place)))
        return false;
    RecordBytes buf;
    if (in.Read(buf.data(), buf.size()) != buf.size())
        return false;
    rec = MacroRecord::Unpack(buf);
    return true;
}

std::optional<std::string> MacroFile::ReadWhole(int& err) const {
    Stream in(Path(), durable_);
    if (!in) {
        err = in.Error();
        return std::nullopt;
    }
    const std::uint64_t size = in.Size();
    if (size > kMaxRewrite) {
        err = EFBIG;
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (in.Failed() || !in.Seek(0) || in.Read(bytes.data(), bytes.size()) != bytes.size()) {
        err = in.Error() ? in.Error() : EIO;
        return std::nullopt;
    }
    return bytes;
}

bool MacroFile::Rewrite(const std::function<bool(std::string&)>& edit) {
    const ChangeScope change(changeLock_, changeDepth_, Path());
    if (!Held(change))
        return false;
    // Held already by an outer scope, which tidied when it took the lock.
    if (changeDepth_ <= 1 && !Tidy(Path()))
        return false;
    int err = 0;
    std::optional<std::string> bytes = ReadWhole(err);
    if (!bytes) {
        if (err == EFBIG)
            ReportIoError("written", err);
        else
            prompts_.ShowMessage("Saving of keystrokes failed.", "Error");
        return false;
    }
    if (!edit(*bytes))
        return false;
    if (mayWrite && !mayWrite())
        return false;
    std::string error;
    if (durable_) {
        if (!durable_->ReplaceWhole(OsPath(Path()), *bytes, &error)) {
            prompts_.ShowMessage("The macro file " + Path() + " could not be written (" +
                                     Utf8ToAnsi(error) + ").  It has been left unchanged.",
                                 "Error");
            return false;
        }
    } else if (!ReplacePlainly(*bytes)) {
        return false;
    }
    Changed();
    return true;
}

// Without a durable writer (tests): beside the file and renamed over it, unflushed.
bool MacroFile::ReplacePlainly(const std::string& bytes) {
    namespace fs = std::filesystem;
    std::mt19937_64 random{std::random_device{}()};
    const std::string temp = Path() + ".new-" + std::to_string(random() % 1000000007ULL);
    int err = 0;
    {
        Stream out(temp, "wxb");
        if (!out)
            err = out.Error();
        else if (!out.Write(bytes.data(), bytes.size()) || !out.Close())
            err = out.Error();
    }
    std::error_code ec;
    if (err == 0) {
        fs::permissions(OsPath(temp), fs::status(OsPath(Path()), ec).permissions(), ec);
        fs::rename(OsPath(temp), OsPath(Path()), ec);
        err = ec.value();
    }
    if (err != 0) {
        fs::remove(OsPath(temp), ec);
        ReportIoError("written", err);
        return false;
    }
    return true;
}

bool MacroFile::WriteMacroRecord(int place, const MacroRecord& rec) {
    if (place == kAppend) {
        // The caller counted the new macro in already.
        block_.SetMacroCount(block_.MacroCount() - 1);
        if (!AppendMacroRecords({rec}).empty())
            return true;
        block_.SetMacroCount(block_.MacroCount() + 1);
        return false;
    }
    if (place < 1 || place > kMaxMacros)
        return false;
    const RecordBytes packed = rec.Pack();
    const bool ok = Rewrite([&](std::string& bytes) {
        const std::size_t at = static_cast<std::size_t>(RecordOffset(place));
        if (bytes.size() < at + kRecordSize)
            bytes.resize(at + kRecordSize, '\0');
        std::copy(packed.begin(), packed.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
        return true;
    });
    if (!ok)
        return false;
    lastWritten_ = place;
    Mirror(place, rec);
    return true;
}

std::vector<int> MacroFile::AppendMacroRecords(const std::vector<MacroRecord>& records) {
    std::vector<int> places;
    const bool ok = Rewrite([&](std::string& bytes) {
        // After the last whole record of the file as it is now: another program may have
        // appended since it was loaded. A damaged partial record at the end stays last.
        const std::size_t end = bytes.size() - bytes.size() % kRecordSize;
        const int first = static_cast<int>(end / kRecordSize) + 1;
        if (first + static_cast<int>(records.size()) - 1 > kMaxMacros) {
            prompts_.ShowMessage("Maximum number of hot keys has been reached.  Add not allowed.",
                                 "Error");
            return false;
        }
        std::string added;
        for (const MacroRecord& rec : records) {
            const RecordBytes packed = rec.Pack();
            added.append(reinterpret_cast<const char*>(packed.data()), packed.size());
            places.push_back(first + static_cast<int>(places.size()));
        }
        bytes.insert(end, added);
        return true;
    });
    if (!ok || places.empty())
        return {};
    lastWritten_ = places.back();
    if (places.front() != block_.MacroCount() + 1) {
        // Others changed the file meanwhile: the tables follow the whole file.
        LoadMacroFile(Path());
    } else {
        // The hook reads the tables at any moment: each place is filled before it counts.
        for (std::size_t i = 0; i < records.size(); ++i) {
            Mirror(places[i], records[i]);
            block_.SetMacroCount(places[i]);
        }
    }
    return places;
}

bool MacroFile::DeleteMacroRecord(int place, const std::function<bool(MacroRecord&)>& adjust) {
    return place >= 1 && Rewrite([&](std::string& bytes) {
               const std::size_t at = static_cast<std::size_t>(RecordOffset(place));
               if (at + kRecordSize > bytes.size())
                   return false;
               bytes.erase(at, kRecordSize);
               for (std::size_t r = 0; adjust && r + kRecordSize <= bytes.size();
                    r += kRecordSize) {
                   auto* first = reinterpret_cast<std::uint8_t*>(bytes.data() + r);
                   MacroRecord rec = MacroRecord::Unpack(
                       std::span<const std::uint8_t, kRecordSize>(first, kRecordSize));
                   if (!adjust(rec))
                       continue;
                   const RecordBytes packed = rec.Pack();
                   std::copy(packed.begin(), packed.end(), first);
               }
               return true;
           });
}

bool MacroFile::SetMacroActive(int place, bool on) {
    return place >= 1 && Rewrite([&](std::string& bytes) {
               const std::size_t at = static_cast<std::size_t>(RecordOffset(place));
               if (at + kRecordSize > bytes.size())
                   return false;
               bytes[at + 97] = static_cast<char>(on ? 1 : 0);
               return true;
           });
}

std::optional<std::string> NotAFileReason(const std::string& path) {
    const int err = NotAFile(path);
    if (err == 0)
        return std::nullopt;
    return Reason(err);
}

std::FILE* OpenToRead(const std::string& path, DurableFiles* disk) {
    if (NotAFile(path) != 0)
        return nullptr;
    if (!disk)
        return std::fopen(OsPath(path).c_str(), "rb");
    int err = 0;
    return disk->OpenToRead(OsPath(path), &err);
}

RecordScan ScanMacroFile(const std::string& path, DurableFiles* disk) {
    Stream in(path, disk);
    if (!in)
        throw std::runtime_error(OsPath(path) + ": " + Reason(in.Error()));
    RecordScan scan;
    RecordBytes buf;
    for (;;) {
        if (scan.records.size() == static_cast<std::size_t>(kMaxMacros)) {
            // Keyvane never loads more: the rest is counted, not read.
            const std::uint64_t size = in.Size();
            scan.recordsOnDisk = size / kRecordSize;
            scan.extraBytes = size % kRecordSize;
            break;
        }
        const std::size_t got = in.Read(buf.data(), buf.size());
        if (got < buf.size()) {
            scan.extraBytes = got;
            break;
        }
        scan.records.push_back(MacroRecord::Unpack(buf));
        scan.recordsOnDisk = scan.records.size();
    }
    if (in.Failed())
        throw std::runtime_error(OsPath(path) + ": " + Reason(in.Error()));
    return scan;
}

bool IsMacroFileName(const std::string& path) {
    return path.size() >= 4 && AnsiUpper(path.substr(path.size() - 4)) == ".KVN";
}

std::string FileTitle(const std::string& path) {
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
}

} // namespace kv
