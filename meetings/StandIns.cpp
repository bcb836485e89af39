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
