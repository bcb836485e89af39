// The Linear read of the 120-second cycle.

#include "trackers/LinearSync.h"

#include "foundation/Keychain.h"
#include "model/ModelLoopChanges.h"
#include "model/AppModel.h"
#include "model/FieldIds.h"
#include "service/CrossMacSync.h"

namespace brx {

QCoro::Task<void> trackers::syncLinear(AppModel& model) {
    if (!model.hasSecret(Keychain::linearApiKey)) {
        // Without a key the Linear cards go, unless another computer may
        // read Linear for the shared list, or the keychain could not be read
        // and the key may well be there.
        if (!service::sharesListWithService(model) && !model.secretUnavailable(Keychain::linearApiKey))
            list::removeCardsOfSource(model, Loop::Source::linear);
        co_return;
    }
    if (!service::mayReadSource(model, QStringLiteral("linear")))
        co_return;
    // Still missing: reading Linear (assigned issues, comments, due dates)
    // into the list.
    co_return;
}

} // namespace brx
