#pragma once

// A Drive file shared with the user, as listed for a meeting.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"

#include <optional>

namespace brx {

// `link`: the file's page; `modified`: its last change, when Drive gave one.
//
// Still missing: the Drive client that lists the files shared with a person,
// and the label of a file's kind.
struct DriveFile {
#define BRX_DRIVEFILE_FIELDS(F)                                                                              \
    F(QString, id) F(QString, name) F(QString, mimeType) F(Url, link) F(std::optional<Timestamp>, modified)
    BRX_FIELDS(BRX_DRIVEFILE_FIELDS)
};
BRX_RECORD(DriveFile)

} // namespace brx
