#include "ui/mainwin/ImportExportForms.h"

#include "ui/QtPrompts.h"
#include "ui/help/HelpWindow.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kv::ui {
namespace {

QTreeWidget* MakeList() {
    auto* list = new QTreeWidget;
    list->setObjectName(QStringLiteral("MacroList"));
    list->setHeaderLabels(
        {QStringLiteral("Activation"), QStringLiteral("Nickname"), QStringLiteral("Scope")});
    list->setRootIsDecorated(false);
    // A click marks or unmarks a row, as a check list does.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setMinimumSize(520, 300);
    return list;
}

void AddRow(QTreeWidget* list, const std::string& text) {
    list->addTopLevelItem(new QTreeWidgetItem(FromAnsi(text).split(QLatin1Char('\t'))));
}

void Widen(QTreeWidget* list) {
    for (int column = 0; column < list->columnCount(); ++column)
        list->resizeColumnToContents(column);
}

QPushButton* MakeButton(QDialog* dialog, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), dialog);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// "Select &All", "C&lear" and "&Help" under the list, then the dialog's own buttons.
QHBoxLayout* ButtonRow(QDialog* dialog, QTreeWidget* list,
                       std::initializer_list<QPushButton*> own) {
    auto* all = MakeButton(dialog, "SelectAll", "Select &All");
    auto* clear = MakeButton(dialog, "Clear", "C&lear");
    auto* help = MakeButton(dialog, "Help", "&Help");
    QObject::connect(help, &QPushButton::clicked, dialog,
                     [dialog] { ShowHelp(dialog, dialog->windowTitle()); });
    QObject::connect(all, &QPushButton::clicked, list, &QTreeWidget::selectAll);
    QObject::connect(clear, &QPushButton::clicked, list, &QTreeWidget::clearSelection);
    auto* row = new QHBoxLayout;
    for (QPushButton* b : own)
        row->addWidget(b);
    row->addStretch();
    row->addWidget(all);
    row->addWidget(clear);
    row->addWidget(help);
    return row;
}

void Centre(QDialog& dialog) {
    dialog.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dialog.move(screen->geometry().center() - dialog.rect().center());
}

} // namespace

TMyImport::TMyImport(ImportExportParts parts, QWidget* parent)
    : QDialog(parent), parts_(std::move(parts)) {
    setObjectName(QStringLiteral("TMyImport"));
    setWindowTitle(QStringLiteral("Import Macros"));
    list_ = MakeList();
    auto* open = MakeButton(this, "OpenFile", "O&pen File");
    auto* ok = MakeButton(this, "Ok", "&Ok");
    auto* cancel = MakeButton(this, "Cancel", "&Cancel");
    connect(open, &QPushButton::clicked, this, &TMyImport::OpenFileClick);
    connect(ok, &QPushButton::clicked, this, &TMyImport::OkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(ButtonRow(this, list_, {open, ok, cancel}));
    // Until a file is read there is nothing to choose.
    for (const char* name : {"Ok", "SelectAll", "Clear"})
        Button(name)->setVisible(false);
}

QPushButton* TMyImport::Button(const char* name) const {
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

void TMyImport::OpenFileClick() {
    const std::string path = parts_.pickSource ? parts_.pickSource() : std::string();
    if (path.empty())
        return;
    auto source = ReadImportSource(path, parts_.prompts, parts_.durable);
    if (!source)
        return;
    source_ = std::move(source);
    list_->clear();
    for (const ImportEntry& e : source_->entries)
        AddRow(list_, ImportRowText(e.activation, e.typeword, e.nickname, e.scope, e.scopeName));
    Widen(list_);
    for (const char* name : {"Ok", "SelectAll", "Clear"})
        Button(name)->setVisible(true);
}

void TMyImport::OkClick() {
    if (!source_)
        return;
    std::vector<bool> selected(source_->entries.size());
    for (std::size_t i = 0; i < selected.size(); ++i)
        selected[i] = list_->topLevelItem(static_cast<int>(i))->isSelected();
    const auto entries = CheckImport(*source_, selected, parts_.block, parts_.prompts);
    // Entries that clash are no longer marked, whether or not the import goes on.
    for (std::size_t i = 0; i < selected.size(); ++i)
        list_->topLevelItem(static_cast<int>(i))->setSelected(selected[i]);
    if (!entries)
        return;
    imported_ = !ImportMacros(*source_, *entries, parts_.file, parts_.block, parts_.clock.Now(),
                              parts_.prompts)
                     .empty();
    accept();
}

TMyExport::TMyExport(ImportExportParts parts, QWidget* parent)
    : QDialog(parent), parts_(std::move(parts)), rows_(ExportRows(parts_.block, parts_.settings)) {
    setObjectName(QStringLiteral("TMyExport"));
    setWindowTitle(QStringLiteral("Export Macros"));
    list_ = MakeList();
    for (const ExportRow& row : rows_)
        AddRow(list_, row.text);
    Widen(list_);
    auto* save = MakeButton(this, "SaveFile", "&Save File");
    auto* exit = MakeButton(this, "Exit", "&Exit");
    connect(save, &QPushButton::clicked, this, &TMyExport::SaveFileClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(ButtonRow(this, list_, {save, exit}));
}

QPushButton* TMyExport::Button(const char* name) const {
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

void TMyExport::SaveFileClick() {
    std::vector<int> places;
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (list_->topLevelItem(static_cast<int>(i))->isSelected())
            places.push_back(rows_[i].place);
    if (places.empty()) {
        parts_.prompts.ShowMessage(kNothingToExport, "Error");
        return;
    }
    const std::string target = parts_.pickTarget ? parts_.pickTarget() : std::string();
    if (target.empty())
        return;
    if (const auto error = ExportMacros(parts_.settings.currentFile, places, target, parts_.durable,
                                        parts_.exportLock)) {
        parts_.prompts.ShowMessage(*error, "Error");
        return;
    }
    parts_.prompts.ShowMessage("Export Complete", "ok");
    accept();
}

bool RunImportDialog(QWidget* parent, ImportExportParts parts) {
    TMyImport dialog(std::move(parts), parent);
    Centre(dialog);
    dialog.exec();
    return dialog.Imported();
}

void RunExportDialog(QWidget* parent, ImportExportParts parts) {
    TMyExport dialog(std::move(parts), parent);
    Centre(dialog);
    dialog.exec();
}

} // namespace kv::ui
