#pragma once
// The key remapper on X11. The keys whose characters the table changes get the new keysyms
// in the server's keyboard mapping, so every program sees the new character at once and no
// keystroke takes a detour through Keyvane. Only the rows of those keys are rewritten, and
// only when they change: each change makes every client read the keymap again and window
// managers take their grabs again. A change anyone else makes (another layout, a keyboard
// plugged in, a resume) is followed at once: the remapping is laid over the new keymap.
//
// Before a row is changed, a record of it (the row as it was, the row as we write it) is
// kept in a file, so that a Keyvane that was killed can be mended by the next start or by
// `kvn remap --reset`: a remapping must never outlive Keyvane.

#include "engine/ports/DurableFiles.h"
#include "engine/ports/KeyRemap.h"
#include "platform/x11/XcbConnection.h"

#include <QTimer>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kv::x11 {

class X11KeyRemap : public KeyRemap {
public:
    using Row = std::vector<xcb_keysym_t>;
    struct ChangedRow {
        Row original;           // before we changed it
        Row applied;            // as we wrote it
        std::uint8_t width = 0; // keysyms per group
        bool operator==(const ChangedRow&) const = default;
    };

    // `spare`: keycodes Keyvane binds for its own typing, which are never remapped.
    X11KeyRemap(XcbConnection& x, std::function<bool(xcb_keycode_t)> spare);
    // Restores the keyboard.
    ~X11KeyRemap() override;
    X11KeyRemap(const X11KeyRemap&) = delete;
    X11KeyRemap& operator=(const X11KeyRemap&) = delete;

    // Where the record of the changed rows is kept (written through `durable` when given).
    // Rows that a Keyvane ended without restoring left behind are put back first.
    void SetRecordFile(std::string path, DurableFiles* durable);

    bool Apply(const RemapTable& table) override;
    void Restore() override;

    // The rows changed now, and how many change requests were sent so far.
    const std::map<xcb_keycode_t, ChangedRow>& Changed() const { return changed_; }
    std::size_t Requests() const { return requests_; }
    // The keysym a changed key had at a group and level before we changed it; nullopt for
    // a key we left alone.
    std::optional<xcb_keysym_t> Unremapped(xcb_keycode_t keycode, unsigned group,
                                           unsigned level) const;

    // Puts back the rows a record names where they still stand as we wrote them, and
    // removes the record. The number of rows put back; -1 with `error` when the record
    // exists but cannot be read (it is then left alone).
    static int RestoreLeftover(XcbConnection& x, const std::string& recordFile, std::string* error);
    // The record's file name for a display ("" for $DISPLAY) in a folder.
    static std::string RecordFileName(const std::string& folder, std::string display = {});

private:
    bool Put(const RemapTable& table);
    bool SaveRecord(const std::map<xcb_keycode_t, ChangedRow>& rows);
    void OnEvent(const xcb_generic_event_t& ev);

    XcbConnection& x_;
    std::function<bool(xcb_keycode_t)> spare_;
    RemapTable table_;
    std::map<xcb_keycode_t, ChangedRow> changed_;
    std::string recordFile_;
    DurableFiles* durable_ = nullptr;
    std::size_t requests_ = 0;
    std::uint8_t xkbEvent_ = 0;
    std::size_t listener_ = 0;
    QTimer follow_;
};

} // namespace kv::x11
