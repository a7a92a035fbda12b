// keyvane-tagref FILE: writes the manual's tag reference page (tags.html) from the engine's
// tag table, its descriptions and the date and time formats, so that the manual always lists
// the tags the reader knows, spelt as it reads them. The build runs it; the page is embedded
// in Keyvane's help and installed with the manual.

#include "engine/core/Ansi.h"
#include "engine/core/DateTime.h"
#include "engine/macrotext/DateTimeFormats.h"
#include "engine/macrotext/TagDescriptions.h"
#include "engine/macrotext/TagTable.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

using namespace kv;

// The date and time the examples are shown for: a Tuesday afternoon.
constexpr DateTime kExampleMoment{2024, 3, 5, 14, 7, 9, 0};

std::string Html(std::string_view ansi) {
    std::string out;
    for (char c : AnsiToUtf8(std::string(ansi))) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Var(std::string_view name) {
    return "<var>" + std::string(name) + "</var>";
}

// The tag's shape: its spelling, its fields by name, and how it ends.
std::string Form(const TagInfo& t) {
    std::string form = Html(t.spelling);
    auto fields = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < t.fields.size(); ++i) {
            const TagField& f = t.fields[i];
            form += f.type == FieldType::Separator ? Html(f.name) : Var(f.name);
        }
    };
    switch (t.layout) {
    case TagLayout::Plain:
        return form;
    case TagLayout::Fixed:
    case TagLayout::FreeText:
        fields(0, t.fields.size());
        break;
    case TagLayout::FilePair:
        form +=
            Var(t.fields[0].name) + Html(std::string(1, kPairSeparator)) + Var(t.fields[1].name);
        break;
    case TagLayout::Launch:
        form += Var(t.fields[0].name) + "[" + Html(kParamMark) + Var(t.fields[1].name) + "]";
        break;
    case TagLayout::LaunchWait:
        fields(0, 2);
        form += Html(TagFor(TagId::Launch).spelling) + Var(t.fields[2].name) + "[" +
                Html(kParamMark) + Var(t.fields[3].name) + "]";
        break;
    case TagLayout::ClipBlock:
        return form + Var(t.fields[0].name) + Html(TagFor(TagId::EndClip).spelling);
    }
    return form + "&gt;";
}

// What the fields hold, one note per field.
std::string FieldNotes(const TagInfo& t) {
    std::string notes;
    for (const TagField& f : t.fields) {
        std::string note;
        switch (f.type) {
        case FieldType::Separator:
            continue;
        case FieldType::Integer:
            note = "exactly " + std::to_string(f.width) + " digits, leading zeros included";
            break;
        case FieldType::Real:
            note = "exactly " + std::to_string(f.width) + " characters, a number such as 02.50";
            break;
        case FieldType::Text:
            if (f.name == "title" && t.takesCurrent)
                note = "part of the window's title, or \"CURRENT\" for the window in front";
            else if (f.name == "title")
                note = "part of the window's title";
            else if (f.name == "parameters")
                note = "optional";
            else if (t.layout == TagLayout::ClipBlock)
                note = "any text, line breaks included";
            else
                note = "text";
            break;
        }
        if (!notes.empty())
            notes += "; ";
        notes += Var(f.name) + ": " + Html(note);
    }
    return notes;
}

std::string TagCell(const TagInfo& t) {
    return "<td class=\"tag\"><code>" + Html(t.spelling) + "</code></td>";
}

std::string Example(const TagInfo& t, const TagDescription& d) {
    return "<code>" + Html(d.example.empty() ? t.spelling : d.example) + "</code>";
}

void Keys(std::ostream& out) {
    out << "<h2><a name=\"keys\"></a>Keys</h2>\n"
           "<p>A key tag presses and releases one key.  Shift, Ctrl or Alt held by a modifier "
           "tag before it stay down for it.</p>\n"
           "<table>\n<tr><th>Tag</th><th>Key</th></tr>\n";
    for (const TagInfo& t : AllTags()) {
        if (t.kind != TagKind::Key)
            continue;
        out << "<tr>" << TagCell(t) << "<td>" << Html(FindTagDescription(t.spelling)->text)
            << "</td></tr>\n";
    }
    out << "</table>\n";
}

void Group(std::ostream& out, TagKind kind, const char* anchor, const char* title,
           const char* intro) {
    out << "<h2><a name=\"" << anchor << "\"></a>" << title << "</h2>\n<p>" << intro << "</p>\n"
        << "<table>\n<tr><th>Tag</th><th>Form</th><th>What it does</th><th>Example</th></tr>\n";
    for (const TagInfo& t : AllTags()) {
        if (t.kind != kind)
            continue;
        const TagDescription& d = *FindTagDescription(t.spelling);
        std::string what = Html(d.text);
        if (const std::string notes = FieldNotes(t); !notes.empty())
            what += "<br><small>" + notes + "</small>";
        out << "<tr>" << TagCell(t) << "<td><code>" << Form(t) << "</code></td><td>" << what
            << "</td><td>" << Example(t, d) << "</td></tr>\n";
    }
    out << "</table>\n";
}

