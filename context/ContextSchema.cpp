/*
 * Builds the SQL that lays out an empty SQLite database as the context index, and hands out the
 * same text on every call. `link` joins rows by integer ids, while `pending` has a text key where
 * `link` has `dst`. The full-text table keeps no copy of the texts: it reads them from `item` by
 * row id, and three triggers carry each change of those texts over to it.
 */
#include "context/ContextSchema.h"

namespace brx {

const QByteArray& contextSchemaScript() {
    // An external-content FTS5 table needs the old values to take a row out, so the delete and
    // update triggers pass them, and the update does so before it adds the new ones. A change to
    // `at` or `series` alone fires no trigger. A column added to `item_fts` must go into all three
    // triggers as well.
    static const QByteArray script =
        // Before the first table: freed pages go back only through
        // "PRAGMA incremental_vacuum".
        "PRAGMA auto_vacuum = INCREMENTAL;"
        "CREATE TABLE entity(id INTEGER PRIMARY KEY, kind INTEGER NOT NULL, name TEXT NOT NULL);"
        "CREATE INDEX entity_name ON entity(kind, name COLLATE NOCASE);"
        "CREATE TABLE identity(key TEXT PRIMARY KEY, entity INTEGER NOT NULL) WITHOUT ROWID;"
        "CREATE INDEX identity_entity ON identity(entity);"
        "CREATE TABLE item(id INTEGER PRIMARY KEY, key TEXT NOT NULL UNIQUE, source INTEGER NOT NULL,"
        " ref TEXT NOT NULL, at REAL NOT NULL, until REAL, title TEXT NOT NULL, gist TEXT NOT NULL,"
        " keywords TEXT NOT NULL, people TEXT NOT NULL, ours INTEGER NOT NULL, series TEXT);"
        "CREATE INDEX item_at ON item(at);"
        "CREATE INDEX item_series ON item(series) WHERE series IS NOT NULL;"
        "CREATE TABLE link(src INTEGER NOT NULL, dst INTEGER NOT NULL, kind INTEGER NOT NULL,"
        " PRIMARY KEY(src, dst, kind)) WITHOUT ROWID;"
        "CREATE INDEX link_dst ON link(dst, kind);"
        "CREATE TABLE pending(key TEXT NOT NULL, src INTEGER NOT NULL, kind INTEGER NOT NULL,"
        " PRIMARY KEY(key, src, kind)) WITHOUT ROWID;"
        "CREATE INDEX pending_src ON pending(src, kind);"
        "CREATE VIRTUAL TABLE item_fts USING fts5(title, gist, keywords, people, content='item',"
        " content_rowid='id', prefix='2 3', tokenize='unicode61 remove_diacritics 2');"
        "CREATE TRIGGER item_ai AFTER INSERT ON item BEGIN"
        " INSERT INTO item_fts(rowid, title, gist, keywords, people)"
        " VALUES (new.id, new.title, new.gist, new.keywords, new.people); END;"
        "CREATE TRIGGER item_ad AFTER DELETE ON item BEGIN"
        " INSERT INTO item_fts(item_fts, rowid, title, gist, keywords, people)"
        " VALUES ('delete', old.id, old.title, old.gist, old.keywords, old.people); END;"
        "CREATE TRIGGER item_au AFTER UPDATE OF title, gist, keywords, people ON item BEGIN"
        " INSERT INTO item_fts(item_fts, rowid, title, gist, keywords, people)"
        " VALUES ('delete', old.id, old.title, old.gist, old.keywords, old.people);"
        " INSERT INTO item_fts(rowid, title, gist, keywords, people)"
        " VALUES (new.id, new.title, new.gist, new.keywords, new.people); END;"
        "PRAGMA user_version = " + QByteArray::number(kContextSchemaVersion) + ";";
    return script;
}

} // namespace brx
