#pragma once

// A whole-file write that steps back when the file it replaces was changed
// by someone else meanwhile: for the files of other programs, which they may
// write themselves while we save.

#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <functional>

namespace brx {

// writeFileAtomically (platform/AtomicFile.h), which asks `beforeRename` once
// the new file is on disk: a reason it gives (not empty) stops the write
// there, the old file untouched, as a failure with that reason in `error`.
bool writeFileAtomicallyChecked(const QString& path, QByteArrayView bytes, QFile::Permissions perms, QString* error,
                                const std::function<QString()>& beforeRename);

} // namespace brx
