// Signing in to the service with the ID token of a Google sign-in.

#include "service/GoogleTokenSignIn.h"

#include "model/AppModel.h"
#include "model/FieldIds.h"
#include "model/SourcesState.h"

#include <QLoggingCategory>

namespace brx {

namespace {
Q_LOGGING_CATEGORY(lcService, "brenvix.service")
}

// Still missing: the sign-in itself: the ID token sent to the service
// through `brenvixServer`, the session and its renewal record stored, and
// the service's answer (account, refusal, lapsed invite) handled. Until it
// exists a sign-in that is still the latest only notes that it did not run.
QCoro::Task<void> service::signInWithGoogleToken(AppModel& model, QString idToken, qint64 attempt) {
    Q_UNUSED(idToken);
    if (attempt != model.sources().brenvixSignInAttempt) co_return;
    qCInfo(lcService).noquote() << "service sign-in" << attempt << "not run: it is not built yet";
}

} // namespace brx
