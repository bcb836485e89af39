#pragma once

// The format of the context index: the schema every fresh database is given
// and every loaded image is checked against.

#include <QByteArray>

namespace brx {

// The schema version; an image is accepted only with this user_version.
inline constexpr qint64 kContextSchemaVersion = 1;

// The triggers that keep the full text in step with inserted and updated
// items (without the closing semicolon), for the schema and for the writes
// that drop them for a transaction and make them again.
inline constexpr const char* kItemInsertTrigger =
    "CREATE TRIGGER item_ai AFTER INSERT ON item BEGIN"
    " INSERT INTO item_fts(rowid, title, gist, keywords, people)"
    " VALUES (new.id, new.title, new.gist, new.keywords, new.people); END";
inline constexpr const char* kItemUpdateTrigger =
    "CREATE TRIGGER item_au AFTER UPDATE OF title, gist, keywords, people ON item BEGIN"
    " INSERT INTO item_fts(item_fts, rowid, title, gist, keywords, people)"
    " VALUES ('delete', old.id, old.title, old.gist, old.keywords, old.people);"
    " INSERT INTO item_fts(rowid, title, gist, keywords, people)"
    " VALUES (new.id, new.title, new.gist, new.keywords, new.people); END";

// The script that makes the schema on an empty database, ending with
// "PRAGMA user_version = 1;". Built once.
const QByteArray& contextSchemaScript();

} // namespace brx
