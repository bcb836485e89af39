#pragma once

// The user's own to-dos (promise cards owed to no one but themselves: book
// the flights, pay the bill) that a confirmation mail shows done: a
// booking, a receipt, an order, a registration. The received mail of one
// account is searched for such confirmations, the decisions model picks the
// to-do a mail shows done (the choice "done_todo"), and a confident pick
// closes it with an undo toast "Looks done: " and its title.

#include "ai/DecisionsClient.h"
#include "foundation/Timestamp.h"
#include "google/GmailClient.h"
#include "model/Loop.h"
#include "model/records/EmailMessage.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// An own to-do the check looks at: open, not a demo, not a repeating one put
// off past now, not an update card, and from no connector.
bool isCheckableOwnTodo(const AppModel& model, const Loop& card);
// The list's checkable own to-dos, in list order.
std::vector<Loop> checkableOwnTodos(const AppModel& model);

// The search for confirmation mail received after `start` (whole seconds),
// not from the user, outside the promotions, social and forums categories,
// whose subject has one of twenty confirmation words.
QString ownTodoConfirmationQuery(Timestamp start);
// What the model judges: the to-dos numbered from 1 (with their due words),
// then who sent `mail`, its subject and its text cut at 2000 characters.
QString ownTodoDecisionInput(const std::vector<Loop>& todos, const EmailMessage& mail);
// The choice "done_todo": one choice per to-do, its number as the value and
// its title (cut at 280 characters) as the description, then "none".
DecisionsClient::Question ownTodoDoneQuestion(const std::vector<Loop>& todos);

// One pass over the received mail of the account `account`, at most every
// 300 seconds and not before `promiseChecksRetryAt`: up to 10 confirmations
// since the oldest own to-do, each judged once against the (at most 11,
// newest first) to-dos made before it. A pick at a confidence of 0.7 or more
// closes the to-do ("Confirmed by email") when Gmail vouches for the
// sender; otherwise the to-do stays open with a note of the mail.
QCoro::Task<void> checkOwnTodosByMail(AppModel& model, GmailClient client, QString account);

} // namespace brx::triage
