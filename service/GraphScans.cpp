/*
 * Carries the reading state of each source between computers as "scan" facts, told apart by id:
 * "google:" plus an account, "granola", or "forgotten:" plus an account. Two builders copy the
 * state out of the model, and applyScanFact sends a pulled fact to the step that fits its id. A
 * Google state replaces the waits and judgments held for its account, while a Granola state is
 * merged into what is here. Forgetting an account either makes its facts due for sending again or
 * removes its cards, depending on whether this computer still has the account.
 */
#include "service/GraphScans.h"

#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/TickGate.h"
#include "model/records/FollowUpWait.h"
#include "model/records/GoogleAccount.h"
#include "model/records/Interaction.h"
#include "service/AccountKey.h"
#include "service/CrossMacSync.h"
#include "service/GraphDevice.h"
#include "service/GraphFactBodies.h"
#include "service/GraphKeys.h"
#include "service/GraphPulled.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace brx {

namespace {

// The most rule judgments one account's state carries.
constexpr std::size_t kMostRuleJudged = 100;

const QString kGooglePrefix = QStringLiteral("google:");
// Matches the ids the push in GraphSync.cpp gives its notices about disconnected accounts.
const QString kForgottenPrefix = QStringLiteral("forgotten:");

bool sameAccount(const QString& a, const QString& b) { return lowercased(a) == lowercased(b); }

// The first connected account whose address is `account`, letter case aside.
const GoogleAccount* connectedAccount(const AppModel& model, const QString& account) {
    // Accounts without an address are passed over. The result points into the model's own list, so
    // it must not be used once the accounts change.
    for (const GoogleAccount& a : sourcesState(model).googleAccounts())
        if (a.email && sameAccount(*a.email, account))
            return &a;
    return nullptr;
}

// `account` must come in lower case: the two erases below lower only the stored side, so a capital
// letter would match nothing and leave old entries standing.
void applyGoogleScan(AppModel& model, const QString& account, const GoogleScanState& state) {
    const GoogleAccount* connected = connectedAccount(model, account);
    if (!connected)
        return;
    // Copied before the accounts are changed, since `connected` points into them. It keeps the
    // account's own spelling, which also keys the aliases below.
    const QString email = *connected->email;
    sourcesState(model).mutateGoogleAccounts([&](std::vector<GoogleAccount>& accounts) {
        for (GoogleAccount& a : accounts) {
            if (a.email != email)
                continue;
            // A time the pulled state lacks leaves the one held here as it is.
            if (state.readThrough)
                a.readThrough = state.readThrough;
            if (state.readAt)
                a.syncedAt = state.readAt;
            break;
        }
    });
    TextMap<FollowUpWait>& waits = syncState(model).followUpWaits;
    // Cleared first so that a wait dropped on the reading computer goes here too: with x and y
    // held and only y pulled, a plain merge would keep x. Other accounts' waits stay.
    std::erase_if(waits, [&](const auto& entry) { return lowercased(entry.second.account) == account; });
    for (const auto& [key, wait] : state.followUpWaits)
        waits[key] = wait;
    TextMap<RuleJudged>& judged = sourcesState(model).ruleJudged;
    // Replaced in the same way, so judgments beyond those the sender chose to carry leave this
    // computer as well.
    std::erase_if(judged, [&](const auto& entry) { return lowercased(entry.second.account) == account; });
    for (const RuleJudged& j : state.ruleJudged)
        judged[j.id] = j;
    if (state.aliasesRechecked) sourcesState(model).aliasesRechecked[email] = *state.aliasesRechecked;
}

void applyGranolaScan(AppModel& model, const GranolaScanState& state) {
    TextMap<PromiseCheck>& checks = dayState(model).promiseChecks;
    // Merged, not replaced: a pulled check overwrites the one under its key, and keys the state
    // lacks stay.
    for (const auto& [key, check] : state.promiseChecks)
        checks[key] = check;
    service::laterDateWins({state.settledChecks.begin(), state.settledChecks.end()},
                           syncState(model).settledChecks);
}

} // namespace

TextMap<FollowUpWait> service::followUpWaitsOfAccount(const TextMap<FollowUpWait>& waits, const QString& account) {
    const QString wanted = lowercased(account);
    TextMap<FollowUpWait> out;
    for (const auto& [key, wait] : waits)
        if (lowercased(wait.account) == wanted)
            out.emplace_hint(out.end(), key, wait);
    return out;
}

