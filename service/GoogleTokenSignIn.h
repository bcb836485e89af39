#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::service {

// Signs in to the service with a Google ID token, unless `attempt` is no
// longer `brenvixSignInAttempt` (service/GoogleTokenSignIn.cpp).
// Its outcome is its own; callers don't await it.
QCoro::Task<void> signInWithGoogleToken(AppModel& model, QString idToken, qint64 attempt);

} // namespace brx::service
