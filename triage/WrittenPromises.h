#pragma once

// Promises the user writes in sent mail, kept as promise cards
// ("promise:wrote:" + the Gmail id of the sent message), and the other
// person's replies to them in the same thread: a reply that lets the user
// off closes the card, any other reply is noted on it.

#include "google/GmailClient.h"
#include "model/Loop.h"
#include "model/records/EmailMessage.h"
#include "triage/PromiseSentences.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringView>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// What the decisions model said about one written promise; an answer
// without this question's own, or without a probability, is a no.
enum class WrittenPromiseAnswer { yes, no };

// How one sent message went. `noAnswers`: the decisions model gave no
// answers at all (none to ask, paused, the request failed); `handled`: a
// card was made or updated, or there was nothing to do.
enum class SentMessageOutcome { handled, noAnswers };

// Reads the sent mail of the account `account` for promises: at most once
// per 900 seconds, over the days since the last listing that worked (2 to
// 7), one message after the other. Only with the user's consent, a
// decisions client, AI requests not paused and demo mode off. A message the
// model gave no answers for ends the scan and comes back in the next one;
// its third such failure gives it up.
QCoro::Task<void> readWrittenPromises(AppModel& model, GmailClient gmail, QString account);

// Keeps the first promise of the user's sent `message` (of the account
// `account`) that the model confirms as a card, or moves the due words of
// the same promise's card when the user repeats it later in the thread.
QCoro::Task<SentMessageOutcome> promiseFromSentMessage(AppModel& model, EmailMessage message, QString account);

// Whether `text`, written to `name` about `subject`, commits the user to
// doing something for them ("promised_in_writing" at 0.7 or more). None
// when the model gave no answers at all.
QCoro::Task<std::optional<WrittenPromiseAnswer>> askPromisedInWriting(AppModel& model, QString text, QString name,
                                                                      std::optional<QString> subject);

// The due day of a promise written at `written`: the day its due words name;
// else the start of the second working day after the day written, or of the
// first for "ASAP"; none for due words that name no day.
std::optional<Timestamp> writtenPromiseDueDate(const std::optional<QString>& due, Timestamp written);

// The rank of a new written promise: 2.0 without due words, 3.2 for a near
// deadline, else 2.4.
double writtenPromiseRank(const std::optional<QString>& due);

// The text of a found promise put to the model: the sentences before it for
// context, one space, then the sentence.
QString writtenPromiseText(const PromiseSentence& sentence);

// The open promise card `card` is the promise `sentence` of the later sent
// `message` in its thread: the same thread, the card older, and the card is
// a fix's or its title speaks of the same promise (samePromise).
bool isSameWrittenPromise(const Loop& card, const EmailMessage& message, const PromiseSentence& sentence);

// Reads the received `message` against the open promise card waiting for
// its sender's reply in its thread. True when a card took the message up
// and it asks for nothing new; false when no card waits for it, the reply
// asks for something new, or (with `quiet`) the model gave no answers. A
// reply that lets the user off closes the card (with undo) when its sender
// is authenticated; any other reply is noted on the card.
QCoro::Task<bool> checkReplyToWrittenPromise(AppModel& model, EmailMessage message, bool quiet);

// Reads again, against the new promise card `card`, the replies that came
// before it: left-out mail of its thread, then open reply cards of its
// thread and person, which close when the card takes them up.
QCoro::Task<void> catchUpWrittenPromise(AppModel& model, Loop card, GmailClient gmail);

// The open, non-sample promise card waits for `sender`'s (lower-cased)
// reply `message`: same thread, same person, the card older.
bool awaitsReplyInThread(const Loop& card, const EmailMessage& message, const QString& sender);

// The open reply card `reply` came after the promise card `promise` in its
// thread from its person.
bool isReplyAfterWrittenPromise(const Loop& reply, const Loop& promise);

// The model's input about the promise `card` and its person's reply.
QString writtenPromiseReplyPrompt(const Loop& card, const QString& reply);

} // namespace brx::triage