GoogleScanState service::googleScanState(const AppModel& model, const QString& account) {
    GoogleScanState state;
    const GoogleAccount* connected = connectedAccount(model, account);
    // For an account not connected here, the times and aliases stay unset, but its waits and
    // judgments are still gathered.
    if (connected) {
        state.readThrough = connected->readThrough;
        state.readAt = connected->syncedAt;
    }
    state.followUpWaits = followUpWaitsOfAccount(syncState(model).followUpWaits, account);
    // Pointers into the model, so that only the judgments that survive the cut are copied.
    std::vector<const RuleJudged*> judged;
    for (const auto& [_, j] : sourcesState(model).ruleJudged)
        if (sameAccount(j.account, account))
            judged.push_back(&j);
    // Equal times fall back to the id, so the same judgments make the cut every time.
    const auto newerFirst = [](const RuleJudged* a, const RuleJudged* b) {
        if (a->receivedAt != b->receivedAt)
            return a->receivedAt > b->receivedAt;
        return a->id > b->id;
    };
    if (judged.size() > kMostRuleJudged) {
        // With 130 judgments, the newest 100 are moved to the front and the resize drops the other
        // 30.
        std::partial_sort(judged.begin(), judged.begin() + kMostRuleJudged, judged.end(), newerFirst);
        judged.resize(kMostRuleJudged);
    }
    // Puts the list in an order that does not depend on times. The push compares digests of
    // bodies, and a different order alone could make an unchanged state look new.
    std::sort(judged.begin(), judged.end(), [](const RuleJudged* a, const RuleJudged* b) { return a->id < b->id; });
    state.ruleJudged.reserve(judged.size());
    for (const RuleJudged* j : judged)
        state.ruleJudged.push_back(*j);
    if (connected) {
        const TextMap<TextList>& aliases = sourcesState(model).aliasesRechecked;
        // Looked up under the connected account's own spelling, the key applyGoogleScan stores
        // under, not under `account`.
        if (const auto it = aliases.find(*connected->email); it != aliases.end())
            state.aliasesRechecked = it->second;
    }
    return state;
}

GranolaScanState service::granolaScanState(const AppModel& model) {
    return GranolaScanState{dayState(model).promiseChecks, syncState(model).settledChecks};
}

void service::applyScanFact(AppModel& model, const GraphFact& fact) {
    // Comes before the checks below, which would otherwise turn away a deleted notice.
    if (fact.id.startsWith(kForgottenPrefix)) {
        // The writer is named: a computer that forgets what it should not
        // can be traced.
        qCInfo(lcTasks).noquote() << "forgotten:" << fact.id.mid(kForgottenPrefix.size()) << "by" << fact.device;
        forgetAccountCards(model, fact.id.mid(kForgottenPrefix.size()));
        return;
    }
    // Where this computer may read the source itself, its own findings stand and the pulled state
    // must not overwrite them.
    if (fact.deleted.value_or(false) || mayReadSource(model, fact.id))
        return;
    if (fact.id.startsWith(kGooglePrefix)) {
        if (std::optional<GoogleScanState> state = service::decodeFactBody<GoogleScanState>(fact))
            applyGoogleScan(model, fact.id.mid(kGooglePrefix.size()), *state);
    } else if (fact.id == u"granola") {
        if (std::optional<GranolaScanState> state = service::decodeFactBody<GranolaScanState>(fact))
            applyGranolaScan(model, *state);
    }
}

void service::forgetAccountCards(AppModel& model, const QString& account) {
    const QString wanted = lowercased(account);
    const auto ofAccount = [&](const Loop& card) {
        // A card without an account key belongs to no account and is never matched.
        const std::optional<QString> key = accountKey(card);
        return key && lowercased(*key) == wanted;
    };
    // Relies on the own keys being in lower case, as `wanted` is.
    if (ownAccountKeys(model).contains(wanted)) {
        // The push sends a fact whose key is missing from `pushed`, so erasing the keys is enough
        // to have these cards and endings sent again; nothing leaves the list.
        GraphTextMap& pushed = syncState(model).graph.pushed;
        for (const Loop& card : coreState(model).loops())
            if (ofAccount(card))
                pushed.erase(factKey(QStringLiteral("loop"), card.id));
        for (const Interaction& ending : listState(model).interactions())
            if (ending.account && lowercased(*ending.account) == wanted)
                pushed.erase(factKey(QStringLiteral("interaction"), endingID(ending)));
        return;
    }
    // The ids are gathered first, so that the cleanup and the removal work from one set, and a
    // computer with no such cards stops before changing or saving anything.
    std::set<QString> gone;
    for (const Loop& card : coreState(model).loops())
        if (!card.isDemo && ofAccount(card))
            gone.insert(card.id);
    if (gone.empty())
        return;
    // Runs while the cards are still listed; after the erase below, this walk would no longer find
    // them.
    for (const Loop& card : coreState(model).loops()) {
        if (!gone.contains(card.id))
            continue;
        removeDeliveredNotifications(model, card.id);
        dropDeferredIncoming(model, card.id);
    }
    coreState(model).mutateLoops([&](std::vector<Loop>& loops) {
        // Samples are tested for again because the match is by id alone: a sample sharing an id
        // with a removed card stays.
        std::erase_if(loops, [&](const Loop& card) { return !card.isDemo && gone.contains(card.id); });
    });
    refreshPill(model);
    scheduleSave(model);
}

} // namespace brx
