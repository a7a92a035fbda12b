#include "platform/x11/X11KeyRemap.h"

#include "engine/remap/RemapTable.h"
#include "platform/x11/RemapRecord.h"
#include "platform/x11/VirtualKeys.h"

// xcb's XKB header names a field "explicit"; C++ reserves the word.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace kv::x11 {

namespace {

// The keysyms of every key as XKB holds them: for each key its groups and levels, with the
// key types that say which modifiers pick a level. Only the keysyms are ever rewritten, so a
// key keeps its types and groups (a German key keeps its AltGr level); the old protocol's
// way of changing a key would make the server guess them anew.
struct Keymap {
    xcb_keycode_t min = 0;
    xcb_keycode_t max = 0;
    std::map<xcb_keycode_t, xcb_xkb_key_sym_map_t> heads;
    std::map<xcb_keycode_t, X11KeyRemap::Row> rows;

    X11KeyRemap::Row RowOf(xcb_keycode_t k) const {
        auto found = rows.find(k);
        return found == rows.end() ? X11KeyRemap::Row{} : found->second;
    }
};

bool ReadKeymap(XcbConnection& x, Keymap& map) {
    XcbPtr<xcb_xkb_use_extension_reply_t> xkb(
        xcb_xkb_use_extension_reply(x.Raw(), xcb_xkb_use_extension(x.Raw(), 1, 0), nullptr));
    if (!xkb || !xkb->supported)
        return false;
    const xcb_setup_t* setup = xcb_get_setup(x.Raw());
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    XcbPtr<xcb_xkb_get_map_reply_t> reply(xcb_xkb_get_map_reply(
        x.Raw(),
        xcb_xkb_get_map(x.Raw(), XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_MAP_PART_KEY_SYMS, 0, 0, 0,
                        setup->min_keycode, count, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),
        nullptr));
    if (!reply || !(reply->present & XCB_XKB_MAP_PART_KEY_SYMS))
        return false;
    map.min = reply->minKeyCode;
    map.max = reply->maxKeyCode;
    // The key symbol maps follow the reply's fixed part, each a head and its keysyms.
    const auto* at = reinterpret_cast<const std::uint8_t*>(reply.get() + 1);
    const std::uint8_t* end =
        reinterpret_cast<const std::uint8_t*>(reply.get()) + 32 + 4 * std::size_t{reply->length};
    for (int i = 0; i < reply->nKeySyms; ++i) {
        xcb_xkb_key_sym_map_t head;
        if (at + sizeof head > end)
            return false;
        std::memcpy(&head, at, sizeof head);
        at += sizeof head;
        if (at + 4 * std::size_t{head.nSyms} > end)
            return false;
        X11KeyRemap::Row row(head.nSyms);
        if (head.nSyms > 0)
            std::memcpy(row.data(), at, 4 * std::size_t{head.nSyms});
        at += 4 * std::size_t{head.nSyms};
        const auto keycode = static_cast<xcb_keycode_t>(reply->firstKeySym + i);
        map.heads[keycode] = head;
        map.rows[keycode] = std::move(row);
    }
    return !map.rows.empty();
}

// Writes the keysyms of keys, each as many as the key has now, one request for each run of
// keys that lie side by side: the server changes no key that a request leaves out.
std::size_t WriteRows(XcbConnection& x, const Keymap& now,
                      const std::map<xcb_keycode_t, X11KeyRemap::Row>& rows) {
    std::size_t requests = 0;
    for (auto it = rows.begin(); it != rows.end();) {
        auto end = std::next(it);
        while (end != rows.end() && end->first == std::prev(end)->first + 1)
            ++end;
        std::vector<std::uint8_t> values;
        std::size_t total = 0;
        for (auto r = it; r != end; ++r) {
            xcb_xkb_key_sym_map_t head = now.heads.at(r->first);
            head.nSyms = static_cast<std::uint16_t>(r->second.size());
            const auto* h = reinterpret_cast<const std::uint8_t*>(&head);
            values.insert(values.end(), h, h + sizeof head);
            const auto* syms = reinterpret_cast<const std::uint8_t*>(r->second.data());
            values.insert(values.end(), syms, syms + 4 * r->second.size());
            total += r->second.size();
        }
        xcb_xkb_set_map(x.Raw(), XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_MAP_PART_KEY_SYMS,
                        XCB_XKB_SET_MAP_FLAGS_RECOMPUTE_ACTIONS, now.min, now.max, 0, 0, it->first,
                        static_cast<std::uint8_t>(std::distance(it, end)),
                        static_cast<std::uint16_t>(total), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                        0, 0, values.data());
        ++requests;
        it = end;
    }
    // In force before anyone's next key press.
    x.Sync();
    return requests;
}

// What each key's keysym becomes: the character the table gives it, VoidSymbol for none.
std::map<xcb_keysym_t, xcb_keysym_t> Substitutions(const RemapTable& table) {
    std::map<xcb_keysym_t, xcb_keysym_t> swap;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto key = static_cast<std::uint8_t>(RemapKey(i));
        if (table[i] == key)
            continue;
        swap[key] =
            table[i] == 0 ? XKB_KEY_VoidSymbol : xkb_utf32_to_keysym(Cp1252ToUnicode(table[i]));
    }
    return swap;
}

} // namespace

