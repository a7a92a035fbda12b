#pragma once
// `TMyImport` ("Import Macros") and `TMyExport` ("Export Macros"): a list of macros with
// check-like multiple selection, "Select &All" and "C&lear". The engine reads, checks and
// writes; these forms show its rows and pass on the choice.

#include "engine/core/MacroFile.h"
#include "engine/core/Settings.h"
#include "engine/core/SharedBlock.h"
#include "engine/mainwin/ImportExport.h"
#include "engine/ports/Clock.h"
#include "engine/ports/Prompts.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace kv::ui {

struct ImportExportParts {
    Settings& settings;
    SharedBlock& block;
    MacroFile& file;
    Prompts& prompts;
    const Clock& clock;
    // The file dialogs, replaceable in tests: a Windows-1252 path, empty when cancelled.
    std::function<std::string()> pickSource;
    std::function<std::string()> pickTarget;
    DurableFiles* durable = nullptr;  // how the export is written (none: plainly)
    ChangeLock* exportLock = nullptr; // held while an existing file is replaced (none: not)
};

class TMyImport : public QDialog {
    Q_OBJECT
public:
    TMyImport(ImportExportParts parts, QWidget* parent = nullptr);

    QTreeWidget* List() const { return list_; }
    QPushButton* Button(const char* name) const;
    // Macros were appended.
    bool Imported() const { return imported_; }

    void OpenFileClick();
    void OkClick();

private:
    ImportExportParts parts_;
    QTreeWidget* list_ = nullptr;
    std::optional<ImportSource> source_;
    bool imported_ = false;
};

class TMyExport : public QDialog {
    Q_OBJECT
public:
    TMyExport(ImportExportParts parts, QWidget* parent = nullptr);

    QTreeWidget* List() const { return list_; }
    QPushButton* Button(const char* name) const;

    void SaveFileClick();

private:
    ImportExportParts parts_;
    QTreeWidget* list_ = nullptr;
    std::vector<ExportRow> rows_;
};

// Shown centred on the screen; true when macros were imported.
bool RunImportDialog(QWidget* parent, ImportExportParts parts);
void RunExportDialog(QWidget* parent, ImportExportParts parts);

} // namespace kv::ui
