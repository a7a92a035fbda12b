// Qt's notices about the session (a missing XDG_RUNTIME_DIR under cron or in a root shell)
// are no concern of a command-line tool's user: kvn leaves them out of its standard error.

#include "app/kvn/Kvn.h"

#include <QtGlobal>

#include <QString>

namespace kvn {
namespace {

QtMessageHandler previous = nullptr;

void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: ")))
        return;
    if (previous)
        previous(type, context, message);
}

} // namespace

void KeepQtNoticesQuiet() {
    if (!previous)
        previous = qInstallMessageHandler(Filter);
}

} // namespace kvn
