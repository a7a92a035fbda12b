#include "platform/x11/KeyboardGrab.h"

#include <xcb/xinput.h>

#include <string_view>

namespace kv::x11 {
namespace {

void AddKeysDown(const std::uint8_t (&keys)[32], std::vector<bool>& down) {
    for (unsigned k = 8; k < 256; ++k)
        if ((keys[k / 8] >> (k % 8)) & 1)
            down[k] = true;
}

std::vector<xkb_keycode_t> Keycodes(const std::vector<bool>& down) {
    std::vector<xkb_keycode_t> keys;
    for (unsigned k = 8; k < 256; ++k)
        if (down[k])
            keys.push_back(k);
    return keys;
}

} // namespace

KeyboardGrab::KeyboardGrab(XcbConnection& x) : x_(x) {
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(x_.Raw(), &xcb_input_id);
    if (!ext || !ext->present)
        return;
    XcbPtr<xcb_input_xi_query_version_reply_t> version(xcb_input_xi_query_version_reply(
        x_.Raw(), xcb_input_xi_query_version(x_.Raw(), 2, 0), nullptr));
    if (!version || version->major_version < 2)
        return;
    opcode_ = ext->major_opcode;
    listener_ = x_.AddListener([this](const xcb_generic_event_t& ev) { OnEvent(ev); });
    // Keyboards plugged in or out: the list is read again before the next grab.
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL, 1}, XCB_INPUT_XI_EVENT_MASK_HIERARCHY};
    xcb_input_xi_select_events(x_.Raw(), x_.Root(), 1, &mask.head);
}

KeyboardGrab::~KeyboardGrab() {
    if (!opcode_)
        return;
    Ungrab();
    x_.RemoveListener(listener_);
}

void KeyboardGrab::FindKeyboards() {
    XcbPtr<xcb_input_xi_query_device_reply_t> list(xcb_input_xi_query_device_reply(
        x_.Raw(), xcb_input_xi_query_device(x_.Raw(), XCB_INPUT_DEVICE_ALL), nullptr));
    if (!list)
        return;
    keyboards_.clear();
    keyboardsStale_ = false;
    for (auto it = xcb_input_xi_query_device_infos_iterator(list.get()); it.rem;
         xcb_input_xi_device_info_next(&it)) {
        const xcb_input_xi_device_info_t* d = it.data;
        if (d->type != XCB_INPUT_DEVICE_TYPE_SLAVE_KEYBOARD || !d->enabled)
            continue;
        const std::string_view name(xcb_input_xi_device_info_name(d),
                                    xcb_input_xi_device_info_name_length(d));
        if (name.find("XTEST") == std::string_view::npos)
            keyboards_.push_back(d->deviceid);
    }
}

std::optional<KeyboardGrab::Down> KeyboardGrab::Grab() {
    if (!opcode_ || Grabbed())
        return std::nullopt;
    if (keyboardsStale_)
        FindKeyboards();
    const std::uint32_t keys =
        XCB_INPUT_XI_EVENT_MASK_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_KEY_RELEASE;
    // All asked at once: the server answers in order, so the keys read are those of the
    // moment the keyboards were taken.
    std::vector<xcb_input_xi_grab_device_cookie_t> grabs;
    std::vector<xcb_input_query_device_state_cookie_t> states;
    for (std::uint16_t id : keyboards_) {
        grabs.push_back(xcb_input_xi_grab_device(
            x_.Raw(), x_.Root(), XCB_CURRENT_TIME, XCB_NONE, id, XCB_INPUT_GRAB_MODE_22_ASYNC,
            XCB_INPUT_GRAB_MODE_22_ASYNC, XCB_INPUT_GRAB_OWNER_NO_OWNER, 1, &keys));
        states.push_back(xcb_input_query_device_state(x_.Raw(), static_cast<std::uint8_t>(id)));
    }
    const xcb_query_keymap_cookie_t core = xcb_query_keymap(x_.Raw());
    std::vector<bool> held(256, false);
    for (std::size_t i = 0; i < keyboards_.size(); ++i) {
        XcbPtr<xcb_input_xi_grab_device_reply_t> g(
            xcb_input_xi_grab_device_reply(x_.Raw(), grabs[i], nullptr));
        XcbPtr<xcb_input_query_device_state_reply_t> s(
            xcb_input_query_device_state_reply(x_.Raw(), states[i], nullptr));
        if (!g || g->status != XCB_GRAB_STATUS_SUCCESS)
            continue;
        devices_.push_back(keyboards_[i]);
        for (auto it = s ? xcb_input_query_device_state_classes_iterator(s.get())
                         : xcb_input_input_state_iterator_t{};
             it.rem; xcb_input_input_state_next(&it)) {
            if (it.data->class_id == XCB_INPUT_INPUT_CLASS_KEY)
                AddKeysDown(reinterpret_cast<const xcb_input_key_state_t*>(it.data)->keys, held);
        }
    }
    XcbPtr<xcb_query_keymap_reply_t> coreKeys(xcb_query_keymap_reply(x_.Raw(), core, nullptr));
    if (!Grabbed()) {
        // A device gone since the list was read: read it again next time.
        keyboardsStale_ = true;
        return std::nullopt;
    }
    std::vector<bool> down(256, false);
    if (coreKeys)
        AddKeysDown(coreKeys->keys, down);
    return Down{Keycodes(down), Keycodes(held)};
}

void KeyboardGrab::Ungrab() {
    if (!Grabbed())
        return;
    for (std::uint16_t id : devices_)
        xcb_input_xi_ungrab_device(x_.Raw(), XCB_CURRENT_TIME, id);
    devices_.clear();
    // The keys sent before the ungrab arrive ahead of the round trip's reply.
    x_.Sync();
    x_.DispatchEvents();
}

void KeyboardGrab::OnEvent(const xcb_generic_event_t& ev) {
    if ((ev.response_type & 0x7F) != XCB_GE_GENERIC)
        return;
    const auto& ge = reinterpret_cast<const xcb_ge_generic_event_t&>(ev);
    if (ge.extension != opcode_)
        return;
    if (ge.event_type == XCB_INPUT_HIERARCHY) {
        keyboardsStale_ = true;
        return;
    }
    if (ge.event_type != XCB_INPUT_KEY_PRESS && ge.event_type != XCB_INPUT_KEY_RELEASE)
        return;
    const auto& key = reinterpret_cast<const xcb_input_key_press_event_t&>(ev);
    keys_.emplace_back(key.detail, ge.event_type == XCB_INPUT_KEY_PRESS);
    // Handling a key may read the connection's events again (a keymap change): the keys
    // that come in then wait their turn, so that all are handled in the order pressed.
    if (handling_)
        return;
    handling_ = true;
    while (!keys_.empty()) {
        const auto [keycode, press] = keys_.front();
        keys_.pop_front();
        if (onKey)
            onKey(keycode, press);
    }
    handling_ = false;
}

} // namespace kv::x11
