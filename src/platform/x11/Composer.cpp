#include "platform/x11/Composer.h"

#include <xkbcommon/xkbcommon-compose.h>

#include <cstdlib>
#include <utility>

namespace kv::x11 {
namespace {

// The locale whose character type the programs follow, as setlocale() would find it.
std::string EnvironmentLocale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return "C";
}

} // namespace

Composer::Composer(std::string locale) : locale_(std::move(locale)) {}

Composer::~Composer() {
    xkb_compose_state_unref(state_);
    xkb_compose_table_unref(table_);
}

bool Composer::Load() {
    if (std::exchange(tried_, true))
        return state_ != nullptr;
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context)
        return false;
    const std::string wanted = locale_.empty() ? EnvironmentLocale() : locale_;
    // A locale the system has no table for still gets the common sequences of UTF-8.
    for (const std::string& locale : {wanted, std::string("en_US.UTF-8")}) {
        table_ = xkb_compose_table_new_from_locale(context, locale.c_str(),
                                                   XKB_COMPOSE_COMPILE_NO_FLAGS);
        if (table_)
            break;
    }
    xkb_context_unref(context);
    if (table_)
        state_ = xkb_compose_state_new(table_, XKB_COMPOSE_STATE_NO_FLAGS);
    return state_ != nullptr;
}

Composer::Outcome Composer::Feed(xkb_keysym_t sym) {
    if (!Load() || xkb_compose_state_feed(state_, sym) == XKB_COMPOSE_FEED_IGNORED)
        return Outcome::Plain; // modifiers leave a sequence as it is
    switch (xkb_compose_state_get_status(state_)) {
    case XKB_COMPOSE_COMPOSING:
        return Outcome::Pending;
    case XKB_COMPOSE_COMPOSED: {
        char utf8[64] = {};
        const int n = xkb_compose_state_get_utf8(state_, utf8, sizeof utf8);
        text_.assign(utf8, n > 0 && static_cast<std::size_t>(n) < sizeof utf8
                               ? static_cast<std::size_t>(n)
                               : 0);
        xkb_compose_state_reset(state_);
        return Outcome::Composed;
    }
    case XKB_COMPOSE_CANCELLED:
        // The programs drop a sequence that leads nowhere, with the key that ended it.
        xkb_compose_state_reset(state_);
        return Outcome::Pending;
    case XKB_COMPOSE_NOTHING:
        break;
    }
    return Outcome::Plain;
}

void Composer::Reset() {
    if (state_)
        xkb_compose_state_reset(state_);
}

} // namespace kv::x11
