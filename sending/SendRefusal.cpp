/*
 * Decides whether an item can go from this computer, judged by the Google accounts connected here.
 * An answer is the full sentence to show the user, and no value means nothing here stands in the
 * way. A recap waiting to be mailed is judged first, by its own account, and that verdict is
 * final; other items fall through to the Gmail reply and follow-up check.
 */
#include "sending/SendLoop.h"

#include "model/AppModel.h"
#include "model/SourcesState.h"

#include "foundation/Text.h"
#include "google/FirstName.h"
#include "model/LookFirst.h"
#include "model/LoopProperties.h"

#include <algorithm>

namespace brx {

namespace {

// A sentence without its subject: callers put the account and a space in front.
const QString& notConnectedHere() {
    static const QString text = QStringLiteral(
        "isn't connected on this Mac. Connect it in Settings \u2192 Accounts, or send this from a device that has it.");
    return text;
}

} // namespace

// Still missing: a reply the service sends on its own (it holds the lease of
// the item's source) needs no account here; until the service's leases are
// read, a reply whose account is not connected here is refused.
std::optional<QString> sending::sendRefusal(const AppModel& model, const Loop& item) {
    if (item.isDemo)
        return std::nullopt;
    const std::vector<GoogleAccount>& accounts = model.sources().googleAccounts();
    if (item.recap) {
        const RecapRef& recap = *item.recap;
        // An absent `emailSent` counts as not sent. A recap without recipients, already mailed or
        // without a draft is not refused here but goes on to the next check.
        if (!recap.to.empty() && !recap.emailSent.value_or(false) && item.hasDraft()) {
            if (googleAccountNamed(accounts, recap.account))
                return std::nullopt;
            TextList names;
            for (const RecapRef::Recipient& r : recap.to) {
                const QString name = firstName(r.name, r.email);
                if (!name.isEmpty())
                    names.push_back(name);
            }
            const QString joined = listPhrase(names);
            // Recipients that yield no name are left out, and when none is left the headline drops
            // "to" altogether.
            const QString headline = joined.isEmpty() ? QStringLiteral("Didn't send the recap.")
                                                      : QStringLiteral("Didn't send the recap to ") + joined + u'.';
            return tryAgainMessage(headline, recap.account + u' ' + notConnectedHere());
        }
    }
    if ((item.kind == Loop::Kind::reply || item.kind == Loop::Kind::followUp) && item.source == Loop::Source::gmail &&
        item.gmail) {
        // An agent draft passes without an account being looked up.
        if (item.agentDraft || googleAccountOf(accounts, item))
            return std::nullopt;
        const QString name = firstName(item.counterpart, QString());
        const QString headline =
            name.isEmpty() ? QStringLiteral("Didn't send.") : QStringLiteral("Didn't send to ") + name + u'.';
        // The fallback is worded as a subject too, giving "The Google account it came to isn't
        // connected on this Mac."
        const QString account = item.gmail->account.value_or(QStringLiteral("The Google account it came to"));
        return tryAgainMessage(headline, account + u' ' + notConnectedHere());
    }
    return std::nullopt;
}

} // namespace brx
