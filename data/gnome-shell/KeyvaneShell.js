// Keyvane's service in GNOME Shell: windows and hot keys for Keyvane on GNOME's Wayland
// session, where no client may list other programs' windows or grab keys, and where the
// shell's own Introspect and GrabAccelerator refuse ordinary callers.
//
// On the session bus, name org.keyvane.Shell, object /org/keyvane/Shell, interface
// org.keyvane.Shell:
//   property Version u                  1; a client refuses any other
//   GetWindows() -> a(tsssiiiiibb)      the normal top-level windows front to back:
//                                       id, title, app id, WM class, pid (0 unknown),
//                                       frame x, y, width, height, minimized, maximized
//   GetFocus() -> t                     the focused window, 0 for none
//   Activate, Close, Minimize, Maximize, Restore (t) -> b
//                                       Restore un-minimises, else un-maximises
//   Move (t, i x, i y) -> b             the frame's top-left corner
//   Resize (t, i width, i height) -> b  the frame's size, top-left corner kept
//                                       every window call: false when there is no such window
//   BindHotKeys (a(is)) -> ai           replaces the caller's hot keys by these (code, GTK
//                                       accelerator); the codes that could not be grabbed
//   GetLayout() -> s                    XKB layout of the current input source ("de+nodeadkeys")
//   UseLayout (s name) -> b             puts the XKB layout `name` in force (Keyvane's own,
//                                       written to the user's XKB folder: the user's layout
//                                       and characters it lacks), the user's options kept,
//                                       until RestoreLayout or the caller leaves the bus
//   RestoreLayout (s fallback) -> b     the input source's layout again, and its group;
//                                       `fallback` ("us", "de+nodeadkeys") where the shell
//                                       has set none
//   WaitForRelease (u ms) -> b          answers once no Ctrl, Alt, Shift or Super is held (the
//                                       seat's state, every keyboard's), or after `ms`:
//                                       whether they were let go
//   signal FocusChanged (t)             broadcast
//   signal LayoutChanged (s)            broadcast
//   signal HotKey (i code, t window)    sent to the caller that bound the key only, with the
//                                       window that had the focus at the press
//
// Hot keys are grabbed in the shell as gnome-settings-daemon's are, so a bound key never
// reaches a window. A caller's keys go when it leaves the bus and when the extension is
// disabled.
//
// This file is shared by both flavours of the extension (GNOME 43-44 and the ES modules of
// 45 on); each flavour's head binds Clutter, Gio, GLib, Meta, Shell, Main, InputSources (the
// status/keyboard module) and KeyboardManager (misc/keyboardManager) before it, and its tail
// hands KeyvaneService to the shell.

const KEYVANE_VERSION = 1;
const KEYVANE_BUS_NAME = 'org.keyvane.Shell';
const KEYVANE_PATH = '/org/keyvane/Shell';
const KEYVANE_IFACE = 'org.keyvane.Shell';

const KEYVANE_XML = `<node>
  <interface name="org.keyvane.Shell">
    <property name="Version" type="u" access="read"/>
    <method name="GetWindows"><arg type="a(tsssiiiiibb)" direction="out" name="windows"/></method>
    <method name="GetFocus"><arg type="t" direction="out" name="id"/></method>
    <method name="Activate"><arg type="t" direction="in" name="id"/><arg type="b" direction="out"/></method>
    <method name="Close"><arg type="t" direction="in" name="id"/><arg type="b" direction="out"/></method>
    <method name="Minimize"><arg type="t" direction="in" name="id"/><arg type="b" direction="out"/></method>
    <method name="Maximize"><arg type="t" direction="in" name="id"/><arg type="b" direction="out"/></method>
    <method name="Restore"><arg type="t" direction="in" name="id"/><arg type="b" direction="out"/></method>
    <method name="Move"><arg type="t" direction="in" name="id"/><arg type="i" direction="in" name="x"/>
      <arg type="i" direction="in" name="y"/><arg type="b" direction="out"/></method>
    <method name="Resize"><arg type="t" direction="in" name="id"/><arg type="i" direction="in" name="width"/>
      <arg type="i" direction="in" name="height"/><arg type="b" direction="out"/></method>
    <method name="BindHotKeys"><arg type="a(is)" direction="in" name="keys"/>
      <arg type="ai" direction="out" name="refused"/></method>
    <method name="GetLayout"><arg type="s" direction="out" name="layout"/></method>
    <method name="UseLayout"><arg type="s" direction="in" name="name"/><arg type="b" direction="out"/></method>
    <method name="WaitForRelease"><arg type="u" direction="in" name="ms"/><arg type="b" direction="out"/></method>
    <method name="RestoreLayout"><arg type="s" direction="in" name="fallback"/><arg type="b" direction="out"/></method>
    <signal name="FocusChanged"><arg type="t" name="id"/></signal>
    <signal name="HotKey"><arg type="i" name="code"/><arg type="t" name="window"/></signal>
    <signal name="LayoutChanged"><arg type="s" name="layout"/></signal>
  </interface>
</node>`;

