/*
 * Merges index hits and live items by key into one scored, sorted and shortened list. Hits go in
 * first, so a live item with the same key updates the hit's entry instead of adding a second one.
 * Scoring waits until both lists are merged, because the standing, the scope flag and the two
 * origin flags can still change until then.
 */
#include "context/ContextScores.h"

#include "context/ContextIndexSearch.h"
#include "foundation/CodecImpl.h"
#include "foundation/Text.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace brx {

BRX_RECORD_IMPL(ContextResult, BRX_CONTEXTRESULT_FIELDS)

namespace context {

namespace {

// A result while the lists merge, with what its score needs beside it.
struct Merging {
    ContextResult result;
    double standing = 0;
    bool inScope = false;
};

} // namespace

// For example, standing 0.5 gives 0.175, one of two terms found gives 0.225, and 30 days away
// gives 0.25 / 2 = 0.125: 0.525 in all, or 0.825 in scope.
ContextResult scoreResult(ContextResult result, double standing, bool inScope, const std::vector<QString>& terms,
                          Timestamp now) {
    QStringList parts{result.title, result.snippet};
    for (const QString& name : result.people)
        parts.append(name);
    // The text is lowercased but the terms are not, so they must arrive in lowercase to match. A
    // term also counts when it is only part of a word.
    const QString haystack = lowercased(parts.join(u' '));
    // Without terms every result gets the full share, so a search by scope or time alone is ranked
    // by the other parts.
    double matchPart = 0.45;
    if (!terms.empty()) {
        const auto found = std::count_if(terms.begin(), terms.end(),
                                         [&](const QString& term) { return haystack.contains(term); });
        matchPart = 0.45 * double(found) / double(terms.size());
    }
    // Distance counts the same ahead and behind, in months of 30 days.
    const double months = std::abs(result.at.seconds - now.seconds) / 86400.0 / 30.0;
    double score = 0.35 * standing + matchPart + 0.25 / (months + 1);
    if (inScope) score += 0.3;
    if (result.fromIndex && result.fromLive) score += 0.1;
    result.score = score;
    return result;
}

std::vector<ContextResult> mergeResults(const std::vector<ContextHit>& hits, const std::vector<LiveItem>& live,
                                        const ContextQuery& query, bool scopeTarget, Timestamp now) {
    std::vector<Merging> merged;
    QHash<QString, std::size_t> byKey;
    // A key that comes twice among the hits keeps its first place in `merged` but takes the later
    // hit's content, so the positions in `byKey` stay valid.
    const auto store = [&](Merging m) {
        const auto found = byKey.constFind(m.result.key);
        if (found != byKey.constEnd()) {
            merged[*found] = std::move(m);
            return;
        }
        byKey.insert(m.result.key, merged.size());
        merged.push_back(std::move(m));
    };

    double maxScore = 1;
    if (!hits.empty()) {
        maxScore = hits.front().score;
        for (const ContextHit& hit : hits)
            maxScore = std::max(maxScore, hit.score);
    }
    for (const ContextHit& hit : hits) {
        Merging m;
        m.result = {hit.key, hit.source, hit.at, hit.end, hit.title, hit.gist, hit.people, hit.ref, 0, true, false};
        // Hit scores have no fixed range, so they are divided by the best one: 8 and 2 become 1
        // and 0.25. A best score of zero or less gives standing 0.
        m.standing = maxScore > 0 ? hit.score / maxScore : 0;
        m.inScope = scopeTarget;
        store(std::move(m));
    }

    for (const LiveItem& entry : live) {
        const ContextItem& item = entry.item;
        TextList people;
        for (const ContextParticipant& p : item.participants) {
            if (p.name)
                people.push_back(*p.name);
            else if (p.email)
                people.push_back(*p.email);
        }
        const bool match = query.scope && query.scope->matches(item.participants);
        const auto found = byKey.constFind(item.key);
        if (found == byKey.constEnd()) {
            Merging m;
            m.result = {item.key, item.source, item.at, item.end, item.title, item.gist, people, item.ref,
                        0,        false,       true};
            m.standing = entry.standing;
            m.inScope = match;
            byKey.insert(item.key, merged.size());
            merged.push_back(std::move(m));
            continue;
        }
        // The key is known from a hit or from an earlier live item. In the second case `fromIndex`
        // stays false, so two live sources alone do not earn the 0.1 for both origins.
        Merging& m = merged[*found];
        ContextResult& r = m.result;
        r.fromLive = true;
        // The live gist replaces the snippet unless it is blank; the title is only filled in when
        // missing.
        if (!item.gist.trimmed().isEmpty()) r.snippet = item.gist;
        if (r.title.isEmpty()) r.title = item.title;
        for (const QString& name : people)
            if (std::find(r.people.begin(), r.people.end(), name) == r.people.end()) r.people.push_back(name);
        r.at = std::max(r.at, item.at);
        m.standing = std::max(m.standing, entry.standing);
        m.inScope = m.inScope || match;
    }

    const std::vector<QString> terms = searchTerms(query.text);
    std::vector<ContextResult> results;
    results.reserve(merged.size());
    for (Merging& m : merged)
        results.push_back(scoreResult(std::move(m.result), m.standing, m.inScope, terms, now));
    std::sort(results.begin(), results.end(), [](const ContextResult& a, const ContextResult& b) {
        if (a.score != b.score) return a.score > b.score;
        return a.at > b.at;
    });
    // A negative limit counts as zero and gives an empty list.
    if (results.size() > std::size_t(std::max(query.limit, 0))) results.resize(std::size_t(std::max(query.limit, 0)));
    return results;
}

} // namespace context
} // namespace brx
