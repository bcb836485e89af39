#pragma once

// Reply cards answered in another channel than their own: a Slack question
// answered by mail, a mail answered in a Slack direct message, a Slack
// message answered later in its channel; and whether the user's reply in a
// card's own Gmail thread answered all it asked. Every pair of a card and a
// later message of the user is put to the decisions model once, as the
// yes/no question "answers_it"; only a confident yes closes a card.

#include "ai/DecisionsClient.h"
#include "foundation/Codec.h"
#include "model/records/EmailMessage.h"
#include "google/GmailClient.h"
#include "model/Loop.h"
#include "model/records/Interaction.h"
#include "model/records/RecentIds.h"
#include "model/records/SlackMessageEvent.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
class SyncState;
} // namespace brx

namespace brx::google {

// What asking about one pair came to: the card was closed (also when it may
// not close on its own), the model said no, was unsure or the card changed
// meanwhile, or the model gave no answers at all.
enum class AnswerCheckOutcome { closed, notAnswered, noAnswer };

// The card's id, "@" and its `receivedAt` in whole seconds since 1970: a
// new message in the card's thread makes a new version.
QString versionKey(const Loop& card);

// The one question every check asks.
DecisionsClient::Question answersItQuestion();

// The question's input about `card` and the user's `later` message, sent in
// the channel `channelWord` ("email" or "Slack"): the card's text cut at
// 2000 characters, the message at 3000.
QString answerCheckInput(const Loop& card, const QString& later, const QString& channelWord);

// ---- What every check that puts a card and a later message to the
// decisions model shares.

// The checks run only with the user's consent, while AI requests are not
// paused, and with a decisions client to ask.
bool answerChecksMayRun(const AppModel& model);
// The model's probability for the predicate `name` is 0.8 or more; none, or
// not a number, is a no.
bool isClearYes(const DecisionsClient::Outcome& outcome, const QString& name);
// The card of the list that is still the check's `card`: same id, open and
// the same `receivedAt`; none when it was closed or raised again meanwhile.
const Loop* sameOpenCard(const AppModel& model, const Loop& card);
// The input about `card` and a later message: who asked and how, the ask
// (the Gmail subject and the card's message, preview or title) cut at 2000
// characters, then `laterHeading` and the later text cut at 3000, each
// between "---" lines.
QString laterMessageInput(const Loop& card, const QString& laterHeading, const QString& later);
// The same input with `askedHeading` as its first line.
QString laterMessageInput(const QString& askedHeading, const Loop& card, const QString& laterHeading,
                          const QString& later);
// Closes `card` on the model's judgment with an undo toast showing `text`
// (or `toastText`), records `outcome` for the person, and, unless it is a
// coding agent's, writes a judged "closed on its own" entry that an undo
// takes back too. `quiet` plays no closing sound.
void closeAsJudged(AppModel& model, const Loop& card, const QString& text,
                   std::optional<Interaction::Outcome> outcome, bool quiet = false,
                   std::optional<QString> toastText = std::nullopt);
// Whole seconds since 1970 for a search's "after:", the fraction dropped
// (toward zero).
qint64 wholeUnixSeconds(Timestamp t);
// A pass over the account `account` that runs at most every `every`
// seconds: true, with `passes[account]` set to `now`, when the last pass
// began `every` seconds before `now` or earlier (or never); false leaves it.
bool takeAccountTurn(TextMap<Timestamp>& passes, const QString& account, Timestamp now, double every);

// ---- The user's sent mail to the people of a check's cards.

// What one pass over an account's Sent folder takes from its check.
struct SentMailWalk {
    // The pass's cards in list order, each with a counterpart address that
    // may stand in a search.
    std::vector<Loop> cards;
    // Where a card's mail begins: its look-back search reaches back to it,
    // and only a message sent later is asked about for it.
    std::function<Timestamp(const Loop&)> since;
    // The ids of the messages earlier passes read to the end.
    RecentIDs SyncState::*read = nullptr;
    // Asks about one card, still open, and one message sent to its person
    // after its start; false ends the pass at that message.
    std::function<QCoro::Task<bool>(Loop card, QString messageId, QString text)> judge;
};

// One pass over the Sent folder of the account `address`:
// - for each card whose version (versionKey) is not in `mailLookedBack`, in
//   order, the search "in:sent to:" + its address + " after:" + its start
//   (at most 5 results);
// - then "in:sent after:" + the earliest start + " {to:a to:b …}", the
//   addresses lower-cased, each once, sorted (at most 25 results).
// Each message found is fetched once; one that only the common search found
// is passed over when `read` holds it. Its To and Cc recipients, lower-
// cased, pick the cards it is asked about, its text is the body (else the
// snippet). A failed search, a disconnected account or a false `judge` ends
// the pass; a failed fetch skips the message. A message whose every pair was
// asked joins `read`; at the end the versions of the cards looked back join
// `mailLookedBack`, except those whose found messages were not all fetched.
QCoro::Task<void> walkSentMail(AppModel& model, GmailClient client, QString address, SentMailWalk walk);

// Whether the top-level channel message `event`, mentioning the users
// `mentioned`, may answer the Slack card `card`: an open reply of the same
// channel, older, from at most a day before, whose sender the message
// mentions or whose counterpart it speaks to by name.
bool mayBeAnsweredBy(const Loop& card, const SlackMessageEvent& event, const TextSet& mentioned);

// Asks whether `later` answers `card` and, on a yes of 0.8 or more, closes
// the card (undo offered, with a toast) when it is still open with the same
// `receivedAt`, and records it in the history.
QCoro::Task<AnswerCheckOutcome> closeIfAnswered(AppModel& model, Loop card, QString later, QString channelWord,
                                                QString closeText);

// True when `card` must stay open although the user replied in its thread
// (`reply`): the reply answered only part of a direct ask; the card then
// says "You answered part of this". False lets the caller close it. `client`
// reads the reply's body when the caller has none.
QCoro::Task<bool> partlyAnswered(AppModel& model, Loop card, EmailMessage reply,
                                 std::optional<GmailClient> client);

// Closes the open Slack reply cards that the user answered by mail from the
// account `address`: at most once per 300 seconds per account, a search of
// Sent for each card version not looked back yet, and one common search.
QCoro::Task<void> checkSentMailAnswers(AppModel& model, GmailClient client, QString address);

// For the user's own top-level channel message: closes the Slack cards of
// the channel it answered ("Replied in Slack"), at most three asked.
QCoro::Task<void> checkChannelAnswers(AppModel& model, SlackMessageEvent event);

// For the user's own direct message: closes the Gmail cards from the other
// person of the conversation that it answered ("Answered on Slack"), at
// most three asked.
QCoro::Task<void> checkDirectMessageAnswers(AppModel& model, SlackMessageEvent event);

} // namespace brx::google