// The modifiers a hot key is held with, which would go with a macro's keys.
const KEYVANE_MODIFIERS = Clutter.ModifierType.SHIFT_MASK | Clutter.ModifierType.CONTROL_MASK |
    Clutter.ModifierType.MOD1_MASK | Clutter.ModifierType.MOD4_MASK |
    Clutter.ModifierType.SUPER_MASK;
// How often a wait for their release looks (the keymap tells no change of them): only
// while a hot key's modifiers are held, and never past the wait's limit.
const KEYVANE_RELEASE_LOOK_MS = 1;

// What Windows calls a top-level window: menus, tooltips, docks and the desktop are not.
const KEYVANE_WINDOW_TYPES = [
    Meta.WindowType.NORMAL,
    Meta.WindowType.DIALOG,
    Meta.WindowType.MODAL_DIALOG,
    Meta.WindowType.UTILITY,
];

class KeyvaneService {
    constructor() {
        this._callers = new Map(); // unique bus name -> {watch, keys: Map(code -> action)}
        this._actions = new Map(); // grabbed action -> {sender, code}
        this._pending = new Set(); // places waiting for a window's restored size
        this._releaseWaits = new Set(); // timeouts of waits for the modifiers' release
        this._impl = Gio.DBusExportedObject.wrapJSObject(KEYVANE_XML, this);
        this._impl.export(Gio.DBus.session, KEYVANE_PATH);
        this._nameId = Gio.bus_own_name_on_connection(Gio.DBus.session, KEYVANE_BUS_NAME,
            Gio.BusNameOwnerFlags.NONE, null, null);

        this._focusId = global.display.connect('notify::focus-window',
            () => this._impl.emit_signal('FocusChanged',
                new GLib.Variant('(t)', [this.GetFocus()])));
        this._acceleratorId = global.display.connect('accelerator-activated',
            (display, action) => this._onAccelerator(action));

        this._sources = InputSources.getInputSourceManager();
        this._lastLayout = this.GetLayout();
        this._sourceId = this._sources.connect('current-source-changed', () => {
            const layout = this.GetLayout();
            if (layout === this._lastLayout)
                return;
            this._lastLayout = layout;
            this._impl.emit_signal('LayoutChanged', new GLib.Variant('(s)', [layout]));
        });
    }

    destroy() {
        this._restoreKeymap();
        for (const id of this._releaseWaits)
            GLib.source_remove(id);
        this._releaseWaits.clear();
        for (const pending of [...this._pending])
            pending.cancel();
        for (const sender of [...this._callers.keys()])
            this._dropCaller(sender);
        this._sources.disconnect(this._sourceId);
        global.display.disconnect(this._acceleratorId);
        global.display.disconnect(this._focusId);
        Gio.bus_unown_name(this._nameId);
        this._impl.unexport();
        this._impl = null;
    }

    get Version() {
        return KEYVANE_VERSION;
    }

    // Windows of every workspace, each once (a window on all workspaces is on each list).
    _windows() {
        const seen = new Set();
        const manager = global.workspace_manager;
        for (let i = 0; i < manager.get_n_workspaces(); i++) {
            for (const w of manager.get_workspace_by_index(i).list_windows()) {
                if (KEYVANE_WINDOW_TYPES.includes(w.get_window_type()) && !w.is_override_redirect())
                    seen.add(w);
            }
        }
        return global.display.sort_windows_by_stacking([...seen]).reverse();
    }

    _window(id) {
        return this._windows().find(w => w.get_id() === id) ?? null;
    }

