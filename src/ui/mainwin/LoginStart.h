#pragma once
// "Start Keyvane when I log in": the user's freedesktop autostart entry for Keyvane,
// $XDG_CONFIG_HOME/autostart/org.keyvane.Keyvane.desktop (~/.config when unset), which the
// desktop session reads at login.

#include <QString>

namespace kv::ui {

class LoginStart {
public:
    static QString EntryFile();
    // The entry is there and not switched off by "Hidden=true".
    static bool IsOn();
    // Writes the entry (whole, through a temporary file renamed over it) or removes it.
    // An empty string, or the sentence that says why it could not.
    static QString Set(bool on);
    // What the entry runs: "keyvane" when that name on PATH is this very program, else
    // this program's absolute path, quoted for an Exec key where it has to be.
    static QString Command();
    // One argument of an Exec key, quoted and escaped as desktop entries require.
    static QString ExecArgument(const QString& arg);
};

} // namespace kv::ui
