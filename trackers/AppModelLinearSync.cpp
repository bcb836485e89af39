// The Linear read of the 120-second cycle.

#include "foundation/Keychain.h"
#include "model/AppModel.h"
#include "model/FieldIds.h"

namespace brx {

QCoro::Task<void> AppModel::syncLinear() {
    if (!hasSecret(Keychain::linearApiKey)) {
        // Without a key the Linear cards go, unless another computer may
        // read Linear for the shared list, or the keychain could not be read
        // and the key may well be there.
        if (!sharesListWithService() && !secretsUnavailable)
            removeCardsOfSource(Loop::Source::linear);
        co_return;
    }
    if (!mayReadSource(QStringLiteral("linear")))
        co_return;
    // Still missing: reading Linear (assigned issues, comments, due dates)
    // into the list.
    co_return;
}

} // namespace brx