    static _describe(w) {
        const r = w.get_frame_rect();
        const wayland = w.get_client_type() === Meta.WindowClientType.WAYLAND;
        // Mutter keeps a Wayland client's app_id where X11 keeps the WM class.
        const appId = (wayland ? w.get_wm_class() : null) ?? w.get_sandboxed_app_id() ??
            w.get_gtk_application_id() ?? '';
        const wmClass = wayland ? '' : w.get_wm_class() ?? '';
        return [w.get_id(), w.get_title() ?? '', appId, wmClass, Math.max(w.get_pid(), 0),
            r.x, r.y, r.width, r.height, w.minimized,
            w.get_maximized() === Meta.MaximizeFlags.BOTH];
    }

    GetWindows() {
        return this._windows().map(w => KeyvaneService._describe(w));
    }

    GetFocus() {
        const w = global.display.focus_window;
        return w ? w.get_id() : 0;
    }

    Activate(id) {
        const w = this._window(id);
        if (!w)
            return false;
        // As SetForegroundWindow on a minimised window: it comes back where it was.
        if (w.minimized)
            w.unminimize();
        Main.activateWindow(w);
        return true;
    }

    Close(id) {
        const w = this._window(id);
        if (w)
            w.delete(global.get_current_time());
        return w !== null;
    }

    Minimize(id) {
        const w = this._window(id);
        if (w)
            w.minimize();
        return w !== null;
    }

    Maximize(id) {
        const w = this._window(id);
        if (!w)
            return false;
        if (w.minimized)
            w.unminimize();
        w.maximize(Meta.MaximizeFlags.BOTH);
        return true;
    }

    Restore(id) {
        const w = this._window(id);
        if (!w)
            return false;
        if (w.minimized)
            w.unminimize();
        else if (w.get_maximized() !== 0)
            w.unmaximize(Meta.MaximizeFlags.BOTH);
        return true;
    }

    // Mutter places neither a maximised nor a minimised window: it is restored first, as
    // moving a window on Windows restores it. A Wayland client takes its restored size in
    // its own time, and a place asked before then is lost: `place` waits for that size.
    _placeRestored(w, place) {
        if (w.minimized)
            w.unminimize();
        if (w.get_maximized() === 0) {
            place();
            return;
        }
        const pending = {signalId: 0, timeoutId: 0};
        const finish = () => {
            w.disconnect(pending.signalId);
            GLib.source_remove(pending.timeoutId);
            this._pending.delete(pending);
        };
        pending.cancel = finish;
        pending.signalId = w.connect('size-changed', () => {
            finish();
            place();
        });
        pending.timeoutId = GLib.timeout_add(GLib.PRIORITY_DEFAULT, 500, () => {
            finish();
            place();
            return GLib.SOURCE_REMOVE;
        });
        this._pending.add(pending);
        w.unmaximize(Meta.MaximizeFlags.BOTH);
    }

    Move(id, x, y) {
        const w = this._window(id);
        if (!w)
            return false;
        this._placeRestored(w, () => w.move_frame(true, x, y));
        return true;
    }

    Resize(id, width, height) {
        const w = this._window(id);
        if (!w)
            return false;
        this._placeRestored(w, () => {
            const r = w.get_frame_rect();
            w.move_resize_frame(true, r.x, r.y, Math.max(width, 1), Math.max(height, 1));
        });
        return true;
    }

    GetLayout() {
        const source = this._sources.currentSource;
        return source ? source.xkbId ?? '' : '';
    }

    WaitForReleaseAsync([ms], invocation) {
        // The seat's modifiers, as every keyboard holds them; Mutter says no more than this.
        const held = () => (global.get_pointer()[2] & KEYVANE_MODIFIERS) !== 0;
        if (!held()) {
            invocation.return_value(new GLib.Variant('(b)', [true]));
            return;
        }
        const until = GLib.get_monotonic_time() + ms * 1000;
        const id = GLib.timeout_add(GLib.PRIORITY_DEFAULT, KEYVANE_RELEASE_LOOK_MS, () => {
            const released = !held();
            if (!released && GLib.get_monotonic_time() < until)
                return GLib.SOURCE_CONTINUE;
            this._releaseWaits.delete(id);
            invocation.return_value(new GLib.Variant('(b)', [released]));
            return GLib.SOURCE_REMOVE;
        });
        this._releaseWaits.add(id);
    }

