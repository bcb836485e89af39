#pragma once

// The bodies that travel only while the user's computers share one list: a
// card's draft, how far a Google account and the meeting notes were read,
// and the names of the shared sets of handled ids.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/FollowUpWait.h"
#include "model/records/PromiseCheck.h"
#include "model/records/RuleJudged.h"

#include <optional>
#include <vector>

namespace brx {

struct Loop;

using GraphSlots = std::vector<DateInterval>;
using GraphRuleJudgedList = std::vector<RuleJudged>;

// The part of a draft's stance that travels: its line and whether it commits.
struct DraftStanceFact {
#define BRX_DRAFTSTANCEFACT_FIELDS(F) F(QString, text) F(bool, commits)
    BRX_FIELDS(BRX_DRAFTSTANCEFACT_FIELDS)
};
BRX_RECORD(DraftStanceFact)

// The draft of one open card (the fact's id is the card's). `answers`: the
// message the draft replies to, the Gmail message id, else the Slack
// message's time stamp; `stance`: present while the card's stance was made
// for the draft it holds.
struct DraftFact {
#define BRX_DRAFTFACT_FIELDS(F)                                                                              \
    F(QString, draft)                                                                                        \
    F(std::optional<QString>, originalDraft)                                                                 \
    F(std::optional<QString>, modelDraft)                                                                    \
    F(std::optional<Timestamp>, draftEditedAt)                                                               \
    F(std::optional<TextList>, droppedRecipients)                                                            \
    F(std::optional<QString>, answers)                                                                       \
    F(std::optional<Timestamp>, timesOffered)                                                                \
    F(std::optional<GraphSlots>, offeredSlots)                                                               \
    F(std::optional<DraftStanceFact>, stance)
    BRX_FIELDS(BRX_DRAFTFACT_FIELDS)
};
BRX_RECORD(DraftFact)

// How far one Google account was read and what the reading decided, written
// by the computer that reads it. `readAt`: when its inbox was last read;
// `followUpWaits`: the account's waits under their own keys; `ruleJudged`:
// its newest rule judgments by id; `aliasesRechecked`: the aliases checked
// again for the address.
struct GoogleScanState {
#define BRX_GOOGLESCANSTATE_FIELDS(F)                                                                        \
    F(std::optional<Timestamp>, readThrough)                                                                 \
    F(std::optional<Timestamp>, readAt)                                                                      \
    F(TextMap<FollowUpWait>, followUpWaits)                                                                  \
    F(GraphRuleJudgedList, ruleJudged)                                                                       \
    F(std::optional<TextList>, aliasesRechecked)
    BRX_FIELDS(BRX_GOOGLESCANSTATE_FIELDS)
};
BRX_RECORD(GoogleScanState)

// What the meeting-notes reading checked: per meeting key the promise check,
// and per settled check its last time.
struct GranolaScanState {
#define BRX_GRANOLASCANSTATE_FIELDS(F) F(TextMap<PromiseCheck>, promiseChecks) F(TextMap<Timestamp>, settledChecks)
    BRX_FIELDS(BRX_GRANOLASCANSTATE_FIELDS)
};
BRX_RECORD(GranolaScanState)

// The shared sets of handled ids, in their order; each names one bounded id
// list of the model.
enum class ReadSet { mail, brenvixSent, promiseMail, answerMail, recaps, settled, lookedBack, slackThread };

inline constexpr ReadSet kReadSets[] = {ReadSet::mail,    ReadSet::brenvixSent, ReadSet::promiseMail,
                                        ReadSet::answerMail, ReadSet::recaps,  ReadSet::settled,
                                        ReadSet::lookedBack, ReadSet::slackThread};

// The set's name on the wire ("mail", "brenvix-sent", …).
QString readSetName(ReadSet set);
// The set of exactly that name; none for any other text, letter case
// included.
std::optional<ReadSet> readSetNamed(QStringView name);

// The card's draft as a fact: none unless the card is open with a draft that
// is not empty.
std::optional<DraftFact> draftFactOf(const Loop& card);
// Writes a pulled draft into `card`: the draft and its companions (an absent
// one clears the card's), the dropped recipients and the stance only when
// the fact has them. `answers` is not written.
void applyDraftFact(Loop& card, const DraftFact& fact);
// The message a card's draft answers: its Gmail message id, else its Slack
// message's time stamp.
std::optional<QString> draftAnswers(const Loop& card);

} // namespace brx
