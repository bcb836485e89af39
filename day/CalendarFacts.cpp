/*
 * Turns stored calendar reads into facts for the service and withdraws those that no longer hold.
 * `readCalendarDetails` keeps one read per account; `calendarPushFacts` builds facts from the
 * fresh ones through `calendarFacts` and `calendarGraphFact`, and adds deletions from
 * `retiredCalendarFacts`. `noteCalendarFacts` records in the sync state which ids are out, and the
 * next search for retired facts starts from that list. Accounts are keyed by lowercased address
 * throughout, so stored reads, fact ids and lease keys agree.
 */
#include "day/CalendarFacts.h"

#include "data/DataSharing.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/JSONValue.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "google/CalendarClient.h"
#include "google/GoogleAccounts.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/GoogleAccount.h"
#include "service/CrossMacSync.h"
#include "service/GraphDevice.h"

#include <QPointer>
#include <algorithm>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <set>
#include <vector>

namespace brx {

namespace {

const QString kCalendarKind = QStringLiteral("calendar");
// Calendar facts are kept among the pushed facts under this prefix and their id.
const QString kPushedPrefix = QStringLiteral("calendar|");
// Day ids of days further back than this before now are forgotten.
constexpr double kKnownIDsKept = 259200;

QString leaseKey(const QString& accountKey) { return QStringLiteral("google:") + accountKey; }

// The user agreed to share data under the consent version the details need.
bool consentCovers(const AppModel& model) {
    // General agreement to sharing is not enough: with no version recorded, or one below what the
    // details need, nothing is covered.
    const std::optional<qint64>& version = coreState(model).prefs().dataSharingVersion;
    return data::dataSharingAgreed(model) && version && *version >= day::kCalendarDetailsConsentVersion;
}

// Whether the read is at most `seconds` old at `now`; a read dated after now
// is not.
bool readWithin(const CalendarRead& read, Timestamp now, double seconds) {
    const double age = now - read.readAt;
    return age >= 0 && age <= seconds;
}

} // namespace

bool day::sharesCalendarDetails(const AppModel& model, const QString& address) {
    return service::sharesListWithService(model) && service::mayReadSource(model, leaseKey(lowercased(address))) &&
           consentCovers(model);
}

QCoro::Task<void> day::readCalendarDetails(AppModel& model, std::shared_ptr<const CalendarClient> client,
                                           QString address) {
    const QString key = lowercased(address);
    if (!day::sharesCalendarDetails(model, address)) {
        // Once sharing ends for the account, its stored read is dropped at once rather than left
        // to age.
        dayState(model).calendarDetailsByAccount.erase(key);
        co_return;
    }
    {
        const TextMap<CalendarRead>& stored = dayState(model).calendarDetailsByAccount;
        const auto it = stored.find(key);
        // Both a missing read (-1) and one dated after now come out negative and so lead to a new
        // read. A clock set back thus cannot hold up reading until it catches up.
        const double age = it == stored.end() ? -1 : coreState(model).exactNow - it->second.readAt;
        if (age >= 0 && age < kCalendarDetailsRefresh)
            co_return;
    }

    ModelPointer self(&model);
    std::expected<CalendarRead, RequestError> read =
        co_await client->readCalendar(coreState(model).exactNow, Calendar::current());
    // `self` is tested because the model may have gone during the wait. A failed read leaves the
    // earlier one in place; `calendarFacts` stops using that by its age.
    if (!self || !read)
        co_return;
    // The account may have been removed meanwhile, and its details must not come back.
    if (google::hasGoogleAccount(*self, address))
        dayState(*self).calendarDetailsByAccount[key] = std::move(*read);
}

std::vector<day::CalendarFact> day::calendarFacts(const AppModel& model, Timestamp now) {
    std::vector<CalendarFact> out;
    const TextSet own = google::ownAddresses(model);
    for (const GoogleAccount& account : sourcesState(model).googleAccounts()) {
        if (!account.email || account.email->isEmpty())
            continue;
        const QString key = lowercased(*account.email);
        if (!day::sharesCalendarDetails(model, *account.email))
            continue;
        const TextMap<CalendarRead>& stored = dayState(model).calendarDetailsByAccount;
        const auto read = stored.find(key);
        // An account without a fresh read gives no facts at all, which `retiredCalendarFacts`
        // takes as nothing known, not as an empty calendar.
        if (read == stored.end() || !readWithin(read->second, now, kCalendarFactsFresh))
            continue;
        for (auto& [id, dayRecord] : CalendarDay::days(read->second, key, own, now))
            out.push_back({key, std::move(id), std::move(dayRecord)});
        // Its id has no date part, so `CalendarDay::day` gives none for it, and the rules that go
        // by day pass over it.
        out.push_back({key, key + QStringLiteral("|checked"), CalendarChecked{read->second.readAt}});
    }
    return out;
}

// The record goes to JSON text and back because a fact holds its body as a JSONValue. A failure in
// either step gives none, and the caller leaves that fact out.
std::optional<GraphFact> day::calendarGraphFact(const CalendarFact& fact, Timestamp now, const QString& device) {
    const std::expected<QByteArray, EncodeError> encoded =
        std::visit([](const auto& record) { return encodeJson(record); }, fact.record);
    if (!encoded)
        return std::nullopt;
    std::expected<JSONValue, DecodeError> body = JSONValue::parse(*encoded);
    if (!body)
        return std::nullopt;
    return GraphFact{kCalendarKind, fact.id, fact.account, std::move(*body), std::nullopt, now, device};
}

std::vector<GraphFact> day::retiredCalendarFacts(const AppModel& model, const std::vector<GraphFact>& facts,
                                                 Timestamp now) {
    if (!service::sharesListWithService(model))
        return {};
    const GraphSyncState& graph = syncState(model).graph;
    // Ids come from two places, the noted list and the keys of pushed facts with "calendar|" taken
    // off. The set joins them without duplicates and in order.
    std::set<QString> known;
    if (graph.calendarIDs)
        known.insert(graph.calendarIDs->begin(), graph.calendarIDs->end());
    for (const auto& [pushedKey, _] : graph.pushed)
        if (pushedKey.startsWith(kPushedPrefix))
            known.insert(pushedKey.sliced(kPushedPrefix.size()));

    const bool consented = consentCovers(model);
    std::vector<GraphFact> out;
    QString device;
    for (const GoogleAccount& account : sourcesState(model).googleAccounts()) {
        if (!account.email || account.email->isEmpty())
            continue;
        const QString key = lowercased(*account.email);
        if (!service::mayReadSource(model, leaseKey(key)))
            continue;
        // The bar belongs to the prefix: without it, an address that is the beginning of a longer
        // one would match the other account's ids as well.
        const QString prefix = key + u'|';
        std::vector<QString> retired;
        if (consented) {
            std::set<QString> current;
            std::optional<QString> latestDay;
            for (const GraphFact& f : facts) {
                if (f.kind != kCalendarKind || f.account != key)
                    continue;
                current.insert(f.id);
                if (const std::optional<QString> d = CalendarDay::day(f.id); d && (!latestDay || *d > *latestDay))
                    latestDay = d;
            }
            // No dated fact now means no usable read, so nothing can be said to have gone.
            if (!latestDay)
                continue;
            for (const QString& id : known) {
                if (!id.startsWith(prefix) || current.contains(id))
                    continue;
                // With "a|2024-05-10|0" and "a|2024-05-11|0" current, a known "a|2024-05-10|1" is
                // retired, as are known days before the 10th. "a|2024-05-12|0" stays, since the
                // read may not have reached that day. The checked fact has no day and stays as
                // well.
                if (const std::optional<QString> d = CalendarDay::day(id); d && *d <= *latestDay)
                    retired.push_back(id);
            }
        } else {
            // Without consent everything known for the account is withdrawn, the checked fact
            // included, and no current read is needed for it.
            for (const QString& id : known)
                if (id.startsWith(prefix))
                    retired.push_back(id);
        }
        if (retired.empty())
            continue;
        // Looked up at the first account with something to retire, then used for the rest.
        if (device.isEmpty())
            device = service::graphDevice(model);
        for (const QString& id : retired) // `known` is sorted, so these are too
            out.push_back(GraphFact{kCalendarKind, id, key, JSONValue::null(), true, now, device});
    }
    return out;
}

void day::noteCalendarFacts(AppModel& model, const std::vector<GraphFact>& facts) {
    GraphSyncState& graph = syncState(model).graph;
    std::set<QString> ids;
    if (graph.calendarIDs)
        ids.insert(graph.calendarIDs->begin(), graph.calendarIDs->end());
    for (const GraphFact& f : facts) {
        if (f.kind != kCalendarKind)
            continue;
        // An unset `deleted` marks a live fact, as `calendarGraphFact` makes them.
        if (f.deleted.value_or(false))
            ids.erase(f.id);
        else
            ids.insert(f.id);
    }
    // 259200 seconds are three days: on 2024-05-10 the cutoff is 2024-05-07, so ids of the 6th are
    // forgotten and those of the 7th stay. Ids without a day are kept.
    const QString cutoff = CalendarDay::dayKey(coreState(model).exactNow - kKnownIDsKept);
    std::erase_if(ids, [&](const QString& id) {
        const std::optional<QString> d = CalendarDay::day(id);
        return d && *d < cutoff;
    });
    std::optional<TextList> kept;
    if (!ids.empty())
        kept = TextList(ids.begin(), ids.end());
    // Both sides are sorted when this function wrote the stored list, so an unchanged set compares
    // equal and no save is scheduled.
    if (kept == graph.calendarIDs)
        return;
    graph.calendarIDs = std::move(kept);
    scheduleSave(model);
}

std::vector<GraphFact> day::calendarPushFacts(const AppModel& model, Timestamp now) {
    const std::vector<CalendarFact> facts = day::calendarFacts(model, now);
    std::vector<GraphFact> built;
    if (!facts.empty()) {
        const QString device = service::graphDevice(model);
        for (const CalendarFact& fact : facts)
            if (std::optional<GraphFact> made = day::calendarGraphFact(fact, now, device))
                built.push_back(std::move(*made));
    }
    // Must run before facts too long to push are dropped. Such a fact still counts as current
    // here, so the copy pushed earlier under its id is not deleted merely because the new one does
    // not fit.
    std::vector<GraphFact> retired = day::retiredCalendarFacts(model, built, now);
    std::erase_if(built, [](const GraphFact& f) { return !fitsGraphPush(f); });
    built.insert(built.end(), std::make_move_iterator(retired.begin()), std::make_move_iterator(retired.end()));
    return built;
}

} // namespace brx
