#pragma once

// The one record that every entry of the user's list is.

#include "model/records/Stance.h"
#include "model/records/AgentDraft.h"
#include "model/records/TimeProposal.h"
#include "foundation/Box.h"
#include "foundation/Codec.h"
#include "foundation/JSONValue.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentRefs.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/PromiseRef.h"
#include "model/records/Person.h"
#include "model/records/PullDetails.h"
#include "model/records/CardWork.h"

#include <optional>
#include <vector>

namespace brx {

using DateIntervalList = std::vector<DateInterval>;
using HandoffStepList = std::vector<HandoffStep>;

struct Loop {
    using Source = LoopSource;
    using Kind = LoopKind;
    using Status = LoopStatus;

#define BRX_LOOP_FIELDS(F)                                                                               \
    F(QString, id)                                                                                      \
    F(Source, source)                                                                                   \
    F(Kind, kind)                                                                                       \
    F(Status, status)                                                                                   \
    F(QString, title)                                                                                   \
    F(std::optional<QString>, preview)                                                                  \
    F(std::optional<QString>, message)                                                                  \
    F(QString, counterpart)                                                                             \
    F(std::optional<QString>, counterpartEmail)                                                         \
    F(QString, why)                                                                                     \
    F(std::optional<QString>, draft)                                                                    \
    F(std::optional<QString>, gist)                                                                     \
    F(Box<Stance>, stance)                                                                              \
    F(std::optional<Url>, photo)                                                                        \
    F(std::optional<Timestamp>, draftEditedAt)                                                          \
    F(std::optional<QString>, originalDraft)                                                            \
    F(std::optional<QString>, modelDraft)                                                               \
    F(std::optional<TextList>, droppedRecipients)                                                       \
    F(std::optional<bool>, bccSender)                                                                   \
    F(Box<JSONValue>, conversation)                                                                     \
    F(std::optional<bool>, sendInterrupted)                                                             \
    F(std::optional<Timestamp>, sendStartedAt)                                                          \
    F(double, rank)                                                                                     \
    F(Timestamp, receivedAt)                                                                            \
    F(std::optional<Timestamp>, snoozedUntil)                                                           \
    F(std::optional<Timestamp>, setAsideForThem)                                                        \
    F(std::optional<Timestamp>, askedStillWaitingAt)                                                    \
    F(std::optional<Timestamp>, sendAt)                                                                 \
    F(std::optional<QString>, resolution)                                                               \
    F(std::optional<Timestamp>, closedAt)                                                               \
    F(std::optional<bool>, closedByJudgment)                                                            \
    F(std::optional<QString>, askedByWords)                                                             \
    F(std::optional<Timestamp>, askedBy)                                                                \
    F(std::optional<qint64>, timesAsked)                                                                \
    F(std::optional<Timestamp>, autoReplyAt)                                                            \
    F(std::optional<Timestamp>, awayUntil)                                                              \
    F(std::optional<QString>, bouncedFrom)                                                              \
    F(std::optional<bool>, starred)                                                                     \
    F(Box<HoldRef>, hold)                                                                               \
    F(std::optional<Timestamp>, sendFailedAt)                                                           \
    F(std::optional<bool>, newToYou)                                                                    \
    F(std::optional<bool>, senderConfirmed)                                                             \
    F(std::optional<Timestamp>, wroteWhileAside)                                                        \
    F(Box<RecapRef>, recap)                                                                             \
    F(Box<GmailRef>, gmail)                                                                             \
    F(Box<SlackRef>, slack)                                                                             \
    F(std::optional<Url>, link)                                                                         \
    F(Box<AgentRef>, agent)                                                                             \
    F(Box<PromiseRef>, promise)                                                                         \
    F(Box<ReminderRef>, reminder)                                                             \
    F(Box<Judgment>, judgment)                                                                \
    F(bool, isDemo)                                                                                     \
    F(std::optional<bool>, waitAnyway)                                                                  \
    F(std::optional<Timestamp>, broughtBackAt)                                                          \
    F(std::optional<Timestamp>, reopenedAt)                                                             \
    F(std::optional<Timestamp>, workStartedAt)                                                          \
    F(Box<AgentPlan>, agentPlan)                                                                        \
    F(Box<AgentDraft>, agentDraft)                                                                      \
    F(std::optional<Timestamp>, timesOffered)                                                           \
    F(std::optional<DateIntervalList>, offeredSlots)                                                    \
    F(std::optional<DateIntervalList>, offeredEarlier)                                                  \
    F(std::optional<DateInterval>, proposedFree)                                                        \
    F(Box<UpdateRef>, update)                                                                           \
    F(Box<ConnectorRef>, connector)                                                                     \
    F(Box<HoldRef>, booked)                                                                             \
    F(std::optional<QString>, paidHint)                                                                 \
    F(std::optional<Timestamp>, paidCheckedAt)                                                          \
    F(std::optional<Timestamp>, addedAt)                                                                \
    F(std::optional<HandoffStepList>, steps)                                                            \
    F(std::optional<RSVP>, rsvp)                                                                        \
    F(Box<PrepRef>, prepFor)                                                                            \
    F(std::optional<DateInterval>, invitedFor)                                                          \
    F(Box<PullDetails>, pullDetails)                                                                    \
    F(Box<TimeProposal>, proposal)                                                                      \
    F(Box<AgentRun>, agentRun)                                                                          \
    F(Box<CardWork>, work)                                                                              \
    F(std::optional<bool>, workFromServer)                                                              \
    F(std::optional<double>, todo)                                                                      \
    F(std::optional<QString>, todoTitle)                                                                \
    F(std::optional<QString>, sameAs)
    BRX_FIELDS(BRX_LOOP_FIELDS)