void DatesAndTimes(std::ostream& out) {
    const std::string open(1, kStampOpen);
    const std::string close(kStampClose);
    out << "<h2><a name=\"dates\"></a>Dates</h2>\n"
           "<p>A date tag types today's date, or a date so many days away, in one of the "
           "formats below: <code>&lt;"
        << Var("format") << Html(open) << Var("z") << Var("s") << Var("ddd") << Html(close)
        << "</code>.  " << Var("z")
        << " is <code>Y</code> to keep leading zeros or <code>N</code> to drop those of the day "
           "and the month; "
        << Var("s") << " is <code>F</code> (future) or <code>P</code> (past) and " << Var("ddd")
        << " three digits of days.  The short form <code>&lt;" << Var("format") << Html(open)
        << Var("z") << Html(close) << "</code> types today's date.  Example: <code>"
        << Html("<DD Mmm YYYY{YP007}>") << "</code> types the date a week ago.  The examples "
        << "are for " << FormatDate(kDateFormatNames.size() - 2, true, kExampleMoment) << ", "
        << FormatDate(33, true, kExampleMoment) << ", " << FormatTime(4, true, kExampleMoment)
        << ".</p>\n<table>\n<tr><th>Format</th><th>Example</th></tr>\n";
    for (std::size_t i = 0; i < kDateFormatNames.size(); ++i)
        out << "<tr><td class=\"date\"><code>" << Html(kDateFormatNames[i]) << "</code></td><td>"
            << Html(FormatDate(i, true, kExampleMoment)) << "</td></tr>\n";
    out << "</table>\n";

    out << "<h2><a name=\"times\"></a>Times</h2>\n"
           "<p>A time tag types the time of day: <code>&lt;"
        << Var("format") << Html(open) << Var("z") << Html(close) << "</code>, " << Var("z")
        << " being <code>Y</code> to keep the hour's leading zero or <code>N</code> to drop it."
           "  Example: <code>"
        << Html("<hh:mm AM{N}>") << "</code>.</p>\n"
        << "<table>\n<tr><th>Format</th><th>Example</th></tr>\n";
    for (std::size_t i = 0; i < kTimeFormatNames.size(); ++i)
        out << "<tr><td class=\"time\"><code>" << Html(kTimeFormatNames[i]) << "</code></td><td>"
            << Html(FormatTime(i, true, kExampleMoment)) << "</td></tr>\n";
    out << "</table>\n";
}

std::string Page() {
    std::ostringstream out;
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<title>Keyvane: tag reference</title>\n"
           "<link rel=\"stylesheet\" href=\"manual.css\">\n</head>\n<body>\n"
           "<p class=\"nav\"><a href=\"index.html\">Contents</a> | "
           "<a href=\"language.html\">The macro language</a></p>\n"
           "<h1><a name=\"tags\"></a>Tag reference</h1>\n"
           "<p>Every tag Keyvane reads, spelt exactly as a macro must spell it: capitals, "
           "blanks and field widths count, and anything else is typed as text.  "
           "<var>Italic</var> names stand for a tag's fields.</p>\n"
           "<p><a href=\"#keys\">Keys</a> | <a href=\"#modifiers\">Modifier keys</a> | "
           "<a href=\"#mouse\">Mouse</a> | <a href=\"#commands\">Commands</a> | "
           "<a href=\"#dates\">Dates</a> | <a href=\"#times\">Times</a></p>\n";
    Keys(out);
    Group(out, TagKind::Modifier, "modifiers", "Modifier keys",
          "Shift, Ctrl, Alt and the Super key, held for one key or pressed and let go "
          "separately.");
    Group(out, TagKind::Mouse, "mouse", "Mouse",
          "Buttons act where the pointer is; move it first with <code>&lt;MMS:</code> or "
          "<code>&lt;MMW:</code>.  Positions are X screen pixels.");
    Group(out, TagKind::Command, "commands", "Commands",
          "Waits, repeats, the clipboard, windows, programs, files and sounds.  A free text "
          "field runs to the next <code>&gt;</code> and so cannot hold one.");
    DatesAndTimes(out);
    out << "</body>\n</html>\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: keyvane-tagref FILE\n";
        return 2;
    }
    for (const TagInfo& t : AllTags()) {
        if (!FindTagDescription(t.spelling)) {
            std::cerr << "keyvane-tagref: no description for " << t.spelling << '\n';
            return 1;
        }
    }
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << Page();
    file.close();
    if (!file) {
        std::cerr << "keyvane-tagref: could not write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
