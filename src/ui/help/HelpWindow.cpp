#include "ui/help/HelpWindow.h"

#include "ui/help/HelpTopics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

// The manual lives in a static library: its resources are linked in by name.
static void InitManualResources() {
    Q_INIT_RESOURCE(manual);
}

namespace kv::ui {
namespace {

class HelpKey : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F1 ||
            static_cast<QKeyEvent*>(e)->modifiers() != Qt::NoModifier)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        QWidget* window = widget ? widget->window() : nullptr;
        if (!window || qobject_cast<HelpWindow*>(window))
            return false;
        ShowHelp(window, window->windowTitle());
        return true;
    }
};

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent, Qt::Window) {
    InitManualResources();
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Keyvane Help"));
    setModal(false);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setOpenExternalLinks(true);
    auto* bar = new QToolBar(this);
    QAction* back = bar->addAction(QStringLiteral("&Back"), browser_, &QTextBrowser::backward);
    QAction* forward = bar->addAction(QStringLiteral("&Forward"), browser_, &QTextBrowser::forward);
    bar->addAction(QStringLiteral("&Contents"), browser_, &QTextBrowser::home);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(browser_, 1);
    // Smaller on a small screen (768 pixels high at 125 %), where its foot would be cut off.
    resize(QSize(760, 620).boundedTo(screen()->availableGeometry().size() * 9 / 10));
}

void HelpWindow::ShowTopic(const HelpTopic& topic) {
    // The first page shown is where "Contents" and Home go back to.
    if (browser_->source().isEmpty())
        browser_->setSource(QUrl(QStringLiteral("qrc:/manual/index.html")));
    browser_->setSource(QUrl(HelpAddress(topic)));
}

HelpWindow* ShowHelp(QWidget* from, const QString& topic) {
    const HelpTopic* found = FindHelpTopic(topic);
    if (!found)
        found = FindHelpTopic(u"Contents");
    QWidget* window = from ? from->window() : nullptr;
    auto* help =
        window ? window->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!help) {
        help = new HelpWindow(window);
        if (!window)
            help->setAttribute(Qt::WA_DeleteOnClose);
    }
    help->ShowTopic(*found);
    help->show();
    help->raise();
    help->activateWindow();
    return help;
}

namespace {

// "&Help", or another letter of it when the dialog's own controls already use H, so that a
// letter always chooses one control.
QString HelpCaption(const QWidget* dialog) {
    QString used;
    auto take = [&used](const QString& text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty())
            used += QChar(static_cast<char16_t>(key[0].key())).toLower();
    };
    for (const QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        take(b->text());
    for (const QLabel* l : dialog->findChildren<QLabel*>())
        take(l->text());
    const QString word = QStringLiteral("Help");
    for (qsizetype i = 0; i < word.size(); ++i)
        if (!used.contains(word[i].toLower()))
            return QString(word).insert(i, QLatin1Char('&'));
    return QStringLiteral("&Help");
}

} // namespace

QPushButton* AddHelpButton(QBoxLayout* row, QWidget* dialog, const QString& topic) {
    auto* help = new QPushButton(HelpCaption(dialog));
    help->setObjectName(QStringLiteral("HelpButton"));
    help->setAutoDefault(false);
    // Before the stretch that centres the row, if it has one.
    const int last = row->count() - 1;
    const bool stretch = last >= 0 && row->itemAt(last)->spacerItem();
    row->insertWidget(stretch ? last : row->count(), help);
    QObject::connect(help, &QPushButton::clicked, dialog,
                     [dialog, topic] { ShowHelp(dialog, topic); });
    return help;
}

void InstallHelpKey(QObject* owner) {
    qApp->installEventFilter(new HelpKey(owner));
}

} // namespace kv::ui