    // Carries the stored open loop's calendar hold, snooze and set-aside state
    // into a fresh copy of it, measured at `now`: a copy with a later message
    // brings a put-off loop back, remembering until when it was put off
    // unless it waited for its person (triage/LoopKeepSnooze.cpp).
    static void carrySetAside(Loop& copy, const Loop& stored, Timestamp now);
    // Until when this loop can be set aside again after its person wrote
    // while it was put off: `wroteWhileAside` while that lies ahead of `now`
    // and the loop is open and not put off; none otherwise.
    std::optional<Timestamp> keepAsideUntil(Timestamp now) const;
    // The meeting times this loop offered that still lie ahead of `now`:
    // the sent slots of a done loop whose resolution begins with "Sent",
    // otherwise the times offered earlier; absent when none starts after now
    // (day/TimesStillOffered.cpp).
    std::optional<DateIntervalList> timesStillOffered(Timestamp now) const;
    // The reopened copy of a done invitation card whose event moved by a
    // minute or more to `to`, still ahead of `now`, while the user's proposal
    // of other times has no answer; none otherwise (triage/Invitations.cpp).
    std::optional<Loop> reopenedForMove(const std::optional<DateInterval>& to, Timestamp now) const;

    // Derived properties, all pure (LoopProperties.cpp).
    QString sourceLabel() const;
    QString sourceSymbol() const;
    QString kindSymbol() const;
    QString counterpartLabel() const;
    bool isFromCodingAgent() const;
    // The person of the item: none for coding-agent items and recaps, or when
    // the counterpart is only blanks; else the counterpart as stored, with
    // the address folded (model/records/Person.cpp).
    std::optional<Person> person() const;
    bool isCodingAgentTurn() const;
    bool hasDraft() const;
    bool promiseForMe() const;
    bool reminderPending() const;
    // A reminder to raise something in a meeting whose moment has come.
    bool isDueMeetingReminder() const;
    bool isBareFollowUp() const;
    bool isUpdate() const;
    bool isCircleBack() const;
    bool isQuiet() const;
    bool isNoNotes() const;
    QString displayTitle() const;
    std::optional<QString> snippet() const;
    std::optional<qsizetype> nextStepIndex() const;
    bool repliesToNoReply() const;
    bool replyGoesElsewhere() const;
    bool asksAboutPayment() const;
    // How long the item will take the user, in minutes (halves occur): the
    // one estimate every sum of minutes adds up (LoopMinutes.cpp).
    double estimatedMinutes() const;

    // One line of what the entry is about, and the order that puts what the
    // user waits on last (LoopSummary.cpp).
    QString summaryLine() const;
    static bool waitingLastOrder(const Loop& a, const Loop& b);
};
BRX_RECORD(Loop)
static_assert(Loop::kFieldCount == 80);

// The id prefixes that finders form and readers test. Some contain others
// ("promise:" and "promise:wrote:"): a reader that must tell them apart tests
// the longer one first. An id with none of them is valid.
namespace LoopIdPrefix {
inline constexpr char gmail[] = "gmail:";
inline constexpr char star[] = "star:";
inline constexpr char slack[] = "slack:";
inline constexpr char slackFollowUp[] = "slack:followup:";
inline constexpr char promise[] = "promise:";
inline constexpr char promiseWrote[] = "promise:wrote:";
inline constexpr char promiseSlack[] = "promise:slack:";
inline constexpr char promiseRecap[] = "promise:recap:";
inline constexpr char owed[] = "owed:";
inline constexpr char owedEmail[] = "owed:email:";
inline constexpr char owedSlack[] = "owed:slack:";
inline constexpr char theyWrote[] = "they-wrote:";
inline constexpr char recap[] = "recap:";
inline constexpr char noNotes[] = "nonotes:";
inline constexpr char noNotesRecap[] = "nonotes:recap:";
inline constexpr char prep[] = "prep:";
inline constexpr char quiet[] = "quiet:";
inline constexpr char candidate[] = "candidate:";
inline constexpr char circleBack[] = "circleback:";
inline constexpr char handoff[] = "handoff:";
inline constexpr char agent[] = "agent:";
inline constexpr char agentWait[] = "agent-wait:";
inline constexpr char linear[] = "linear:";
inline constexpr char linearWait[] = "linear-wait:";
inline constexpr char githubWait[] = "github-wait:";
inline constexpr char rsvpWait[] = "rsvp-wait:";
inline constexpr char update[] = "update:";
inline constexpr char invite[] = "invite:";
inline constexpr char githubChanges[] = "github-changes:";
inline constexpr char monthly[] = "monthly:";
inline constexpr char added[] = "added:";
// Tested by readers, formed by no finder of this program.
inline constexpr char health[] = "health:";
} // namespace LoopIdPrefix

// True when `id` begins with `prefix`.
inline bool hasIdPrefix(const QString& id, const char* prefix) { return id.startsWith(QLatin1String(prefix)); }

// True for the ids of cards that stand for no request of anyone's: "nonotes:",
// "update:", "circleback:", "quiet:", "candidate:" and "health:".
inline bool standsForNoRequest(const QString& id) {
    for (const char* prefix : {LoopIdPrefix::noNotes, LoopIdPrefix::update, LoopIdPrefix::circleBack,
                               LoopIdPrefix::quiet, LoopIdPrefix::candidate, LoopIdPrefix::health})
        if (hasIdPrefix(id, prefix))
            return true;
    return false;
}

} // namespace brx
