#pragma once
// `TDoVuraZazu` ("Keyboard Remapper"): the remapping table in four grids, each row a key
// and the character it types now. A double click on a character picks another in "Select
// Character"; the table in the swap block changes at once, and the remap file is written
// when the dialog closes.

#include "engine/remap/KeyRemapper.h"
#include "ui/common/DialogButtons.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QPoint;
class QTableWidget;

namespace kv::ui {

class TDoVuraZazu : public QDialog {
    Q_OBJECT
public:
    // Asks for a character to replace `current`, next to the point `near` (global
    // coordinates); nothing when the user cancels.
    using Chooser = std::function<std::optional<std::uint8_t>(std::uint8_t current, QPoint near)>;

    // `browse`: the table is shown and cannot be changed. Without a chooser, "Select
    // Character" asks.
    TDoVuraZazu(KeyRemapper& remapper, bool browse, QWidget* parent = nullptr,
                Chooser chooser = {});

    // The table was changed while the dialog was open.
    bool Changed() const { return changed_; }

    // "UpperGrid", "LowerGrid", "NumGrid", "PunctGrid".
    QTableWidget* Grid(std::size_t group) const { return grids_[group]; }
    QPushButton* OkButton() const { return ok_; }
    // What a double click on a cell does.
    void GridDblClick(std::size_t group, int row, int column);

    void done(int result) override;

private:
    void FormShow();
    void ShowCell(std::size_t group, int row);

    KeyRemapper& remapper_;
    bool browse_;
    Chooser chooser_;
    std::array<QTableWidget*, 4> grids_{};
    QPushButton* ok_ = nullptr;
    bool changed_ = false;
};

} // namespace kv::ui
