#pragma once

// How the user writes to someone: their own earlier mails, for the drafter to
// imitate.

#include "foundation/Codec.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
struct GoogleAccount;
} // namespace brx

namespace brx::google {

// Up to three bodies of the user's own mail sent from `account` to
// `address`. Never fails: a failed read gives fewer or none.
QCoro::Task<TextList> writingSamples(AppModel& model, QString address, const GoogleAccount& account);

} // namespace brx::google
