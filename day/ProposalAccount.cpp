#include "day/ProposalAccount.h"

#include "model/AppModel.h"
#include "model/SourcesState.h"

#include "foundation/Text.h"

namespace brx {

// Still missing: the calendar's own choice of the account that sends a time
// proposal. Until it exists, the proposal goes only from the connected
// account the item's mail came to (the first account when its mail names
// none).
std::optional<GoogleAccount> day::accountForProposal(const AppModel& model, const Loop& item) {
    const GoogleAccount* account = googleAccountOf(model.sources().googleAccounts(), item);
    return account ? std::optional(*account) : std::nullopt;
}

} // namespace brx
