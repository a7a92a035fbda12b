#include "ui/remap/TDoVuraZazu.h"

#include "ui/QtPrompts.h"
#include "ui/remap/TDoSwapSpecial.h"

#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QTableWidget>
#include <QVBoxLayout>

#include <string>

namespace kv::ui {
namespace {

constexpr std::array<const char*, 4> kGridNames = {"UpperGrid", "LowerGrid", "NumGrid",
                                                   "PunctGrid"};

QTableWidgetItem* Cell(const QString& text, bool bold, const QColor& background) {
    auto* item = new QTableWidgetItem(text);
    QFont font = item->font();
    font.setBold(bold);
    item->setFont(font);
    item->setBackground(background);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

std::optional<std::uint8_t> AskCharacter(QWidget* parent, std::uint8_t current, QPoint near) {
    TDoSwapSpecial dialog(current, parent);
    dialog.adjustSize();
    dialog.move(near);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Chosen();
}

} // namespace

TDoVuraZazu::TDoVuraZazu(KeyRemapper& remapper, bool browse, QWidget* parent, Chooser chooser)
    : QDialog(parent), remapper_(remapper), browse_(browse), chooser_(std::move(chooser)) {
    setWindowTitle(QStringLiteral("Keyboard Remapper"));
    setModal(true);
    if (!chooser_)
        chooser_ = [this](std::uint8_t current, QPoint near) {
            return AskCharacter(this, current, near);
        };

    auto* grids = new QGridLayout;
    for (std::size_t g = 0; g < kRemapGroups.size(); ++g) {
        const RemapGroup& group = kRemapGroups[g];
        auto* grid = new QTableWidget(static_cast<int>(group.keys.size()), 2);
        grid->setObjectName(QString::fromLatin1(kGridNames[g]));
        grid->horizontalHeader()->hide();
        grid->verticalHeader()->hide();
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->horizontalHeader()->setDefaultSectionSize(48);
        grid->setFixedWidth(2 * 48 + 2 * grid->frameWidth() + 20);
        grid->setMinimumHeight(12 * grid->verticalHeader()->defaultSectionSize());
        // A selected cell is white on blue.
        QPalette palette = grid->palette();
        palette.setColor(QPalette::Highlight, Qt::blue);
        palette.setColor(QPalette::HighlightedText, Qt::white);
        grid->setPalette(palette);
        connect(grid, &QTableWidget::cellDoubleClicked, this,
                [this, g](int row, int column) { GridDblClick(g, row, column); });
        grids_[g] = grid;
        auto* label = new QLabel(QString::fromLatin1(group.caption));
        grids->addWidget(label, 0, static_cast<int>(g));
        grids->addWidget(grid, 1, static_cast<int>(g));
    }

    ok_ = MakeOkButton();
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    if (!remapper_.Live()) {
        // On Wayland the compositor owns the keymap: say so rather than seem to work.
        auto* notice = new QLabel(
            QStringLiteral("This desktop lets no program remap keys (on Wayland the compositor "
                           "owns the keyboard), so this table is not applied here.  It is kept "
                           "with the macro file, and works where Keyvane runs on X11."));
        notice->setObjectName(QStringLiteral("NotApplied"));
        notice->setWordWrap(true);
        QFont strong = notice->font();
        strong.setBold(true);
        notice->setFont(strong);
        layout->addWidget(notice);
    }
    layout->addLayout(grids);
    layout->addLayout(buttons);
    FormShow();
}

void TDoVuraZazu::FormShow() {
    for (std::size_t g = 0; g < kRemapGroups.size(); ++g)
        for (int row = 0; row < grids_[g]->rowCount(); ++row) {
            const char key = kRemapGroups[g].keys[static_cast<std::size_t>(row)];
            grids_[g]->setItem(row, 0, Cell(FromAnsi(std::string(1, key)), true, Qt::lightGray));
            ShowCell(g, row);
        }
    changed_ = false;
}

void TDoVuraZazu::ShowCell(std::size_t g, int row) {
    const std::uint8_t c =
        remapper_.Block().TableByte(kRemapGroups[g].first + static_cast<std::size_t>(row));
    const QString text =
        c == 0 ? QStringLiteral("none") : FromAnsi(std::string(1, static_cast<char>(c)));
    grids_[g]->setItem(row, 1, Cell(text, c != 0, Qt::white));
}

void TDoVuraZazu::GridDblClick(std::size_t g, int row, int column) {
    if (browse_ || column != 1 || g >= grids_.size() || row < 0 || row >= grids_[g]->rowCount())
        return;
    const std::size_t index = kRemapGroups[g].first + static_cast<std::size_t>(row);
    QTableWidget* grid = grids_[g];
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    const QPoint near = grid->viewport()->mapToGlobal(cell.topRight());
    const std::optional<std::uint8_t> chosen = chooser_(remapper_.Block().TableByte(index), near);
    if (!chosen)
        return;
    // Into the live table at once: the keyboard follows before the dialog closes.
    remapper_.SetTableByte(index, *chosen);
    ShowCell(g, row);
    changed_ = true;
}

void TDoVuraZazu::done(int result) {
    if (changed_ && !remapper_.SaveVuraZazu(remapper_.SwapFile()))
        QtPrompts(this).ShowMessage(
            "The remapping could not be saved to " + remapper_.SwapFile() + ".", "Error");
    QDialog::done(result);
}

} // namespace kv::ui
