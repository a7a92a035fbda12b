#pragma once
// Keyvane's own connection to the Wayland compositor, apart from the toolkit's: the seat,
// the outputs and the managers of the virtual keyboard and pointer. Its events are read in
// the event loop; Sync waits for the compositor to have handled every request sent so far.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_seat;
struct wl_keyboard;
struct wl_output;
struct zwp_virtual_keyboard_manager_v1;
struct zwlr_virtual_pointer_manager_v1;
struct zwlr_foreign_toplevel_manager_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
class QSocketNotifier;

namespace kv::wayland {

// The output layout's bounding box, in the compositor's logical pixels.
struct LayoutBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

class WaylandConnection {
public:
    // Connects to $WAYLAND_DISPLAY, or to `display` when given. `virtualInput`: whether
    // Keyvane types through this connection; a desktop that takes Keyvane's input another
    // way (GNOME) needs only the seat and the outputs.
    explicit WaylandConnection(const std::string& display = {}, bool virtualInput = true);
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    // Empty when the connection is up and offers what Keyvane types with.
    const std::string& Error() const { return error_; }

    wl_display* Display() const { return display_; }
    wl_seat* Seat() const { return seat_; }
    zwp_virtual_keyboard_manager_v1* KeyboardManager() const { return keyboards_; }
    zwlr_virtual_pointer_manager_v1* PointerManager() const { return pointers_; }
    // Whether the compositor lists every client's windows (the foreign toplevel protocol).
    bool OffersToplevels() const { return toplevelsName_ != 0; }
    // Binds that list for its one user, who must set its listener before the next dispatch
    // (the windows are told at once); nullptr when it is not offered or bound already.
    zwlr_foreign_toplevel_manager_v1* BindToplevelManager();

    LayoutBox Layout() const;

    // Sends what is queued.
    void Flush();
    // Waits, at most `limit`, until the compositor has handled every request sent before;
    // false when it did not answer in time or the connection is gone. Blocks in poll.
    bool Sync(std::chrono::milliseconds limit = std::chrono::milliseconds(2000));

    // Handles what the compositor sends for `time`, blocked in poll meanwhile.
    void Pause(std::chrono::milliseconds time);

    // The keymaps the compositor has given this connection's keyboard (bound at the first
    // call). A compositor gives a new keymap to every client in turn, ahead of the keys that
    // follow it: once this one has it, the others have been sent theirs.
    int KeymapsSeen();
    // Waits, at most `limit`, until more than `seen` keymaps have come; false when none did.
    bool WaitForKeymap(int seen, std::chrono::milliseconds limit);
    void OnKeymap() { ++keymaps_; }

    // Registry callbacks (public for the C listeners).
    void OnGlobal(wl_registry* registry, std::uint32_t name, const char* interface,
                  std::uint32_t version);
    void OnGlobalRemove(std::uint32_t name);
    struct Output {
        wl_output* output = nullptr;
        zxdg_output_v1* xdg = nullptr; // where it lies in the layout, when the compositor says
        std::uint32_t name = 0;
        int x = 0, y = 0, width = 0, height = 0, scale = 1;
        bool logical = false; // x, y, width and height are the layout's (from xdg-output)
    };
    Output* FindOutput(wl_output* output);
    Output* FindOutput(zxdg_output_v1* output);

private:
    // Reads and dispatches what the compositor sent; false when the connection broke.
    bool ReadEvents(int timeoutMs);

    std::string error_;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboards_ = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers_ = nullptr;
    zwlr_foreign_toplevel_manager_v1* toplevels_ = nullptr;
    std::uint32_t toplevelsName_ = 0;
    std::uint32_t toplevelsVersion_ = 0;
    // Asks where each output lies, for those not asked yet.
    void WatchOutputs();

    zxdg_output_manager_v1* xdgOutputs_ = nullptr;
    std::vector<Output> outputs_;
    std::unique_ptr<QSocketNotifier> notifier_;
    wl_keyboard* keyboard_ = nullptr;
    int keymaps_ = 0;
};

} // namespace kv::wayland
