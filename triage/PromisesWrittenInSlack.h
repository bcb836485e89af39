#pragma once

// Promises the user writes in their own Slack direct messages, kept as
// promise cards ("promise:slack:" + channel + ":" + ts).

#include "model/records/SlackMessageEvent.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// Keeps the first of at most two promises in the user's direct message
// `event` that the model confirms, as a card for the other person of the
// conversation. `ownSlackID`: the user's own Slack id; a message written by
// anyone else is left alone. Only with the user's consent, a decisions
// client and demo mode off; each message is looked at once.
QCoro::Task<void> promiseFromSlackMessage(AppModel& model, SlackMessageEvent event, QString ownSlackID);

} // namespace brx::triage
