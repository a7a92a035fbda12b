#pragma once
// `TDoSwapSpecial` ("Select Character"): the characters 32 to 255 in a grid of 28 columns
// by 8 rows, the cell in column c and row r standing for 32 + 28 r + c. "&Ok" or a double
// click chooses the current cell's character; "&Cancel" chooses nothing.

#include "ui/common/DialogButtons.h"

#include <QDialog>

#include <cstdint>
#include <optional>

class QTableWidget;

namespace kv::ui {

class TDoSwapSpecial : public QDialog {
    Q_OBJECT
public:
    static constexpr int kColumns = 28;
    static constexpr int kRows = 8;
    static constexpr int kFirst = 32;

    // `current`: the character to preselect; 0 ("none") and codes below 32 select the first
    // cell.
    explicit TDoSwapSpecial(std::uint8_t current, QWidget* parent = nullptr);

    // The character chosen, once the dialog was accepted.
    std::optional<std::uint8_t> Chosen() const { return chosen_; }
    QTableWidget* Grid() const { return grid_; }
    QPushButton* OkButton() const { return buttons_.ok; }
    QPushButton* CancelButton() const { return buttons_.cancel; }

private:
    void OkButtonClick();

    QTableWidget* grid_;
    OkCancelButtons buttons_;
    std::optional<std::uint8_t> chosen_;
};

} // namespace kv::ui
