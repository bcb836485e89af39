#pragma once

// A reply card settled without the user: a later message in its thread (by
// mail, or the asker's own in Slack) shows that the asker no longer needs
// the user's answer. The AI is asked one yes/no question per card and
// message pair, once; a clear yes closes the card with an undo toast.

#include "model/AgentRefs.h"
#include "model/Loop.h"
#include "model/records/EmailMessage.h"
#include "model/records/SlackMessageEvent.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// The mail entry: awaited for each new message a Gmail read collected.
QCoro::Task<void> checkAsksSettledByMail(AppModel& model, EmailMessage message);
// The Slack entry: `text` is the message's plain text, `name` the sender's
// display name, `judgment` the message's own judgment.
QCoro::Task<void> checkAsksSettledInSlack(AppModel& model, SlackMessageEvent event, QString text, QString name,
                                          Judgment judgment);

// An open, non-sample Gmail reply card of the message's thread received
// before the message.
bool mayBeSettledByMail(const Loop& card, const EmailMessage& message);
// The input of the AI question for the card, the later message's text and
// who wrote it.
QString settleQuestionInput(const Loop& card, const QString& laterText, const QString& writer);

} // namespace brx::triage
