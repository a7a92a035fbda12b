#pragma once
// Dead keys and compose sequences as the user's programs read them: the compose table of the
// user's locale, the one the toolkits load through xkbcommon, fed with the keys the user
// presses. A dead key (´ on a German keyboard) or Multi_key types nothing by itself; the key
// that ends the sequence types the composed character instead of its own.

#include <xkbcommon/xkbcommon.h>

#include <string>

struct xkb_compose_table;
struct xkb_compose_state;

namespace kv::x11 {

class Composer {
public:
    enum class Outcome {
        Plain,    // no sequence under way: the key types what it types by itself
        Pending,  // the key starts or goes on with a sequence, or spoils one: it types nothing
        Composed, // the key ends a sequence: Text() is what it typed
    };

    // The table of `locale`; empty: of the environment's locale (LC_ALL, LC_CTYPE, LANG),
    // "C" when none is set. Loaded at the first key, as most captures never need it.
    explicit Composer(std::string locale = {});
    ~Composer();
    Composer(const Composer&) = delete;
    Composer& operator=(const Composer&) = delete;

    // One key press, by the keysym the layout gives it with the modifiers held.
    Outcome Feed(xkb_keysym_t sym);
    // UTF-8 of the last sequence composed.
    const std::string& Text() const { return text_; }
    // Forgets a sequence under way.
    void Reset();

private:
    bool Load();

    std::string locale_;
    bool tried_ = false;
    xkb_compose_table* table_ = nullptr;
    xkb_compose_state* state_ = nullptr;
    std::string text_;
};

} // namespace kv::x11
