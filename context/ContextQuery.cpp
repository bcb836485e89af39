/*
 * Hashes a context query and tests items against it. The hash takes in the query's text, scope,
 * sources, time window and limit. The scope test looks only at an item's participants and the text
 * test only at the words it is handed, so a caller that wants both must ask both; neither applies
 * the sources, the window or the limit.
 */
#include "context/ContextQuery.h"

#include "context/ContextIndexSearch.h"
#include "foundation/CodecImpl.h"
#include "foundation/Text.h"

#include <QSet>
#include <algorithm>

namespace brx {

BRX_RECORD_IMPL(ContextQuery::Scope, BRX_CONTEXTQUERYSCOPE_FIELDS)

void hashInto(Hasher& h, const ContextQuery& query) {
    codec::hashValue(h, query.text);
    codec::hashValue(h, query.scope);
    // The count goes in ahead of the sources, so the hash shows where their list ends and the
    // window begins. The set iterates in order, so equal sets hash alike.
    codec::hashValue(h, std::int64_t(query.sources.size()));
    for (ContextItem::Source source : query.sources)
        codec::hashValue(h, source);
    codec::hashValue(h, query.after);
    codec::hashValue(h, query.before);
    codec::hashValue(h, std::int64_t(query.limit));
}

bool ContextQuery::Scope::matches(const std::vector<ContextParticipant>& participants) const {
    QSet<QString> addresses;
    for (const QString& email : emails)
        addresses.insert(lowercased(email));
    std::vector<QString> atDomains;
    for (const QString& domain : domains)
        atDomains.push_back(QLatin1Char('@') + lowercased(domain));
    const QSet<QString> keys(identities.begin(), identities.end());
    // Identity keys don't switch name matching off; only addresses or domains do.
    const bool byName = emails.empty() && domains.empty() && name;
    const QString lowerName = name ? lowercased(*name) : QString();
    for (const ContextParticipant& participant : participants) {
        if (participant.email) {
            const QString address = lowercased(*participant.email);
            if (addresses.contains(address)) return true;
            if (std::any_of(atDomains.begin(), atDomains.end(),
                            [&](const QString& domain) { return address.endsWith(domain); }))
                return true;
        }
        if (std::any_of(participant.identities.begin(), participant.identities.end(),
                        [&](const QString& key) { return keys.contains(key); }))
            return true;
        if (byName && participant.name && lowercased(*participant.name) == lowerName) return true;
    }
    return false;
}

bool ContextQuery::matchesText(QStringView in) const {
    const QString lower = lowercased(in);
    const std::vector<QString> terms = context::searchTerms(text);
    // Terms match as substrings, so "plan" is also met by "planning".
    return std::all_of(terms.begin(), terms.end(), [&](const QString& term) { return lower.contains(term); });
}

} // namespace brx
