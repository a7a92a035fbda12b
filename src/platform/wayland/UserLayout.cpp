#include "platform/wayland/UserLayout.h"

#include "platform/wayland/SwayIpc.h"

#include <xkbcommon/xkbregistry.h>

#include <QJsonArray>
#include <QJsonObject>

namespace kv::wayland {

std::optional<LayoutName> LayoutOfDescription(const std::string& description) {
    rxkb_context* registry = rxkb_context_new(RXKB_CONTEXT_NO_FLAGS);
    if (!registry)
        return std::nullopt;
    std::optional<LayoutName> found;
    if (rxkb_context_parse_default_ruleset(registry)) {
        for (rxkb_layout* l = rxkb_layout_first(registry); l && !found; l = rxkb_layout_next(l)) {
            const char* d = rxkb_layout_get_description(l);
            if (d && description == d) {
                const char* variant = rxkb_layout_get_variant(l);
                found = LayoutName{rxkb_layout_get_name(l), variant ? variant : ""};
            }
        }
    }
    rxkb_context_unref(registry);
    return found;
}

std::optional<std::string> ActiveLayoutDescription(SwayIpc& ipc) {
    const auto reply = ipc.Request(SwayRequest::GetInputs, "");
    if (!reply || !reply->isArray())
        return std::nullopt;
    for (const QJsonValue& input : reply->array()) {
        const QJsonObject o = input.toObject();
        if (o.value("type").toString() != QLatin1String("keyboard"))
            continue;
        const QString active = o.value("xkb_active_layout_name").toString();
        if (!active.isEmpty())
            return active.toStdString();
    }
    return std::nullopt;
}

std::optional<std::string> LayoutChangeOf(const QJsonObject& event) {
    const QString change = event.value("change").toString();
    if (change != QLatin1String("xkb_layout") && change != QLatin1String("xkb_keymap"))
        return std::nullopt;
    const QJsonObject input = event.value("input").toObject();
    const QString active = input.value("xkb_active_layout_name").toString();
    if (input.value("type").toString() != QLatin1String("keyboard") || active.isEmpty())
        return std::nullopt;
    return active.toStdString();
}

xkb_keymap* UserKeymap(xkb_context* context, const std::optional<LayoutName>& layout) {
    if (layout) {
        const xkb_rule_names names{nullptr, nullptr, layout->layout.c_str(),
                                   layout->variant.c_str(), nullptr};
        if (xkb_keymap* keymap =
                xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS))
            return keymap;
    }
    // Empty names: xkbcommon fills them from XKB_DEFAULT_LAYOUT and the rest, then "us".
    return xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
}

} // namespace kv::wayland

namespace kv::wayland {

xkb_keymap* KeymapOfLayoutChange(const QJsonObject& event) {
    const auto description = LayoutChangeOf(event);
    const auto layout = description ? LayoutOfDescription(*description) : std::nullopt;
    if (!layout)
        return nullptr;
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context)
        return nullptr;
    xkb_keymap* keymap = UserKeymap(context, layout);
    xkb_context_unref(context);
    return keymap;
}

} // namespace kv::wayland
