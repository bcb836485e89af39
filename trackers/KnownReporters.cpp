/*
 * Reads the model, without changing it, to judge whether a customer's fix may start on its own. A
 * reporter is matched first by email address, against the priority list and past exchanges, then
 * by Slack sender against logged replies. Ownership of a source is looked up among the synced
 * leases, under a key built from the card's source. The sender note runs its checks in sequence,
 * from the report through the tracker setting and the lease to the fix card, and then words a
 * single kind of refusal.
 */
#include "trackers/KnownReporters.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/SourceFreshness.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"
#include "service/AccountKey.h"
#include "state/Preferences.h"
#include "trackers/AutoStartSettings.h"
#include "trackers/CustomerReportIntake.h"
#include "trackers/FixCards.h"
#include "trackers/StartDecision.h"

#include <algorithm>
#include <optional>

namespace brx {

bool trackers::isKnownReporter(const AppModel& model, const FixReporter& reporter) {
    if (reporter.email) {
        // Lowered first because the lookups below compare whole keys exactly. An address without
        // "@" skips them, and one that matches nothing still falls through to the Slack check.
        const QString address = lowercased(*reporter.email);
        if (address.contains(u'@')) {
            const TextList& first = coreState(model).prefs().priorityPeople;
            const auto listed = [&](const QString& key) { return std::ranges::find(first, key) != first.end(); };
            if (listed(address))
                return true;
            if (const std::optional<Person> company = companyFromEmail(address); company && listed(company->key()))
                return true;
            // One answer in either direction is enough: answered 0 with theyAnswered 1 passes, 0
            // with 0 doesn't.
            const TextMap<Relationship>& relationships = listState(model).relationships();
            if (const auto known = relationships.find(address);
                known != relationships.end() && known->second.answered + known->second.theyAnswered > 0)
                return true;
        }
    }
    const QString sender = reporter.slack ? reporter.slack->sender.value_or(QString()) : QString();
    // Stops here so that an empty sender can't match a logged reply whose own sender is empty.
    if (sender.isEmpty())
        return false;
    return std::ranges::any_of(listState(model).activity(), [&](const Activity& entry) {
        return entry.kind == Activity::Kind::replied && entry.slack && entry.slack->sender == sender;
    });
}

bool trackers::holdsSourceLease(const AppModel& model, const Loop& card) {
    if (!sharesListWithService(model))
        return true;
    QString key;
    if (card.source == Loop::Source::slack) {
        const std::optional<SlackIdentity>& identity = sourcesState(model).slackIdentity;
        if (!identity)
            return false;
        key = QStringLiteral("slack:") + identity->teamId;
    } else {
        // Sources other than Slack are keyed by account; a card with no account counts as not
        // held.
        const std::optional<QString> account = service::accountKey(card);
        if (!account)
            return false;
        key = QStringLiteral("google:") + lowercased(*account);
    }
    const auto& leases = syncState(model).sourceLeases();
    const auto lease = leases.find(key);
    // The comparison is strict: a lease that expires exactly now is already lost.
    return lease != leases.end() && lease->second.mine && lease->second.expiresAt > coreState(model).exactNow;
}

std::optional<QString> trackers::autoStartSenderNote(const AppModel& model, const Loop& report) {
    if (!isCustomerReport(report) || report.isDemo)
        return std::nullopt;
    const std::optional<FixTracker>& tracker = coreState(model).prefs().fixTracker;
    if (!tracker || !fixAutoStart(model, tracker->tracker, tracker->id).isOn)
        return std::nullopt;
    if (!holdsSourceLease(model, report))
        return std::nullopt;
    // The fix filing the report would make carries it as its one reporter.
    const std::optional<Loop> fix = fixCard(report);
    if (!fix)
        return std::nullopt;
    const std::optional<AutoStartRefusal> refusal =
        autoStartRefusal(model, *fix, {reporterFromReport(report)}, tracker->tracker, tracker->id);
    // A refusal for another reason gives no note, since the sentence speaks of the sender alone.
    if (!refusal || refusal->kind != AutoStartRefusal::Kind::unconfirmedSender)
        return std::nullopt;
    return QStringLiteral("Couldn't confirm this came from ") + refusal->text;
}

} // namespace brx
