#pragma once

// Promise cards that close on their own when a later message of the user to
// the card's person does what was promised: a direct message on Slack, or
// sent mail. Each pair of a card and a message is put to the decisions
// model as the yes/no question "keeps_promise"; a probability of 0.7 or more
// closes the card, with undo.

#include "ai/DecisionsClient.h"
#include "google/GmailClient.h"
#include "model/Loop.h"
#include "model/records/SlackMessageEvent.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// What asking about one card and one message came to: the card was closed;
// the model said no (or under 0.7, without a probability, or without this
// question's answer), or the card is gone or no longer open; or no answers
// came at all (paused, no client, a failed request).
enum class KeepingResult { notKept, kept, noAnswer };

// The one question asked about each pair.
DecisionsClient::Question keepsPromiseQuestion();

// The question's input: the promise (with its meeting and due words), the
// email it came from, then the user's later `via` message ("Slack" or
// "email"), cut at 3000 characters, between "---" lines.
QString keepingInput(const Loop& card, const QString& text, const QString& via);

// Asks whether `text` keeps the promise of `card` and, on a yes of 0.7 or
// more, closes the card when it is still open: `resolution` is its
// resolution and the undo toast's text, and a judged "closed on its own"
// entry (none for a coding agent's card) goes with the toast's undo.
QCoro::Task<KeepingResult> confirmKept(AppModel& model, Loop card, QString text, QString via, QString resolution);

// For a message the user posted in a Slack direct conversation: judges every
// open promise card whose person is the conversation's other member
// (by address when both have one, else by name) and closes the kept ones
// with "Kept on Slack". Nothing unless the event's user is `me`, the user's
// own Slack id.
QCoro::Task<void> checkKeptOnSlack(AppModel& model, SlackMessageEvent event, QString me);

// Whether the sent-mail pass of the account `account` looks at `card`: an
// open promise (not a demo) with a counterpart address, not being written,
// neither a repeating promise nor a circle-back card put off past now, and
// whose promise names no account or names `account` while it is connected.
bool isMailKeepingCandidate(const AppModel& model, const Loop& card, const QString& account);

// The sent-mail pass of one account, at most every 300 seconds and not
// before `promiseChecksRetryAt`: the user's sent mail to the candidates'
// people after each promise was made, every new pair asked once
// ("Kept by email"). A pair whose answer is missing three times is given up;
// a pass without answers at all holds the promise checks for 900 seconds.
QCoro::Task<void> checkKeptByMail(AppModel& model, GmailClient client, QString account);

// ---- Shared by the promise checks of mail.

// The checks run only with the user's consent, a decisions client, AI
// requests not paused, outside demo mode, and not before
// `promiseChecksRetryAt`.
bool promiseMailChecksMayRun(const AppModel& model);
// After a pass got no answers for `key`: unless AI requests are paused, the
// checks wait 900 seconds and the failure counts toward giving the key up,
// which its third time does (the key then joins `promiseMailChecked`).
void notePromiseMailFailure(AppModel& model, const QString& key);

} // namespace brx::triage
