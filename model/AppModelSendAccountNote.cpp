// The note of a card that sends from an account of the user that is not
// connected on this computer.

#include "model/AppModel.h"
#include "model/SourcesState.h"
#include "model/records/EmailPromise.h"

#include <algorithm>

namespace brx {

std::optional<QString> AppModel::sendAccountNote(const Loop& loop) const {
    std::optional<QString> account;
    if (loop.recap && !loop.recap->to.empty() && loop.recap->emailSent != true)
        account = loop.recap->account;
    else if (isEmailPromise(loop) && loop.promise)
        account = loop.promise->account;
    else if (loop.kind == Loop::Kind::followUp && loop.promise && loop.counterpartEmail)
        account = loop.promise->account;
    if (!account)
        return std::nullopt;
    // Exact: an address written differently on the card is another account.
    if (googleAccountNamed(sources().googleAccounts(), *account))
        return std::nullopt;
    return QStringLiteral("Connect ") + *account + QStringLiteral(" to send this.");
}

} // namespace brx
