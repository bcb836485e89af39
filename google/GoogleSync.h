#pragma once

#include "foundation/Codec.h"
#include "google/GoogleAuth.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::google {

// Gmail reading (google/GoogleSync.cpp).
QCoro::Task<void> syncGoogleAccount(AppModel& model, std::shared_ptr<GoogleAuth> auth);
// Clears `syncing` and `readingFirstInbox`.
void endSyncPass(AppModel& model);

} // namespace brx::google
