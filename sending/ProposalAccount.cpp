/*
 * Finds the connected Google account an invitation card came to by matching the address in the
 * card's id; an id that isn't an invitation's, or an address no account has, gives none.
 */
#include "sending/ProposalAccount.h"

#include "foundation/Text.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "triage/Invitations.h"
#include <optional>

namespace brx {

std::optional<GoogleAccount> day::inviteAccount(const AppModel& model, const Loop& card) {
    const std::optional<triage::InviteParts> parts = triage::inviteParts(card.id);
    if (!parts)
        return std::nullopt;
    // Only the account's address is lowercased here, so the one from the id must already be
    // lowercase to match.
    for (const GoogleAccount& account : sourcesState(model).googleAccounts())
        if (account.email && lowercased(*account.email) == parts->account)
            return account;
    return std::nullopt;
}

} // namespace brx
