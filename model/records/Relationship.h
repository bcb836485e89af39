#pragma once

// How the exchanges with one person have gone: how their items ended, how
// promises to them went, and the typical reply times both ways (seconds).
//
// The table is built from the recorded interactions whenever they change
// (model/records/RelationshipTally.h tallies one person and reads them).

#include "foundation/Codec.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

struct Relationship {
#define BRX_RELATIONSHIP_FIELDS(F)                                                                           \
    F(qint64, answered)                                                                                      \
    F(qint64, done)                                                                                          \
    F(qint64, dismissed)                                                                                     \
    F(qint64, theyAnswered)                                                                                  \
    F(qint64, gaveUp)                                                                                        \
    F(qint64, promisesKept)                                                                                  \
    F(qint64, promisesDropped)                                                                               \
    F(std::optional<double>, yourReplyTime)                                                                  \
    F(std::optional<double>, theirReplyTime)
    BRX_FIELDS(BRX_RELATIONSHIP_FIELDS)

    // "Answers you " and how soon, when they answered at least twice and
    // their typical reply time has a phrase; none otherwise.
    std::optional<QString> theirReplyPhrase() const;
    // "You usually reply " and how soon, when the user answered at least
    // three times and their typical reply time has a phrase; none otherwise.
    std::optional<QString> yourReplyPhrase() const;
    // "Kept <kept> of <kept + dropped> promises to you" when they made at
    // least two; none otherwise.
    std::optional<QString> promisesKeptPhrase() const;
};
BRX_RECORD(Relationship)

struct Interaction;

// The tallies per person key (exact), each group in list order.
TextMap<Relationship> relationshipsFromInteractions(const std::vector<Interaction>& list);

// How soon a typical reply comes, every bound strict: "within an hour"
// (below 3600 seconds), "within a few hours" (21600), "within a day"
// (86400), "within a few days" (259200), "within a week" (604800); none
// from a week on, and for a time that is negative or not a number.
std::optional<QString> replyTimePhrase(double seconds);
// The user rarely answers this person: dismissed at least 5 times, and the
// answer share (answered + done + 1) / (answered + done + dismissed + 2) at
// most 0.25.
bool isRarelyAnswered(const Relationship& r);

} // namespace brx
