#include "context/ContextIndexSearch.h"

#include "context/ContextEntityRecords.h"
#include "context/ContextGraph.h"
#include "context/ContextKeys.h"

#include "foundation/Text.h"
#include "foundation/TextCharacters.h"

#include <cfloat>
#include <sqlite3.h>

namespace brx::context {

namespace {

constexpr std::size_t kMaxTerms = 12;

// The most matches a search scores: a common word or a two-letter prefix
// matches nearly every item, and scoring them all would take a good part of a
// second. Of more matches (after the sources, window and restricting scope)
// the latest indexed are scored, and the best relevance among them is the one
// scores are measured against.
constexpr int kScoredMatches = 10000;

// The recency of an item: 0.25 now or later, half that after 30 days.
constexpr const char* kRecency = "0.25 / (1.0 + max(0.0, ?1 - at) / 2592000.0)";

std::optional<ContextEntity> firstOwner(ContextDatabase& db, const std::vector<QString>& keys) {
    for (const QString& key : keys)
        if (const std::optional<qint64> id = db.scalar("SELECT entity FROM identity WHERE key = ?1", {key}))
            return entityRecord(db, *id, false);
    return std::nullopt;
}

} // namespace

std::vector<QString> searchTerms(QStringView text) {
    std::vector<QString> terms;
    QString word;
    const auto finish = [&] {
        if (!word.isEmpty()) terms.push_back(lowercased(word));
        word.clear();
    };
    for (const char32_t c : text.toUcs4()) {
        if (isLetterMarkOrNumber(c))
            word += QString::fromUcs4(&c, 1);
        else
            finish();
    }
    finish();
    if (terms.size() > kMaxTerms) terms.resize(kMaxTerms);
    return terms;
}

std::optional<QString> ftsMatchExpression(QStringView text, TermsMatch match) {
    const std::vector<QString> terms = searchTerms(text);
    if (terms.empty()) return std::nullopt;
    QStringList quoted;
    for (const QString& term : terms)
        quoted.append(u'"' + term + u'"');
    if (terms.back().toUcs4().size() >= 2) quoted.back() += u'*';
    return quoted.join(match == TermsMatch::all ? QStringLiteral(" ") : QStringLiteral(" OR "));
}

std::uint64_t sourceMask(const std::set<ContextItem::Source>& sources) {
    std::uint64_t mask = 0;
    if (sources.empty()) {
        for (std::size_t i = 0; i < kSourceCount; ++i)
            mask |= sourceMaskBit(ContextItem::Source(i));
    }
    for (const ContextItem::Source source : sources)
        mask |= sourceMaskBit(source);
    return mask;
}

std::string searchStatement(bool withTerms, std::optional<ContextEntity::Kind> kind, ContextScope::Mode mode) {
    const std::string items = kind ? entityItemsQuery(*kind, 7) : std::string();
    if (!withTerms)
        return std::string("SELECT id, key, source, at, until, title, gist, people, ref, ") + kRecency +
               " FROM item\nWHERE ((1 << source) & ?3) != 0 AND at >= ?4 AND at < ?5 " +
               (kind ? "AND id IN (" + items + ")" : std::string()) + "\nORDER BY at DESC LIMIT ?6";
    const bool prefer = kind && mode == ContextScope::Mode::prefer;
    const bool restrict = kind && mode == ContextScope::Mode::restrict;
    const std::string boost = prefer ? "CASE WHEN item.id IN (" + items + ") THEN 0.5 ELSE 0.0 END" : "0.0";
    const std::string filter = restrict ? "AND item.id IN (" + items + ")" : std::string();
    // Ranked on ids, times and relevance alone; the rows' texts are read
    // for the hits that make the limit only.
    return std::string("SELECT item.id, item.key, item.source, item.at, item.until, item.title, item.gist, "
                       "item.people, item.ref, ranked.score\nFROM (\n"
                       "  SELECT id, at, coalesce(rel / nullif(max(rel) OVER (), 0.0), 1.0) + ") +
           kRecency +
           " + boost AS score\n  FROM (\n"
           "    SELECT item.id AS id, item.at AS at, -bm25(item_fts, 4.0, 2.0, 1.5, 3.0) AS rel, " +
           boost +
           " AS boost\n    FROM item_fts JOIN item ON item.id = item_fts.rowid\n"
           "    WHERE item_fts MATCH ?2 AND ((1 << item.source) & ?3) != 0 AND item.at >= ?4 AND item.at < ?5\n    " +
           filter + "\n    ORDER BY item_fts.rowid DESC LIMIT " + std::to_string(kScoredMatches) +
           "\n  )\n  ORDER BY score DESC, at DESC LIMIT ?6\n) AS ranked JOIN item ON item.id = ranked.id\n"
           "ORDER BY ranked.score DESC, ranked.at DESC";
}

std::optional<ContextEntity> resolveScope(ContextDatabase& db, const ContextScope::Target& target) {
    using Case = ContextScope::Target::Case;
    switch (target.kind) {
    case Case::entity: return entityRecord(db, target.entity, false);
    case Case::email: return firstOwner(db, emailIdentityKeys(target.text));
    case Case::domain: return firstOwner(db, {domainIdentityKey(target.text)});
    case Case::key: return firstOwner(db, identityKeys(target.text));
    case Case::name: {
        const std::optional<QString> name = normalizedPersonName(target.text);
        if (!name) return std::nullopt;
        // SQLite folds ASCII letters only; other names compare folded.
        std::vector<qint64> ids;
        const auto collect = [&](sqlite3_stmt* s) { ids.push_back(ContextDatabase::integer(s, 0)); };
        if (isAscii(*name))
            db.rows("SELECT id FROM entity WHERE name = ?1 COLLATE NOCASE", {*name}, collect);
        else
            db.rows("SELECT id FROM entity WHERE brx_fold(name) = ?1", {keyFold(*name)}, collect);
        if (ids.size() != 1) return std::nullopt;
        return entityRecord(db, ids.front(), false);
    }
    }
    return std::nullopt;
}

std::vector<ContextHit> searchIndex(ContextDatabase& db, const ContextSearch& search, Timestamp now) {
    using Value = ContextDatabase::Value;
    const std::optional<QString> all = ftsMatchExpression(search.text, TermsMatch::all);
    std::optional<ContextEntity> entity;
    if (search.scope) {
        entity = resolveScope(db, search.scope->target);
        if (!entity && search.scope->mode == ContextScope::Mode::restrict) return {};
    }
    const ContextScope::Mode mode = search.scope ? search.scope->mode : ContextScope::Mode::restrict;
    const std::string sql =
        searchStatement(bool(all), entity ? std::optional(entity->kind) : std::nullopt, mode);
    std::vector<Value> values = {
        now.unixSeconds(),
        all ? Value(*all) : Value(std::monostate{}),
        qint64(sourceMask(search.sources)),
        search.after ? search.after->unixSeconds() : -DBL_MAX,
        search.before ? search.before->unixSeconds() : DBL_MAX,
        qint64(std::clamp(search.limit, 1, kMaxSearchLimit)),
    };
    if (entity) values.push_back(qint64(entity->id));
    std::vector<ContextHit> hits;
    const auto run = [&] {
        db.rows(sql.c_str(), values,
                [&](sqlite3_stmt* s) { hits.push_back(hitFromRow(s, sqlite3_column_double(s, 9))); });
    };
    run();
    if (hits.empty() && all && searchTerms(search.text).size() >= 2) {
        values[1] = *ftsMatchExpression(search.text, TermsMatch::any);
        run();
    }
    return hits;
}

std::optional<ContextHit> hitForKey(ContextDatabase& db, const QString& key) {
    std::optional<ContextHit> hit;
    db.rows("SELECT id, key, source, at, until, title, gist, people, ref FROM item WHERE key = ?1", {key},
            [&](sqlite3_stmt* s) {
                if (!hit) hit = hitFromRow(s, 0);
            });
    return hit;
}

} // namespace brx::context
