#include "ui/remap/TDoSwapSpecial.h"

#include "ui/QtPrompts.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <string>

namespace kv::ui {

TDoSwapSpecial::TDoSwapSpecial(std::uint8_t current, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Select Character"));
    setModal(true);

    grid_ = new QTableWidget(kRows, kColumns);
    grid_->setObjectName(QStringLiteral("SpecialGrid"));
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int side = fontMetrics().height() + 6;
    grid_->horizontalHeader()->setDefaultSectionSize(side);
    grid_->verticalHeader()->setDefaultSectionSize(side);
    grid_->horizontalHeader()->setMinimumSectionSize(side);
    grid_->verticalHeader()->setMinimumSectionSize(side);
    grid_->setFixedSize(side * kColumns + 2 * grid_->frameWidth(),
                        side * kRows + 2 * grid_->frameWidth());
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const char ch = static_cast<char>(kFirst + kColumns * r + c);
            auto* item = new QTableWidgetItem(FromAnsi(std::string(1, ch)));
            item->setTextAlignment(Qt::AlignCenter);
            grid_->setItem(r, c, item);
        }
    const int at = current >= kFirst ? current - kFirst : 0;
    grid_->setCurrentCell(at / kColumns, at % kColumns);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { OkButtonClick(); });

    buttons_ = MakeOkCancel(this, &TDoSwapSpecial::OkButtonClick);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(grid_);
    layout->addLayout(buttons_.row);
    grid_->setFocus();
}

void TDoSwapSpecial::OkButtonClick() {
    const int r = grid_->currentRow();
    const int c = grid_->currentColumn();
    if (r < 0 || c < 0)
        return;
    chosen_ = static_cast<std::uint8_t>(kFirst + kColumns * r + c);
    accept();
}

} // namespace kv::ui