X11KeyRemap::X11KeyRemap(XcbConnection& x, std::function<bool(xcb_keycode_t)> spare)
    : x_(x), spare_(std::move(spare)), table_(DefaultRemapTable()) {
    if (const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(x_.Raw(), &xcb_xkb_id);
        xkb && xkb->present)
        xkbEvent_ = xkb->first_event;
    follow_.setSingleShot(true);
    follow_.setInterval(0);
    QObject::connect(&follow_, &QTimer::timeout, [this] { Put(table_); });
    listener_ = x_.AddListener([this](const xcb_generic_event_t& ev) { OnEvent(ev); });
}

X11KeyRemap::~X11KeyRemap() {
    Restore();
    // The connection outlives us, and others still hand its events round.
    x_.RemoveListener(listener_);
}

void X11KeyRemap::OnEvent(const xcb_generic_event_t& ev) {
    const std::uint8_t type = ev.response_type & 0x7F;
    bool keymap = false;
    if (type == XCB_MAPPING_NOTIFY) {
        keymap =
            reinterpret_cast<const xcb_mapping_notify_event_t&>(ev).request == XCB_MAPPING_KEYBOARD;
    } else if (xkbEvent_ != 0 && type == xkbEvent_) {
        // The XKB events share one code; the second byte tells them apart.
        const std::uint8_t xkbType = reinterpret_cast<const std::uint8_t*>(&ev)[1];
        keymap = xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkbType == XCB_XKB_MAP_NOTIFY;
    }
    // Our own changes come back here too; following them finds nothing to do.
    if (keymap && (!changed_.empty() || table_ != DefaultRemapTable()))
        follow_.start();
}

bool X11KeyRemap::Apply(const RemapTable& table) {
    table_ = table;
    return Put(table_);
}

void X11KeyRemap::Restore() {
    table_ = DefaultRemapTable();
    follow_.stop();
    if (!changed_.empty())
        Put(table_);
}

bool X11KeyRemap::Put(const RemapTable& table) {
    Keymap map;
    if (!ReadKeymap(x_, map))
        return false;
    const std::map<xcb_keysym_t, xcb_keysym_t> swap = Substitutions(table);
    std::map<xcb_keycode_t, ChangedRow> next;
    std::map<xcb_keycode_t, Row> writes;
    // While rows are being written, the record names every row that is or was ours.
    std::map<xcb_keycode_t, ChangedRow> recorded = changed_;
    for (const auto& [keycode, current] : map.rows) {
        if (spare_ && spare_(keycode))
            continue;
        // A row that no longer stands as we wrote it was changed by someone else: what it
        // holds now is the keyboard's own.
        Row base = current;
        if (auto ours = changed_.find(keycode);
            ours != changed_.end() && ours->second.applied == current)
            base = ours->second.original;
        else
            recorded.erase(keycode);
        Row want = base;
        for (xcb_keysym_t& s : want) {
            if (auto to = swap.find(s); to != swap.end())
                s = to->second;
        }
        if (want != base) {
            next[keycode] = ChangedRow{base, want, map.heads.at(keycode).width};
            recorded[keycode] = next[keycode];
        }
        if (want != current)
            writes[keycode] = want;
    }
    // The record holds changed_ between calls.
    bool ok = true;
    std::map<xcb_keycode_t, ChangedRow> saved = changed_;
    if (!writes.empty()) {
        // The record comes first: a Keyvane killed in between leaves nothing unrecorded.
        if (recorded != saved) {
            ok = SaveRecord(recorded);
            saved = recorded;
        }
        requests_ += WriteRows(x_, map, writes);
    }
    changed_ = std::move(next);
    if (saved != changed_)
        ok = SaveRecord(changed_) && ok;
    return ok;
}

