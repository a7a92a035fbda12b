#pragma once
// The manual in a window of its own: a QTextBrowser over the pages embedded in Keyvane, with
// Back, Forward and Contents. A window's help opens over that window, so that a modal dialog
// leaves it usable; each window has at most one.

#include <QDialog>
#include <QString>

class QBoxLayout;
class QObject;
class QPushButton;
class QTextBrowser;

namespace kv::ui {

struct HelpTopic;

class HelpWindow : public QDialog {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    void ShowTopic(const HelpTopic& topic);
    QTextBrowser* Browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

// Opens the help window over `from`'s window at the topic (a topic or window caption; the
// contents when it names none) and returns it.
HelpWindow* ShowHelp(QWidget* from, const QString& topic);

// A "&Help" button for `dialog`, at the end of the row before its closing stretch, opening
// the dialog's topic.
QPushButton* AddHelpButton(QBoxLayout* row, QWidget* dialog, const QString& topic);

// F1 in any of the program's windows opens the help of the window in front (by its caption),
// as long as `owner` lives.
void InstallHelpKey(QObject* owner);

} // namespace kv::ui
