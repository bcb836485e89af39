#pragma once

// One file of the user's Google Drive as the system uses it: its id, title,
// kind, web page and last change. Kept in memory only.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace brx {

// `link`: the file's web page; `modified`: its last change, when Drive gave
// one that reads as a time.
struct DriveFile {
#define BRX_DRIVEFILE_FIELDS(F)                                                                              \
    F(QString, id) F(QString, name) F(QString, mimeType) F(Url, link) F(std::optional<Timestamp>, modified)
    BRX_FIELDS(BRX_DRIVEFILE_FIELDS)

    // The short label of a file kind ("Google Doc", "PDF", "Image", ...);
    // "file" for a kind the table does not name.
    static QString kindLabel(const QString& mimeType);
    // One line per file, in order, for a prompt: "name (kind): link".
    static QStringList promptLines(const std::vector<DriveFile>& files);
    // Whether `a` sorts before `b` with the newest change first; a file
    // without a time counts as changed in the distant past.
    static bool newestFirst(const DriveFile& a, const DriveFile& b);
};
BRX_RECORD(DriveFile)

} // namespace brx
