#pragma once

// A promise made to the user in a direct message: a card ("owed:slack:" +
// channel + ":" + ts) that waits for the sender to keep it.

#include "model/records/SlackMessageEvent.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// `email` lowercased. Only for direct messages, and only when the AI may be
// used. Reports nothing back and never fails.
QCoro::Task<void> notePromiseToUser(AppModel& model, SlackMessageEvent event, QString name,
                                    std::optional<QString> email);

} // namespace brx::triage
