#pragma once
// `TNetworkConsiderations` ("Network Considerations"): File Locking of Macro Files, and
// with it the automatic reload every so many minutes. Closing it, whichever way, keeps
// what the boxes show.

#include "engine/core/Settings.h"
#include "engine/mainwin/NetworkSharing.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QWidget;

namespace kv::ui {

class NetworkForm : public QDialog {
    Q_OBJECT
public:
    explicit NetworkForm(const Settings& settings, QWidget* parent = nullptr);

    QCheckBox* FileLocking() const { return locking_; }
    QCheckBox* AutoSync() const { return autoSync_; }
    QLineEdit* Minutes() const { return minutes_; }
    NetworkBoxes Boxes() const;

private:
    // The Auto Sync box and the minutes show only while file locking is ticked.
    void ShowSyncBoxes();

    QCheckBox* locking_ = nullptr;
    QCheckBox* autoSync_ = nullptr;
    QLineEdit* minutes_ = nullptr;
    QWidget* minutesRow_ = nullptr;
};

// Shows the dialog centred on the screen; the settings take its boxes when it closes.
NetworkChange RunNetworkConsiderations(QWidget* parent, Settings& settings);

} // namespace kv::ui
