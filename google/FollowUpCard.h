#pragma once

// The follow-up card the sent-mail check raises for a thread the user should
// nudge: a card of kind followUp on the thread, "followup:" + thread id, with
// a ready follow-up draft (the AI's, or the fixed bump text), the reply
// reference of the user's sent message and the deadline the user named.

#include "ai/Drafter.h"
#include "foundation/Codec.h"
#include "google/FollowUps.h"
#include "google/GmailClient.h"
#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::google {

// The id of the follow-up card of a thread.
QString followUpCardID(const QString& threadId);

// The line of a card whose person wrote without answering the user: their
// first name (their address when the name gives none) and
// " replied · no answer yet".
QString repliedNoAnswerLine(const EmailAddress& sender);

// At most this many AI follow-up drafts are written in one sent-mail run.
inline constexpr int kFollowUpDraftsPerRun = 5;

// The drafting of one sent-mail run: its drafter (none: the bump text only)
// and the AI drafts written so far.
struct FollowUpDrafting {
    std::optional<Drafter> drafter;
    int written = 0;
};

// What a follow-up card is made of: the account, the candidate, the thread
// without its trailing automatic replies and bounces, the reply line (none:
// the "You asked …" line), the draft, the account's aliases, the user's own
// addresses and the moment.
struct FollowUpInputs {
    QString account;
    FollowUps::Candidate candidate;
    std::vector<EmailMessage> thread;
    std::optional<QString> replyLine;
    QString draft;
    TextList aliases;
    TextSet ownAddresses;
    Timestamp now;
};

// The card, without its deadline fields. The candidate has a recipient.
Loop followUpCard(const FollowUpInputs& in);

// Writes the draft, then, while the account is still connected, builds the
// card with the deadline the user named in their closing messages (after the
// one an earlier card of the thread, closed as "Stopped waiting", was about)
// and takes it into the list. False when the account went away, and nothing
// was placed.
QCoro::Task<bool> raiseFollowUpCard(AppModel& model, GmailClient client, QString account,
                                    FollowUps::Candidate candidate, std::vector<EmailMessage> thread,
                                    std::optional<QString> replyLine, FollowUpDrafting& drafting);

} // namespace brx::google
