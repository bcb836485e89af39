/*
 * Turns a typed text into a ranked list of entities by gathering three lookups (exact identity
 * keys, names, key prefixes) into one map from entity id to best score. The map is ordered and cut
 * on score alone; the survivors are then loaded as records, filtered by kind and ordered again
 * with tie breaks. Names are compared folded, and a query outside ASCII relies on the brx_fold SQL
 * function that ContextDatabase registers.
 */
#include "context/ContextCandidates.h"

#include "context/ContextEntityRecords.h"
#include "context/ContextKeys.h"

#include "foundation/Text.h"

#include <algorithm>
#include <map>
#include <sqlite3.h>

namespace brx::context {

namespace {

// Scores are compared, never added, so just their order matters.
constexpr double kExactKey = 1.0, kEqualName = 0.9, kNameStart = 0.7, kKeyPrefix = 0.6, kNameHolds = 0.4;
constexpr int kNameRows = 200;

bool hasSpace(const QString& s) {
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.isSpace(); });
}


QString likeEscaped(const QString& s) {
    // The backslash goes first, or the ones added for % and _ would be doubled: 5%_a becomes
    // 5\%\_a.
    QString out = s;
    out.replace(u'\\', QStringLiteral("\\\\"));
    out.replace(u'%', QStringLiteral("\\%"));
    out.replace(u'_', QStringLiteral("\\_"));
    return out;
}

// Whether a word of the name (split at spaces) begins with the query.
bool aWordStartsWith(const QString& name, const QString& query) {
    for (const QString& word : name.split(u' ', Qt::SkipEmptyParts))
        if (word.startsWith(query)) return true;
    return false;
}

} // namespace

std::vector<QString> exactKeysOfText(const QString& trimmed) {
    std::vector<QString> keys = emailIdentityKeys(trimmed);
    if (keys.empty() && trimmed.contains(u':')) keys = identityKeys(trimmed);
    const QString lower = lowercased(trimmed);
    if (keys.empty() && lower.contains(u'.') && !hasSpace(lower)) keys = {domainIdentityKey(lower)};
    return keys;
}

std::vector<ContextEntity> entityCandidates(ContextDatabase& db, const QString& text, int limit,
                                            const std::set<ContextEntity::Kind>& kinds) {
    const QString trimmed = text.trimmed();
    const QString query = lowercased(trimmed);
    // An empty query would make the pattern %% and match names at random.
    if (query.isEmpty() || limit < 1) return {};
    std::map<qint64, double> scores;
    // A new id starts at 0 and the highest score wins, so an exact key match stays at 1.0 when the
    // name matches too.
    const auto raise = [&](qint64 id, double value) {
        double& score = scores[id];
        score = std::max(score, value);
    };
    // Exact keys.
    for (const QString& key : exactKeysOfText(trimmed))
        if (const std::optional<qint64> id = db.scalar("SELECT entity FROM identity WHERE key = ?1", {key}))
            raise(*id, kExactKey);
    // Names. SQLite's LIKE folds ASCII letters only: other names are
    // compared folded.
    const QString folded = keyFold(query);
    const QString pattern = u'%' + likeEscaped(isAscii(query) ? query : folded) + u'%';
    // For the query "ann", "Ann" scores 0.9, "Mary Ann" 0.7 and "Joanna" 0.4. The test on the
    // whole name is for queries with a space: "ann le" begins no single word, yet it begins "Ann
    // Lee".
    const auto scoreName = [&](sqlite3_stmt* s) {
        const QString name = keyFold(ContextDatabase::text(s, 1));
        const qint64 id = ContextDatabase::integer(s, 0);
        if (name == folded)
            raise(id, kEqualName);
        else if (aWordStartsWith(name, folded) || name.startsWith(folded))
            raise(id, kNameStart);
        else
            raise(id, kNameHolds);
    };
    if (isAscii(query))
        db.rows("SELECT id, name FROM entity WHERE name LIKE ?1 ESCAPE '\\' LIMIT 200", {pattern}, scoreName);
    else
        db.rows("SELECT id, name FROM entity WHERE brx_fold(name) LIKE ?1 ESCAPE '\\' LIMIT 200", {pattern}, scoreName);
    // Key prefixes.
    const QString last = QString::fromUcs4(U"\U0010FFFF", 1);
    for (const char* prefix : {"email:", "domain:"}) {
        // The half-open range stands for "begins with": "email:ann" up to "email:ann" plus the
        // highest code point takes in "email:anna", and % or _ need no escaping here.
        const QString from = QLatin1String(prefix) + query;
        db.rows("SELECT entity FROM identity WHERE key >= ?1 AND key < ?2 LIMIT 50", {from, from + last},
                [&](sqlite3_stmt* s) { raise(ContextDatabase::integer(s, 0), kKeyPrefix); });
    }
    // The shortlist, loaded and ordered.
    std::vector<std::pair<qint64, double>> ranked(scores.begin(), scores.end());
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    // Bounds the records loaded below: a limit of 5 keeps 30 ids, a limit of 20 keeps 60. Equal
    // scores stay in id order, so lower ids survive the cut.
    ranked.resize(std::min(ranked.size(), std::size_t(std::max(30, 3 * limit))));
    std::vector<std::pair<ContextEntity, double>> found;
    for (const auto& [id, score] : ranked)
        if (std::optional<ContextEntity> entity = entityRecord(db, id, true); entity && kinds.count(entity->kind))
            found.emplace_back(std::move(*entity), score);
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second) return a.second > b.second;
        if (a.first.itemCount != b.first.itemCount) return a.first.itemCount > b.first.itemCount;
        return a.first.lastAt.value_or(Timestamp{-1e300}) > b.first.lastAt.value_or(Timestamp{-1e300});
    });
    std::vector<ContextEntity> out;
    for (std::size_t i = 0; i < found.size() && int(i) < limit; ++i)
        out.push_back(std::move(found[i].first));
    return out;
}

} // namespace brx::context
