#pragma once

#include "foundation/Codec.h"
#include "service/GoogleAuth.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::google {

// Gmail reading (shell/GoogleSync.cpp).
QCoro::Task<void> syncGoogleAccount(AppModel& model, std::shared_ptr<GoogleAuth> auth);
// Clears `syncing` and `readingFirstInbox`.
void endSyncPass(AppModel& model);

} // namespace brx::google
