// Keyvane's GNOME Shell extension, for GNOME Shell 43 and 44 (the imports object).
// Generated at build time from legacy/head.js, KeyvaneShell.js and legacy/tail.js.

/* exported init */
const {Clutter, Gio, GLib, Meta, Shell} = imports.gi;
const Main = imports.ui.main;
const InputSources = imports.ui.status.keyboard;
const KeyboardManager = imports.misc.keyboardManager;

