// Operations of this area whose own parts are not built yet: each says
// what is still missing and what happens until then.

#include "meetings/ContextPurge.h"
#include "model/AppModel.h"
#include "model/FieldIds.h"
#include "model/StandInCalls.h"

namespace brx {

// Still missing: removing a source's items from the context index; until it
// can, the call is only noted and what the source put there stays.
void meetings::purgeContextSource(AppModel& model, const QString& source) {
    recordStandInCall(model, QStringLiteral("purgeContextSource"), {source});
}

} // namespace brx

#include "meetings/TakingNotes.h"

namespace brx {

// Still missing: the call summary and commitments read by the AI (with the
// promise, owed and recap cards they raise). Until then a recorded call's
// notes page shows its transcript and no summary.
QCoro::Task<> meetings::readPromises(AppModel&, MeetingRecord) { co_return; }

} // namespace brx

#include "meetings/MeetingRecap.h"

namespace brx {

// Still missing: the meeting recap card. Until it exists a meeting's notes
// raise no recap, and nothing counts as found because of one.
QCoro::Task<void> meetings::raiseMeetingRecap(AppModel&, Meeting, QString, std::vector<GranolaNotes::FoundPromise>,
                                              std::vector<GranolaNotes::FoundPromise>, QString, TextSet,
                                              LoopSource) {
    co_return;
}

} // namespace brx