std::optional<xcb_keysym_t> X11KeyRemap::Unremapped(xcb_keycode_t keycode, unsigned group,
                                                    unsigned level) const {
    auto found = changed_.find(keycode);
    if (found == changed_.end() || level >= found->second.width)
        return std::nullopt;
    const std::size_t at = std::size_t{group} * found->second.width + level;
    if (at >= found->second.original.size())
        return std::nullopt;
    return found->second.original[at];
}

bool X11KeyRemap::SaveRecord(const std::map<xcb_keycode_t, ChangedRow>& rows) {
    if (recordFile_.empty())
        return true;
    std::error_code ec;
    if (rows.empty()) {
        std::filesystem::remove(recordFile_, ec);
        return !ec;
    }
    RemapRecord record;
    for (const auto& [keycode, row] : rows)
        record[keycode] = {row.original, row.applied};
    const std::string text = FormatRemapRecord(record);
    if (durable_) {
        std::string error;
        return durable_->ReplaceWhole(recordFile_, text, &error);
    }
    const std::string temp = recordFile_ + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush())
            return false;
    }
    std::filesystem::rename(temp, recordFile_, ec);
    return !ec;
}

void X11KeyRemap::SetRecordFile(std::string path, DurableFiles* durable) {
    recordFile_ = std::move(path);
    durable_ = durable;
    std::string error;
    if (RestoreLeftover(x_, recordFile_, &error) < 0)
        std::fprintf(stderr, "keyvane: %s\n", error.c_str());
}

int X11KeyRemap::RestoreLeftover(XcbConnection& x, const std::string& recordFile,
                                 std::string* error) {
    std::string text;
    const RecordFile file = ReadRemapRecordFile(recordFile, text);
    if (file == RecordFile::Missing)
        return 0;
    const std::optional<RemapRecord> rows =
        file == RecordFile::Read ? ParseRemapRecord(text) : std::nullopt;
    if (!rows) {
        if (error)
            *error = "the record of the remapped keys in " + recordFile +
                     " cannot be read; the keyboard was left as it is";
        return -1;
    }
    Keymap map;
    if (!ReadKeymap(x, map)) {
        if (error)
            *error = "the keyboard mapping cannot be read";
        return -1;
    }
    std::map<xcb_keycode_t, Row> writes;
    for (const auto& [keycode, row] : *rows) {
        // Only a key that still has what we wrote, and as many keysyms as it had before.
        const X11KeyRemap::Row now = map.RowOf(keycode);
        if (!now.empty() && now == row.applied && row.original.size() == now.size())
            writes[keycode] = row.original;
    }
    WriteRows(x, map, writes);
    std::error_code ec;
    std::filesystem::remove(recordFile, ec);
    return static_cast<int>(writes.size());
}

std::string X11KeyRemap::RecordFileName(const std::string& folder, std::string display) {
    if (display.empty()) {
        const char* env = std::getenv("DISPLAY");
        display = env ? env : "";
    }
    // One record per display, named so that any display string makes a plain file name.
    for (char& c : display) {
        if (c == '/' || c == '\0')
            c = '_';
    }
    return folder + "/keyvane-remap." + display;
}

} // namespace kv::x11
