#pragma once
// Where the manual tells about each window: one row per window caption (and a few general
// topics), the manual page and the anchor in it. Help buttons, the Help menu, the tray's
// "&Help" and F1 all look their page up here.

#include <QString>
#include <QStringView>

#include <span>

namespace kv::ui {

struct HelpTopic {
    const char* topic;  // the window's caption, or a general topic such as "Contents"
    const char* page;   // a page of the manual: "editing.html"
    const char* anchor; // an anchor in that page; empty for the page's top
};

std::span<const HelpTopic> HelpTopics();

// The topic of this name, or of the window with this caption: a caption that adds a
// part in parentheses after two blanks ("Macro Scripting Editor  (GLOBAL)") or the
// macro file ("Keyvane (work.kvn)") is the window's topic. nullptr when none matches.
const HelpTopic* FindHelpTopic(QStringView captionOrTopic);

// The manual's address of a topic: "qrc:/manual/editing.html#scripting-editor".
QString HelpAddress(const HelpTopic& topic);

} // namespace kv::ui
