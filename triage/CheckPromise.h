#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// Looks for the proof that the promise of the card `id` was kept (asked by
// the user, or by the app's own checks) and gives its address, if any
// (triage/StandIns.cpp).
QCoro::Task<std::optional<QUrl>> checkPromise(AppModel& model, QString id, bool askedByUser);

} // namespace brx::triage
