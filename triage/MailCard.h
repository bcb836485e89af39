#pragma once

// The last stretch of a judged inbox message: whether it goes on the list,
// the card it becomes (its id, fields, Gmail reference, rank and what the
// thread asks), where the card goes (the list, or a customer fix it joins),
// and the record of what was decided about the message. One card builder
// serves every way a message gets here (with a draft, with a failed draft,
// without one, with a to-do line), so the card is the same in each.
//
// Other names of the same steps: takeJudgedMail is the reader's "judged mail
// into loops"; finishMailCard = buildMailCard + placeMailCard (the "card
// finishing step"); shareMailJudgment stores the judgment shared with the
// user's other computers.

#include "ai/Drafter.h"
#include "model/records/CalendarDayNumber.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/EmailMessage.h"
#include "triage/InboxReadEnd.h"
#include "model/AgentRefs.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/records/MailJudged.h"
#include "model/records/Person.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <expected>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::google {

// What the reader knows of one message that goes on the list.
struct MailCardInputs {
    QString account;
    // The id the message was listed under (it differs from the message's id
    // when a starred thread was judged on its latest message).
    QString listedId;
    EmailMessage message;
    // The message's thread, in thread order.
    std::vector<EmailMessage> thread;
    Judgment verdict;
    // The user asked for it: brought back, read as starred mail, or labelled
    // "STARRED".
    bool wanted = false;
    // To-do mode is on, the mail is not bulk and its to-do score is >= 0.5.
    bool todo = false;
    // An introduction: the reply moves the introducer to Bcc.
    bool introduction = false;
    // The sender is new to the user, and no earlier mail with them was found.
    bool newToYou = false;
    // Where a reply goes (kept as found; whether it is shown before sending
    // is the send road's business).
    QString replyTo;
    std::optional<TextList> replyLabels;
    EmailAddressList alsoTo;
    EmailAddressList cc;
    TextList mailingLists;
    std::optional<QString> teamInbox;
    // The draft's offered slots and the time the message proposes; used only
    // with a draft that came back.
    DateIntervalList offeredSlots;
    std::optional<Drafter::ProposedTime> proposedTime;
    // None: no draft was asked for; else the draft or why it failed.
    std::optional<std::expected<Drafted, RequestError>> draft;
    // Filled by the reader (needsReply, bar, byRules, bulk, starred); the
    // card step sets the outcome and the rule.
    MailJudged judged;
    bool isLookBack = false;
    // The calendar the thread's deadlines are read in; none: the system's.
    // Held by pointer: an object moved into a coroutine must be left empty.
    std::shared_ptr<const Calendar> calendar;
};

// needsReply x (urgency + 1) x w + a: w is 1.2 for an effort below 0.5
// (1.0 otherwise, and for an effort that is no number); a is 0.1 per day of
// age up to three days, nothing for a message dated in the future.
double mailCardRank(const Judgment& verdict, Timestamp received, Timestamp now);
// The snippet as a card's preview: none when empty; at most 140 characters
// as they are; else the first 140, trimmed, and "…".
std::optional<QString> mailPreview(const QString& snippet);
// The card of the message under `id`, built whole: every field the tables
// name, with the draft's fields when a draft came back, `todoTitle` as
// given, the deadline and ask count of the thread, and `starred` for wanted
// mail the user did not bring back. Reads the model; changes nothing.
Loop mailCardFields(const AppModel& model, const MailCardInputs& in, const QString& id,
                    const std::optional<QString>& todoTitle);

// Builds the card: a failed draft goes to the AI error note, the to-do line
// is written when the message is a to-do without one, and the account is
// checked again. Gone: the message's processed ids are taken out again, its
// listed id leaves `readingNow`, the progress ends (unless look-back) and the
// result is none (the read ends with false). Else the card, with the
// message's brought-in entry and left-out entries removed.
QCoro::Task<std::optional<Loop>> buildMailCard(AppModel& model, MailCardInputs inputs);
// Places the built card: the same-task check fills `sameAs`; a wanted card
// is taken at once; any other is first offered to a customer fix (joined: no
// card, the judgment says "on a fix's card"), then taken and offered to the
// fix auto-start. The judgment is recorded under the listed id and the
// message id. False when the account went away meanwhile (the card is
// dropped, the processed ids stay, the read ends). The listed id leaves
// `readingNow` either way.
QCoro::Task<bool> placeMailCard(AppModel& model, Loop card, bool wanted, MailJudged judged, QString listedId,
                                QString account, bool isLookBack);
// buildMailCard, then placeMailCard. False: the read ends with false.
QCoro::Task<bool> finishMailCard(AppModel& model, MailCardInputs inputs);

// Stores `judged` under each id while the list is shared through the
// service; no new id once 1000 are held.
void shareMailJudgment(AppModel& model, const MailJudged& judged, const TextList& ids);

// What the reader hands over for one judged message.
struct JudgedMail {
    QString listedId;
    EmailMessage message;
    std::vector<EmailMessage> thread;
    Judgment verdict;
    // Outcome `card` and `starred` set by the reader.
    MailJudged judged;
    // The mail carries Gmail's star, was read as starred mail or brought
    // back by the user.
    bool starred = false;
    // The user knows the sender; the sender is a priority person; the mail
    // carries neither the Updates nor the Forums category.
    bool knowsSender = false;
    bool priority = false;
    bool plain = true;
    // Drafts may be written in this read (the scan's draft window is set).
    bool mayDraft = false;
};

// Judged mail into the list: the keep decision against the sender's bar,
// the set-aside record for mail that is not kept, and for kept mail the
// card inputs (team inbox, reply target and recipients, introduction, new
// sender), a draft or a to-do line when due, and finishMailCard. The
// message's processed ids are written here. False: the account went away
// and the read ended with false; true: the read goes on with its next
// message.
QCoro::Task<bool> takeJudgedMail(AppModel& model, InboxRead& read, JudgedMail mail);

// The person who sent a message: their name trimmed and their address
// folded (none when empty), no company. Their needs-reply bar is
// list::triageThreshold of this person (model/RelationshipWeights.h).
Person senderPerson(const EmailAddress& sender);
// The user knows the sender: a priority person, brought back from them, or
// answered by or answering the user before.
bool isKnownSender(const AppModel& model, const EmailAddress& sender);

// Whether judged mail is kept for the list: starred; else not bulk and at
// or above the bar (a tie keeps); else a to-do in to-do mode.
bool keepsMail(bool starred, bool bulk, double needsReply, double bar, bool todo);
// Bulk: an unknown, non-priority sender, no reply or forward, and a bulk
// score of at least 0.3.
bool isBulkMail(const EmailMessage& message, const Judgment& verdict, bool knowsSender, bool priority);

} // namespace brx::google
