/*
 * Inserts an item under its key or merges it into the row already there, then brings the full
 * text, person links and item links in step with that row. Texts and persons are worked out first
 * because both the insert and the merge need them, and links come last because they need the row's
 * id. A relation to a key with no row waits in `pending` until an item with that key is written.
 * One `ItemWrites` carries the graph and the pending flag across a batch, and while it has the
 * triggers off, `item_fts` has to be written here by hand.
 */
#include "context/ContextItemUpsert.h"

#include "context/ContextGraph.h"
#include "context/ContextItemTexts.h"
#include "context/ContextParticipants.h"
#include "context/ContextRefs.h"

#include <QLoggingCategory>
#include <algorithm>
#include <sqlite3.h>

namespace brx::context {

namespace {

Q_LOGGING_CATEGORY(lcContextUpsert, "brenvix.context")

using Value = ContextDatabase::Value;
using Texts = ContextItem::Texts;

// The rowid is the item's id, which ties a full-text entry to its row in `item`.
constexpr const char* kFullTextInsert =
    "INSERT INTO item_fts(rowid, title, gist, keywords, people) VALUES (?1, ?2, ?3, ?4, ?5)";

Value optionalValue(const std::optional<double>& v) { return v ? Value(*v) : Value(std::monostate{}); }
Value optionalValue(const std::optional<QString>& v) { return v ? Value(*v) : Value(std::monostate{}); }

ContextLinkKind linkKind(ContextItem::Relation::Kind kind) {
    switch (kind) {
    case ContextItem::Relation::Kind::sameThread: return ContextLinkKind::sameThread;
    case ContextItem::Relation::Kind::sameSeries: return ContextLinkKind::sameSeries;
    case ContextItem::Relation::Kind::recapOf: return ContextLinkKind::recapOf;
    }
    // Reached only for a value that none of the cases names.
    return ContextLinkKind::sameThread;
}

// The row as stored, for a merge.
struct Stored {
    qint64 id = 0;
    QString title, gist, keywords, people;
    qint64 ours = 0;
    QString ref;
    double at = 0;
    std::optional<double> until;
    std::optional<QString> series;
    qint64 source = 0;
};

std::optional<Stored> storedRow(ContextDatabase& db, const QString& key) {
    std::optional<Stored> row;
    db.rows("SELECT id, title, gist, keywords, people, ours, ref, at, until, series, source FROM item WHERE key = ?1",
            {key}, [&](sqlite3_stmt* s) {
                if (row) return;
                // The braces fill `Stored` by position, so the select list, the column numbers and
                // the field order must change together. A null `at` reads as 0, while a null
                // `until` or `series` stays none.
                row = Stored{ContextDatabase::integer(s, 0),
                             ContextDatabase::text(s, 1),
                             ContextDatabase::text(s, 2),
                             ContextDatabase::text(s, 3),
                             ContextDatabase::text(s, 4),
                             ContextDatabase::integer(s, 5),
                             ContextDatabase::text(s, 6),
                             ContextDatabase::real(s, 7).value_or(0),
                             ContextDatabase::real(s, 8),
                             sqlite3_column_type(s, 9) == SQLITE_NULL ? std::nullopt
                                                                      : std::optional(ContextDatabase::text(s, 9)),
                             ContextDatabase::integer(s, 10)};
            });
    return row;
}

// One text of a merge: the item's unless the stored one is Brenvix's and
// the item's is not.
void mergeText(QString& stored, qint64& mergedOurs, qint64 storedOurs, const QString& text, qint64 textOurs,
               qint64 bit) {
    // A stored bit protects its text only while that text is not empty. Stored "Summary" with the
    // bit set, met by "Raw subject" without it, stays "Summary" and keeps the bit; a new text with
    // the bit replaces it. An empty incoming text never erases a stored one.
    const bool storedIsOurs = (storedOurs & bit) && !stored.isEmpty();
    if (!text.isEmpty() && (!storedIsOurs || (textOurs & bit))) {
        stored = text;
        if (textOurs & bit) mergedOurs |= bit;
    } else if (storedIsOurs) {
        mergedOurs |= bit;
    }
}

// Links the waiting rows of other items to this one and drops them.
void takePending(ContextDatabase& db, const QString& key, qint64 id) {
    // The rows are collected before any link is written, so the read is over when the writes
    // begin.
    std::vector<std::pair<qint64, qint64>> waiting;
    db.rows("SELECT src, kind FROM pending WHERE key = ?1", {key}, [&](sqlite3_stmt* s) {
        waiting.emplace_back(ContextDatabase::integer(s, 0), ContextDatabase::integer(s, 1));
    });
    for (const auto& [src, kind] : waiting) {
        // Kinds 3 to 5 go through `addItemLink`, as relations found at once do; the other accepted
        // kinds become a plain row from the waiting item to this one. Any other number makes no
        // link, and its row is still deleted below.
        if (kind >= 3 && kind <= 5)
            addItemLink(db, src, id, ContextLinkKind(kind));
        else if (kind == 1 || kind == 2 || (kind >= 6 && kind <= 8))
            db.run("INSERT OR IGNORE INTO link(src, dst, kind) VALUES (?1, ?2, ?3)", {src, id, kind});
    }
    if (!waiting.empty()) db.run("DELETE FROM pending WHERE key = ?1", {key});
}

} // namespace

// `ownMemory_` is declared before `graph_`, so it is constructed by the time the graph receives
// the reference. Keep that order of members.
ItemWrites::ItemWrites(ContextDatabase& db) : ItemWrites(db, ownMemory_) {}

ItemWrites::ItemWrites(ContextDatabase& db, GraphMemory& memory) : db_(db), graph_(db, memory) {
    // If the query yields no value, rows are assumed to wait: a needless lookup costs little, a
    // skipped one would leave links unmade.
    anyPending_ = db_.scalar("SELECT EXISTS (SELECT 1 FROM pending)").value_or(1) != 0;
    // From here until `finish`, a change to `item` on this connection does not reach `item_fts` by
    // itself.
    sqlite3_db_config(db_.handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
}

ItemWrites::~ItemWrites() { finish(); }

void ItemWrites::finish() {
    // An explicit `finish` is followed by the destructor's call, which must then do nothing. The
    // destructor covers the case where a write throws, so the triggers do not stay off.
    if (finished_) return;
    sqlite3_db_config(db_.handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, nullptr);
    finished_ = true;
}

bool upsertItem(ContextDatabase& db, const ContextItem& item, const std::set<QString>& ownKeys) {
    ItemWrites writes(db);
    const bool written = upsertItem(db, item, ownKeys, writes);
    writes.finish();
    return written;
}

bool upsertItem(ContextDatabase& db, const ContextItem& item, const std::set<QString>& ownKeys, ItemWrites& writes) {
    StoredGraph& graph = writes.graph();
    // 1. The gate.
    const QString key = item.key.trimmed();
    // Checked before any statement runs, so a refused item leaves no row, person or link behind.
    if (key.isEmpty() || !refFitsIndex(item.ref)) {
        qCInfo(lcContextUpsert).noquote() << "context index: item skipped (no key, or its ref is too long)";
        return false;
    }
    // 2, 3, 4. Texts, people and the new people text.
    const StoredTexts texts = storedTexts(item);
    // Two participants may resolve to one person, say by two addresses. The first is kept, with
    // its name, so that a person is named and linked once; participants that give no person are
    // passed over.
    std::vector<ResolvedParticipant> people;
    for (const ContextParticipant& participant : item.participants) {
        const std::optional<ResolvedParticipant> person = resolveParticipant(participant, ownKeys, graph);
        if (!person) continue;
        if (std::none_of(people.begin(), people.end(), [&](const ResolvedParticipant& p) { return p.id == person->id; }))
            people.push_back(*person);
    }
    std::vector<QString> names;
    for (const ResolvedParticipant& p : people)
        names.push_back(p.name);
    const QString newPeople = mergedPeople(u"", names);
    // 5, 6, 7. An empty series is none. The row is inserted unless one is
    // stored under the key already.
    const std::optional<QString> series =
        item.series && !item.series->isEmpty() ? item.series : std::optional<QString>();
    const qint64 source = storedNumber(item.source);
    const std::optional<double> end = item.end ? std::optional(item.end->unixSeconds()) : std::nullopt;
    db.run("INSERT INTO item(key, source, ref, at, until, title, gist, keywords, people, ours, series)\n"
           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11) ON CONFLICT(key) DO NOTHING",
           {key, source, item.ref, item.at.unixSeconds(), optionalValue(end), texts.title, texts.gist, texts.keywords,
            newPeople, qint64(texts.ours), optionalValue(series)});
    // Zero changes means the key was taken. The count belongs to the latest write, so it has to be
    // read before another statement runs.
    const bool inserted = sqlite3_changes64(db.handle()) > 0;
    const std::optional<Stored> stored = inserted ? std::nullopt : storedRow(db, key);
    if (!inserted && !stored) throw ContextDatabase::Failure(SQLITE_ERROR, QStringLiteral("an item's key lost its row"));
    qint64 id = 0;
    if (inserted) {
        // Read before the full-text insert, which is an insert on the same connection and could
        // change this value.
        id = sqlite3_last_insert_rowid(db.handle());
        db.run(kFullTextInsert, {id, texts.title, texts.gist, texts.keywords, newPeople});
    } else {
        // 8. Merge.
        id = stored->id;
        // With a stored time of 200, an item of time 100 that keeps the latest is stale: its texts
        // count as empty and its bits as 0, and the stored time stays. Its people, ref, end and
        // series still merge. Equal times are not stale.
        const bool stale = item.keepsLatest && stored->at > item.at.unixSeconds();
        const QString empty;
        const qint64 itemOurs = stale ? 0 : texts.ours;
        Stored merged = *stored;
        // Starts at zero because `mergeText` adds back the bit of each text that is still ours;
        // copied bits would outlive a text that was replaced.
        merged.ours = 0;
        mergeText(merged.title, merged.ours, stored->ours, stale ? empty : texts.title, itemOurs, Texts::title);
        mergeText(merged.gist, merged.ours, stored->ours, stale ? empty : texts.gist, itemOurs, Texts::gist);
        mergeText(merged.keywords, merged.ours, stored->ours, stale ? empty : texts.keywords, itemOurs,
                  Texts::keywords);
        // An item that yields no persons leaves the stored names alone, even when it replaces
        // participants.
        if (!people.empty()) merged.people = item.replacesParticipants ? newPeople : mergedPeople(stored->people, names);
        // An empty ref, a missing end or a missing series means the item does not know it, so the
        // stored value stays.
        if (!item.ref.isEmpty()) merged.ref = item.ref;
        if (!stale) merged.at = item.at.unixSeconds();
        if (end) merged.until = end;
        if (series) merged.series = series;
        merged.source = source;
        // This comparison has to cover each column the update sets; one left out would lose a
        // change made in it alone.
        const bool same = merged.title == stored->title && merged.gist == stored->gist &&
                          merged.keywords == stored->keywords && merged.people == stored->people &&
                          merged.ours == stored->ours && merged.ref == stored->ref && merged.at == stored->at &&
                          merged.until == stored->until && merged.series == stored->series &&
                          merged.source == stored->source;
        if (!same)
            db.run("UPDATE item SET source = ?2, ref = ?3, at = ?4, until = ?5, title = ?6, gist = ?7, keywords = ?8, "
                   "people = ?9, ours = ?10, series = ?11\nWHERE id = ?1",
                   {id, merged.source, merged.ref, merged.at, optionalValue(merged.until), merged.title, merged.gist,
                    merged.keywords, merged.people, merged.ours, optionalValue(merged.series)});
        // The full text as the update trigger keeps it: the stored texts out,
        // the merged ones in.
        if (merged.title != stored->title || merged.gist != stored->gist || merged.keywords != stored->keywords ||
            merged.people != stored->people) {
            // The delete command needs the texts exactly as they were indexed, hence `stored` and
            // not `merged`. Other values would leave old words in the index.
            db.run("INSERT INTO item_fts(item_fts, rowid, title, gist, keywords, people)\n"
                   "VALUES ('delete', ?1, ?2, ?3, ?4, ?5)",
                   {id, stored->title, stored->gist, stored->keywords, stored->people});
            db.run(kFullTextInsert, {id, merged.title, merged.gist, merged.keywords, merged.people});
        }
    }
    // 9. Participant links.
    if (!people.empty()) {
        // A participant link runs from the person (`src`) to the item (`dst`).
        const qint64 participant = qint64(ContextLinkKind::participant);
        // A new row has no links yet: those of a deleted item whose id it
        // took went with that item.
        std::set<qint64> linked;
        if (stored)
            db.rows("SELECT src FROM link WHERE dst = ?1 AND kind = ?2", {id, participant},
                    [&](sqlite3_stmt* s) { linked.insert(ContextDatabase::integer(s, 0)); });
        const auto listed = [&](qint64 person) {
            return std::any_of(people.begin(), people.end(), [&](const ResolvedParticipant& p) { return p.id == person; });
        };
        // With persons 1 and 2 linked and 2 and 3 listed, the link of 1 is deleted, that of 2 is
        // left and 3 gets one below. Without replacement, 1 stays linked as well.
        if (item.replacesParticipants)
            for (const qint64 person : linked)
                if (!listed(person))
                    db.run("DELETE FROM link WHERE src = ?1 AND dst = ?2 AND kind = ?3", {person, id, participant});
        for (const ResolvedParticipant& p : people)
            if (!linked.count(p.id))
                db.run("INSERT OR IGNORE INTO link(src, dst, kind) VALUES (?1, ?2, ?3)", {qint64(p.id), id, participant});
    }
    // 10. Relations.
    for (const ContextItem::Relation& relation : item.relations) {
        // Trimmed like the item's own key, since rows are stored under trimmed keys. A relation to
        // the item itself is dropped.
        const QString other = relation.key.trimmed();
        if (other.isEmpty() || other == key) continue;
        const ContextLinkKind kind = linkKind(relation.kind);
        if (const std::optional<qint64> otherId = db.scalar("SELECT id FROM item WHERE key = ?1", {other}))
            addItemLink(db, id, *otherId, kind);
        else {
            db.run("INSERT OR IGNORE INTO pending(key, src, kind) VALUES (?1, ?2, ?3)", {other, id, qint64(kind)});
            // A later item of the same batch may have this very key. Without the flag it would
            // skip `takePending` and the link would never be made from this row.
            writes.pendingAdded();
        }
    }
    // 11. What waited for this item.
    if (writes.anyPending()) takePending(db, key, id);
    return true;
}

} // namespace brx::context
