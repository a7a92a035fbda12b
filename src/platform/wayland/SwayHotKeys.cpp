#include "platform/wayland/SwayHotKeys.h"

#include "engine/activation/HotKeys.h"
#include "platform/x11/KeyboardLayout.h"
#include "platform/x11/VirtualKeys.h"

#include <QJsonObject>

#include <algorithm>
#include <charconv>

namespace kv::wayland {

namespace {

constexpr std::string_view kCommandPrefix = "nop keyvane-";

bool IsOemVk(std::uint8_t vk) {
    auto oem = x11::OemVks();
    return std::find(oem.begin(), oem.end(), vk) != oem.end();
}

bool IsMouseCode(int code) {
    return DecipherKey(code).button != kButtonNone;
}

std::string BindFlags(int code) {
    // A mouse hot key counts wherever the pointer is, title bars and borders included.
    return IsMouseCode(code) ? "--whole-window " : "";
}

// Sway hands a window the release of a bound button (not of a bound key): the release is
// bound as well, to nothing, so that no window gets half a click it may act on.
constexpr std::string_view kReleaseCommand = "nop keyvane-release";

std::vector<std::string> BindCommands(int code, const std::string& combo) {
    std::vector<std::string> commands = {"bindsym --no-repeat " + BindFlags(code) + combo + " " +
                                         std::string(kCommandPrefix) + std::to_string(code)};
    if (IsMouseCode(code))
        commands.push_back("bindsym --release " + BindFlags(code) + combo + " " +
                           std::string(kReleaseCommand));
    return commands;
}

std::vector<std::string> UnbindCommands(int code, const std::string& combo) {
    std::vector<std::string> commands = {"unbindsym " + BindFlags(code) + combo};
    if (IsMouseCode(code))
        commands.push_back("unbindsym --release " + BindFlags(code) + combo);
    return commands;
}

} // namespace

KeysymOfVk LayoutKeysyms(x11::KeyboardLayout* layout) {
    return [layout](std::uint8_t vk) -> xkb_keysym_t {
        const bool typing = x11::IsLetterVk(vk) || x11::IsDigitVk(vk) || IsOemVk(vk);
        if (typing && layout) {
            if (const xkb_keycode_t key = layout->KeycodeForVk(vk)) {
                const xkb_keysym_t* syms = nullptr;
                if (xkb_keymap_key_get_syms_by_level(layout->Keymap(), key, 0, 0, &syms) > 0 &&
                    syms[0] != XKB_KEY_NoSymbol)
                    return syms[0];
            }
        }
        return x11::FallbackKeysymForVk(vk);
    };
}

std::string SwayComboFor(int code, const KeysymOfVk& keysymOf) {
    if (code < 0 || code >= kHotKeyCodes)
        return {};
    const HotKeyParts p = DecipherKey(code);
    std::string key;
    if (p.button != kButtonNone) {
        // Sway numbers buttons as X does: the middle one is 2.
        key = p.button == kButtonLeft     ? "button1"
              : p.button == kButtonMiddle ? "button2"
                                          : "button3";
    } else {
        const xkb_keysym_t sym = p.vk ? keysymOf(static_cast<std::uint8_t>(p.vk)) : 0;
        char name[64];
        if (sym == XKB_KEY_NoSymbol || xkb_keysym_get_name(sym, name, sizeof name) <= 0)
            return {};
        key = name;
    }
    std::string combo;
    if (p.ctrl)
        combo += "Ctrl+";
    if (p.alt)
        combo += "Mod1+";
    if (p.shift)
        combo += "Shift+";
    if (p.win)
        combo += "Mod4+";
    return combo + key;
}

std::set<int> WantedHotKeys(const SharedBlock& block) {
    std::set<int> codes;
    // While a dialog waits for a hot key, every key must reach it.
    if (block.HotKeyEntryFlag())
        return codes;
    for (int code = 0; code < kHotKeyFlagCount; ++code) {
        if (block.HotKeyFlag(code))
            codes.insert(code);
    }
    for (int place = 1; place <= block.MacroCount(); ++place) {
        const int a = block.Activation(place);
        if (a >= kKeyHotKeyCodes && a < kHotKeyCodes && block.Active(place))
            codes.insert(a);
    }
    return codes;
}

SwayHotKeys::SwayHotKeys(SwayIpc& ipc, KeysymOfVk keysymOf)
    : ipc_(ipc), keysymOf_(std::move(keysymOf)) {
    listener_ = ipc_.AddListener(
        [this](SwayEvent kind, const QJsonObject& event) { OnEvent(kind, event); });
}

SwayHotKeys::~SwayHotKeys() {
    UnbindAll();
    ipc_.RemoveListener(listener_);
}

void SwayHotKeys::Bind(const std::set<int>& codes) {
    wanted_ = codes;
    Apply();
}

void SwayHotKeys::OnEvent(SwayEvent kind, const QJsonObject& event) {
    const QString change = event.value("change").toString();
    if (kind == SwayEvent::Binding && change == "run") {
        const std::string command =
            event.value("binding").toObject().value("command").toString().toStdString();
        if (command.rfind(kCommandPrefix, 0) != 0)
            return;
        int code = -1;
        const char* digits = command.data() + kCommandPrefix.size();
        auto [end, ec] = std::from_chars(digits, command.data() + command.size(), code);
        if (ec == std::errc() && end == command.data() + command.size() && bound_.count(code) &&
            onHotKey)
            onHotKey(code);
    } else if (kind == SwayEvent::Workspace && change == "reload") {
        // The configuration was read afresh: ours are gone and the user's may be new.
        bound_.clear();
        combos_.clear();
        userRead_ = false;
        Apply();
    } else if (kind == SwayEvent::Mode && change == "default") {
        if (bound_ != wanted_)
            Apply();
    } else if (kind == SwayEvent::Shutdown) {
        bound_.clear();
        combos_.clear();
    }
}

bool SwayHotKeys::InDefaultMode() {
    auto state = ipc_.Request(SwayRequest::GetBindingState, {});
    return state && state->object().value("name").toString() == "default";
}

void SwayHotKeys::ReadUserConfig() {
    auto config = ipc_.Request(SwayRequest::GetConfig, {});
    auto version = ipc_.Request(SwayRequest::GetVersion, {});
    if (!config)
        return;
    user_.Clear();
    user_.Read(config->object().value("config").toString().toStdString(),
               version ? version->object().value("loaded_config_file_name").toString().toStdString()
                       : std::string());
    userRead_ = true;
}

void SwayHotKeys::Taken(int code) {
    // Said once per hot key: it stays taken until the user's configuration lets it go.
    if (reportedTaken_.insert(code).second && onTaken)
        onTaken(code);
}

std::vector<std::optional<bool>> SwayHotKeys::RunEach(const std::vector<std::string>& commands) {
    std::vector<std::optional<bool>> ok(commands.size());
    std::size_t next = 0;
    while (next < commands.size()) {
        std::string line;
        for (std::size_t i = next; i < commands.size(); ++i)
            line += (i == next ? "" : "; ") + commands[i];
        const auto results = ipc_.Command(line);
        if (results.empty() || results.size() > commands.size() - next)
            break;
        for (std::size_t i = 0; i < results.size(); ++i)
            ok[next + i] = results[i].success;
        next += results.size();
    }
    return ok;
}

void SwayHotKeys::Apply() {
    // Run-time bindings go to the active mode; the user's resize mode must not get them.
    if (!ipc_.Connected() || !InDefaultMode())
        return;
    if (!userRead_)
        ReadUserConfig();

    std::vector<std::string> commands;
    for (auto it = bound_.begin(); it != bound_.end();) {
        if (wanted_.count(*it)) {
            ++it;
            continue;
        }
        for (std::string& command : UnbindCommands(*it, combos_[*it]))
            commands.push_back(std::move(command));
        combos_.erase(*it);
        it = bound_.erase(it);
    }
    RunEach(commands);

    commands.clear();
    std::vector<std::pair<int, std::string>> binding;
    std::vector<std::size_t> firstCommand; // of each binding
    std::vector<std::size_t> commandCount;
    for (int code : wanted_) {
        if (bound_.count(code))
            continue;
        const std::string combo = SwayComboFor(code, keysymOf_);
        if (combo.empty())
            continue; // no such key here, as no key code for a grab on X11
        const bool ours = std::any_of(combos_.begin(), combos_.end(),
                                      [&](const auto& c) { return c.second == combo; }) ||
                          std::any_of(binding.begin(), binding.end(),
                                      [&](const auto& b) { return b.second == combo; });
        if (ours || user_.Has(combo)) {
            Taken(code);
            continue;
        }
        const std::vector<std::string> bind = BindCommands(code, combo);
        firstCommand.push_back(commands.size());
        commandCount.push_back(bind.size());
        commands.insert(commands.end(), bind.begin(), bind.end());
        binding.emplace_back(code, combo);
    }
    const auto ok = RunEach(commands);
    for (std::size_t i = 0; i < binding.size(); ++i) {
        const auto first = ok.begin() + static_cast<std::ptrdiff_t>(firstCommand[i]);
        const auto last = first + static_cast<std::ptrdiff_t>(commandCount[i]);
        if (std::all_of(first, last, [](const auto& done) { return done == true; })) {
            bound_.insert(binding[i].first);
            combos_[binding[i].first] = binding[i].second;
        } else if (std::any_of(first, last, [](const auto& done) { return done == false; })) {
            // Sway refused it (no answer is no refusal); a half it took goes again.
            if (commandCount[i] > 1)
                RunEach(UnbindCommands(binding[i].first, binding[i].second));
            Taken(binding[i].first);
        }
    }
}

void SwayHotKeys::UnbindAll() {
    wanted_.clear();
    if (bound_.empty() || !ipc_.Connected())
        return;
    std::vector<std::string> commands;
    // At shutdown there is no waiting for the default mode: visit it, then go back.
    std::string mode;
    if (auto state = ipc_.Request(SwayRequest::GetBindingState, {}))
        mode = state->object().value("name").toString().toStdString();
    if (!mode.empty() && mode != "default")
        commands.push_back("mode default");
    for (int code : bound_)
        for (std::string& command : UnbindCommands(code, combos_[code]))
            commands.push_back(std::move(command));
    if (!mode.empty() && mode != "default")
        commands.push_back("mode \"" + mode + "\"");
    RunEach(commands);
    bound_.clear();
    combos_.clear();
}

} // namespace kv::wayland
