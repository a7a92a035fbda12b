#pragma once
// The printed macro list drawn on a paged device: a printer, or a PDF writer for kvn. Only
// Qt GUI is needed, so the command line draws exactly what Keyvane prints.

#include "engine/core/Settings.h"
#include "engine/mainwin/MacroListPrint.h"

#include <string>
#include <vector>

class QPagedPaintDevice;

namespace kv::ui {

// Lays the rows out with the device's page and the font measured on it, and draws them; a
// new page is begun wherever the layout turns one. The device's job starts here and ends
// before the return. False when the device could not be painted on (no job was started).
bool PaintMacroList(QPagedPaintDevice& device, const std::vector<PrintedRow>& rows,
                    const std::string& path, int copies, const FontSettings& font);

} // namespace kv::ui
