// Google's part of the sync pass: the per-account read and the pass's end.

#include "google/GoogleSync.h"

#include "model/AppModel.h"
#include "model/FieldIds.h"
#include "model/SourcesState.h"

namespace brx {

// Still missing: the whole per-account read (tokens, calendar, inbox and
// sent mail with their triage, the per-account finders, the first-read
// notice), under the account's own "google:" lease.
QCoro::Task<void> google::syncGoogleAccount(AppModel&, std::shared_ptr<GoogleAuth> auth) {
    Q_UNUSED(auth);
    co_return;
}

// Still missing: checking the recent open follow-up cards for bulk-mail
// footers.
void google::checkUnsubscribeFooters(AppModel&) {}

// Still missing: handling again the Slack message events put off during a
// pause of AI sorting.
QCoro::Task<void> google::retrySlackEvents(AppModel&) { co_return; }

void google::endSyncPass(AppModel& model) {
    model.sources().setSyncing(false);
    model.sources().setReadingFirstInbox(false);
}

} // namespace brx