    UseLayoutAsync([name], invocation) {
        const sender = invocation.get_sender();
        try {
            // Restored however the caller ends: it may crash in the middle of a macro.
            if (!this._layoutUser) {
                this._layoutWatch = Gio.bus_watch_name_on_connection(Gio.DBus.session, sender,
                    Gio.BusNameWatcherFlags.NONE, null, () => this._restoreKeymap());
                // The input source's group among the shell's layouts, put back with them.
                const group = KeyboardManager.getKeyboardManager()._current?.groupIndex ?? 0;
                this._layoutUser = {fallback: '', group};
            }
            global.backend.set_keymap(name, '', this._xkbOptions());
            invocation.return_value(new GLib.Variant('(b)', [true]));
        } catch (e) {
            // Said at once: the caller would otherwise wait for an answer that never comes.
            invocation.return_dbus_error('org.keyvane.Shell.Error.Failed', String(e));
        }
    }

    RestoreLayout(fallback) {
        if (!this._layoutUser)
            return false;
        this._layoutUser.fallback = fallback;
        this._restoreKeymap();
        return true;
    }

    _restoreKeymap() {
        if (!this._layoutUser)
            return;
        const {fallback, group} = this._layoutUser;
        Gio.bus_unwatch_name(this._layoutWatch);
        this._layoutUser = null;
        // What the shell's keyboard manager last put in force; it keeps that to itself and
        // would not set it again, taking it for still in force.
        const shells = KeyboardManager.getKeyboardManager()._currentKeymap;
        if (shells) {
            global.backend.set_keymap(shells.layouts, shells.variants, shells.options);
        } else if (fallback) {
            // No input source set: Mutter's own layout, as Keyvane knows it.
            const [layout, variant] = fallback.split('+');
            global.backend.set_keymap(layout, variant ?? '', this._xkbOptions());
        }
        global.backend.lock_layout_group(group);
    }

    _xkbOptions() {
        return new Gio.Settings({schema_id: 'org.gnome.desktop.input-sources'})
            .get_strv('xkb-options').join(',');
    }

    BindHotKeysAsync([keys], invocation) {
        const sender = invocation.get_sender();
        const refused = this._bind(sender, keys);
        invocation.return_value(new GLib.Variant('(ai)', [refused]));
    }

    _bind(sender, keys) {
        let caller = this._callers.get(sender);
        if (!caller) {
            const watch = Gio.bus_watch_name_on_connection(Gio.DBus.session, sender,
                Gio.BusNameWatcherFlags.NONE, null, () => this._dropCaller(sender));
            caller = {watch, keys: new Map()};
            this._callers.set(sender, caller);
        }
        // Keys kept from the last call stay grabbed, so they work throughout.
        const wanted = new Map(keys);
        for (const [code, bound] of [...caller.keys]) {
            if (wanted.get(code) !== bound.accelerator)
                this._ungrab(caller, code);
        }
        const refused = [];
        for (const [code, accelerator] of wanted) {
            if (caller.keys.has(code))
                continue;
            const action = global.display.grab_accelerator(accelerator,
                Meta.KeyBindingFlags.IGNORE_AUTOREPEAT);
            if (action === Meta.KeyBindingAction.NONE) {
                refused.push(code);
                continue;
            }
            Main.wm.allowKeybinding(Meta.external_binding_name_for_action(action),
                Shell.ActionMode.NORMAL);
            caller.keys.set(code, {accelerator, action});
            this._actions.set(action, {sender, code});
        }
        return refused;
    }

    _ungrab(caller, code) {
        const {action} = caller.keys.get(code);
        Main.wm.allowKeybinding(Meta.external_binding_name_for_action(action),
            Shell.ActionMode.NONE);
        global.display.ungrab_accelerator(action);
        this._actions.delete(action);
        caller.keys.delete(code);
    }

    _dropCaller(sender) {
        const caller = this._callers.get(sender);
        if (!caller)
            return;
        for (const code of [...caller.keys.keys()])
            this._ungrab(caller, code);
        Gio.bus_unwatch_name(caller.watch);
        this._callers.delete(sender);
    }

    _onAccelerator(action) {
        const grab = this._actions.get(action);
        if (!grab || !this._impl)
            return;
        // Only the caller that bound a key learns of it: the codes are its own. The window in
        // front goes with it, as it was at the press: the caller may read the signal late,
        // after the focus has moved on.
        this._impl.get_connection().emit_signal(grab.sender, KEYVANE_PATH, KEYVANE_IFACE,
            'HotKey', new GLib.Variant('(it)', [grab.code, this.GetFocus()]));
    }
}
