#pragma once

// Promises others make to the user ("I'll send you the deck by Friday"), in
// their mail or in a Slack direct message, kept as owed cards: follow-ups
// ("owed:email:" + the message's Message-ID, else its Gmail id;
// "owed:slack:" + channel + ":" + ts) that stay snoozed while the promise
// can still be kept and come up once it should have been.

#include "ai/DecisionsClient.h"
#include "foundation/Timestamp.h"
#include "model/records/EmailMessage.h"
#include "model/records/SlackMessageEvent.h"
#include "triage/PromiseSentences.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QSet>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// Raises an owed card for the first promise the sender of `message` (read
// from the Google account `account`) makes to the user in what they wrote,
// or moves the due words of the open card of the same promise earlier in
// the thread. Only with the user's consent to share data, a decisions
// client, AI requests not paused and demo mode off; never for the user's
// own mail or a message that already has its card. Reports nothing.
QCoro::Task<void> owedLoopFromEmail(AppModel& model, EmailMessage message, QString account);

// Raises an owed card for the first promise made to the user in the direct
// message `event` by `senderName` (`senderEmail` lower-cased, when known).
// Under the same conditions as the mail path; any other conversation than a
// direct message is left alone. Never updates an earlier card.
QCoro::Task<void> owedLoopFromSlack(AppModel& model, SlackMessageEvent event, QString senderName,
                                    std::optional<QString> senderEmail);

// The promise in `text` (plain text, written by the person the context line
// `context` names) that the decisions model judges a commitment to the user
// ("promised_to_you" at 0.7 or more): at most the first two found are put
// to it, one after the other; none when it gives no answers at all.
QCoro::Task<std::optional<PromiseSentence>> promiseToUser(AppModel& model, QString text, QString context);

// The question put to the decisions model about each promise.
DecisionsClient::Question promisedToYouQuestion();

// The input sent with that question: the context line and ":", then the
// promise text (the sentences before it, a space and the sentence; cut to
// 600 characters) between two "---" lines.
QString promisedToYouInput(const PromiseSentence& promise, const QString& context);

// When an owed card comes up, in the user's calendar and zone: 09:00 of the
// day after the due day; without a due day, 09:00 of the second working day
// after the day it was promised; else two days after it was promised.
Timestamp owedCheckDate(std::optional<Timestamp> due, Timestamp promisedAt);

// 09:00 of `day` in the user's calendar and zone (the next time that exists
// when the clocks skip it, the first when it happens twice); none when that
// cannot be formed.
std::optional<Timestamp> nineOClock(QDate day);

// True when `what` names nothing of its own (no content words), or shares a
// content word with `title`.
bool samePromise(const QString& title, const QString& what);

// The words of a text that say something of what was promised: its
// lower-cased words (textWordSet) of three characters or more, without the
// words of any promise ("send", "the", "friday", "tomorrow" and the like).
QSet<QString> promiseContentWords(const QString& text);

} // namespace brx::triage
