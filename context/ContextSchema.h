#pragma once

// The format of the context index: the schema every fresh database is given
// and every loaded image is checked against.

#include <QByteArray>

namespace brx {

// The schema version; an image is accepted only with this user_version.
inline constexpr qint64 kContextSchemaVersion = 1;

// The script that makes the schema on an empty database, ending with
// "PRAGMA user_version = 1;". Built once.
const QByteArray& contextSchemaScript();

} // namespace brx
