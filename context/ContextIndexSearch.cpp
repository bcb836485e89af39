#include "context/ContextIndexSearch.h"

#include "context/ContextEntityRecords.h"
#include "context/ContextGraph.h"
#include "context/ContextKeys.h"

#include "foundation/Text.h"
#include "foundation/TextCharacters.h"

#include <algorithm>
#include <cfloat>
#include <sqlite3.h>

namespace brx::context {

namespace {

constexpr std::size_t kMaxTerms = 12;

// The most matches a search scores: a common word or a two-letter prefix
// matches nearly every item, and scoring them all would take a good part of a
// second. Of more matches (after the sources, window and restricting scope)
// the newest by their time are scored, and the best relevance among them is
// the one scores are measured against. Not the latest indexed: the backfill
// writes older mail after the newest, which would leave the newest matches of
// a common word unscored.
constexpr int kScoredMatches = 10000;

// The recency of an item: 0.25 now or later, half that after 30 days.
constexpr const char* kRecency = "0.25 / (1.0 + max(0.0, ?1 - at) / 2592000.0)";

std::optional<ContextEntity> firstOwner(ContextDatabase& db, const std::vector<QString>& keys) {
    for (const QString& key : keys)
        if (const std::optional<qint64> id = db.scalar("SELECT entity FROM identity WHERE key = ?1", {key}))
            return entityRecord(db, *id, false);
    return std::nullopt;
}

// Whether a match expression matches more items than a search scores, before
// any source, window or scope: a quick count, stopped past the bound.
bool matchesBeyondScored(ContextDatabase& db, const QString& match) {
    const std::string sql = "SELECT count(*) FROM (SELECT 1 FROM item_fts WHERE item_fts MATCH ?1 LIMIT " +
                            std::to_string(kScoredMatches + 1) + ")";
    return db.scalar(sql.c_str(), {match}).value_or(0) > kScoredMatches;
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

std::string searchStatement(bool withTerms, std::optional<ContextEntity::Kind> kind, ContextScope::Mode mode,
                            bool newestOnly) {
    if (!withTerms) {
        const std::string items = kind ? entityItemsQuery(*kind, 7) : std::string();
        return std::string("SELECT id, key, source, at, until, title, gist, people, ref, ") + kRecency +
               " FROM item\nWHERE ((1 << source) & ?3) != 0 AND at >= ?4 AND at < ?5 " +
               (kind ? "AND id IN (" + items + ")" : std::string()) + "\nORDER BY at DESC LIMIT ?6";
    }
    const std::string items = kind ? entityItemsQuery(*kind, 5) : std::string();
    const bool prefer = kind && mode == ContextScope::Mode::prefer;
    const bool restrict = kind && mode == ContextScope::Mode::restrict;
    const std::string boost = prefer ? "CASE WHEN item.id IN (" + items + ") THEN 0.5 ELSE 0.0 END" : "0.0";
    const std::string filter = restrict ? "AND item.id IN (" + items + ")" : std::string();
    const std::string chosen = "((1 << item.source) & ?2) != 0 AND item.at >= ?3 AND item.at < ?4 " + filter;
    // The newest matches are found walking the time index down (sorting
    // every match by its time took eight times as long); the relevance is
    // computed for those only.
    const std::string newest =
        newestOnly ? "\nAND item.id IN (SELECT item.id FROM item INDEXED BY item_at"
                     " WHERE item.id IN (SELECT rowid FROM item_fts WHERE item_fts MATCH ?1) AND " +
                         chosen + " ORDER BY item.at DESC, item.id DESC LIMIT " + std::to_string(kScoredMatches) + ")"
                   : std::string();
    // Ids, times and relevance alone: the matches are ranked here (ranking
    // them in SQL, over a window of all of them, took a third of a search
    // of a common word), and the rows' texts read for the hits that make
    // the limit only.
    return "SELECT item.id, item.at, -bm25(item_fts, 4.0, 2.0, 1.5, 3.0), " + boost +
           "\nFROM item JOIN item_fts ON item_fts.rowid = item.id\nWHERE item_fts MATCH ?1 AND " + chosen + newest +
           "\nLIMIT " + std::to_string(kScoredMatches);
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
    const std::optional<ContextEntity::Kind> kind = entity ? std::optional(entity->kind) : std::nullopt;
    const qint64 mask = qint64(sourceMask(search.sources));
    const double after = search.after ? search.after->unixSeconds() : -DBL_MAX;
    const double before = search.before ? search.before->unixSeconds() : DBL_MAX;
    const int limit = std::clamp(search.limit, 1, kMaxSearchLimit);
    std::vector<ContextHit> hits;
    if (!all) {
        std::vector<Value> values = {now.unixSeconds(), Value(std::monostate{}), mask, after, before, qint64(limit)};
        if (entity) values.push_back(qint64(entity->id));
        const std::string sql = searchStatement(false, kind, mode, false);
        db.rows(sql.c_str(), values,
                [&](sqlite3_stmt* s) { hits.push_back(hitFromRow(s, sqlite3_column_double(s, 9))); });
        return hits;
    }
    const auto run = [&](const QString& match) {
        const std::string sql = searchStatement(true, kind, mode, matchesBeyondScored(db, match));
        std::vector<Value> values = {match, mask, after, before};
        if (entity) values.push_back(qint64(entity->id));
        struct Match {
            qint64 id;
            double at;
            double relevance;
            double boost;
            double score = 0;
        };
        std::vector<Match> matches;
        db.rows(sql.c_str(), values, [&](sqlite3_stmt* s) {
            matches.push_back({ContextDatabase::integer(s, 0), sqlite3_column_double(s, 1),
                               sqlite3_column_double(s, 2), sqlite3_column_double(s, 3)});
        });
        if (matches.empty()) return;
        // The score: the relevance measured against the best one (1 when the
        // best is 0), the recency and the scope's boost.
        double best = matches.front().relevance;
        for (const Match& m : matches)
            best = std::max(best, m.relevance);
        const double nowSeconds = now.unixSeconds();
        for (Match& m : matches)
            m.score = (best != 0.0 ? m.relevance / best : 1.0) +
                      0.25 / (1.0 + std::max(0.0, nowSeconds - m.at) / 2592000.0) + m.boost;
        // Best first, then the latest; of equals the latest indexed.
        const auto better = [](const Match& a, const Match& b) {
            if (a.score != b.score) return a.score > b.score;
            if (a.at != b.at) return a.at > b.at;
            return a.id > b.id;
        };
        const std::size_t kept = std::min(matches.size(), std::size_t(limit));
        std::partial_sort(matches.begin(), matches.begin() + long(kept), matches.end(), better);
        for (std::size_t i = 0; i < kept; ++i)
            db.rows("SELECT id, key, source, at, until, title, gist, people, ref FROM item WHERE id = ?1",
                    {matches[i].id}, [&](sqlite3_stmt* s) { hits.push_back(hitFromRow(s, matches[i].score)); });
    };
    run(*all);
    if (hits.empty() && searchTerms(search.text).size() >= 2) run(*ftsMatchExpression(search.text, TermsMatch::any));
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
