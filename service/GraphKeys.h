#pragma once

// The keys and ids of graph facts that several steps of the sync compute and
// must compute alike.

#include "model/records/GraphFact.h"

#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

namespace brx {
struct Interaction;
} // namespace brx

namespace brx::service {

// The key under which the sync remembers a fact: kind, "|", id.
QString factKey(const QString& kind, const QString& id);
inline QString factKey(const GraphFact& fact) { return factKey(fact.kind, fact.id); }

// The graph id of an ending: its card id, "@", and the whole seconds from
// the start of 1970 to its closing, cut toward zero (two endings of one card
// closed within one second share an id).
QString endingID(const Interaction& ending);

// The places of the facts in the order they are taken: those that are not
// drafts, then the drafts, each in the order given.
std::vector<std::size_t> draftsLastOrder(const std::vector<GraphFact>& facts);

// Whether a card id is that of a promise found in a meeting:
// "promise:<meeting>:<n>", "promise:recap:<meeting>:<n>" or
// "owed:<meeting>:<n>" with a whole number n; never one of the promises
// from writing, Slack or mail ("promise:wrote:", "promise:slack:",
// "owed:email:", "owed:slack:").
bool isMeetingPromiseID(const QString& id);
// The meeting key of such an id, or none.
std::optional<QString> meetingKeyOfPromiseID(const QString& id);

} // namespace brx::service
