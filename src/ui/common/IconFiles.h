#pragma once
// Icon files named by a macro file, which may come from someone else's machine: read
// without waiting (a pipe or a device is no icon and must not hang Keyvane), a plain file
// only, of at most 1 MiB.

#include <QIcon>
#include <QString>

namespace kv::ui {

inline constexpr qint64 kMaxIconFileSize = qint64{1} << 20;

// Every picture of the icon file at path; a null icon when it is none or cannot be read.
QIcon LoadIconFile(const QString& path);

} // namespace kv::ui
