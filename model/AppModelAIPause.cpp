// Pauses of AI requests: AI sorting after an outage or the daily limit,
// drafting and extra work after the daily limit, and mail judged by rules
// handed back to the AI once it answers again.

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"

#include "data/UsageEvent.h"

#include "triage/Triage.h"

#include <algorithm>
#include <cmath>

namespace brx {

namespace {

constexpr double kOutagePause = 900;
// A UTC day: the service counts its daily allowance from 00:00:00 UTC.
const QString kService = QStringLiteral("Brenvix");

ErrorSource aiSource() { return ErrorSource{ErrorSource::Kind::ai, {}}; }

// Starts the sorting pause unless one is in force: until the next daily
// reset for the daily limit, else for 15 minutes.
void startSortingPause(AppModel& model, const QString& description, bool dailyLimit) {
    if (model.modelPaused())
        return;
    const Timestamp now = model.core().exactNow;
    model.sync().modelPausedUntil = dailyLimit ? AppModel::nextDailyReset(now) : now + kOutagePause;
    model.sync().modelPausedAt = now;
    model.recordProblem(description, aiSource());
}

} // namespace

bool AppModel::isStillPaused(const std::optional<Timestamp>& until) const {
    return until && until->seconds > core().exactNow.seconds;
}

bool AppModel::modelPaused() const { return isStillPaused(sync().modelPausedUntil); }

bool AppModel::isAIPaused() const {
    return isStillPaused(sync().draftsPausedUntil) || isStillPaused(sync().extrasPausedUntil);
}

Timestamp AppModel::nextDailyReset(Timestamp t) {
    // Time counts from 2001-01-01 00:00:00 UTC, and a UTC day has no
    // repeated or missing times, so midnights are the whole days.
    if (!std::isfinite(t.seconds))
        return t + Timestamp::kDaySeconds;
    return Timestamp{(std::floor(t.seconds / Timestamp::kDaySeconds) + 1) * Timestamp::kDaySeconds};
}

bool AppModel::isDailyLimitAnswer(const RequestError& error) {
    const auto* api = std::get_if<APIError>(&error);
    return api && isHttpError(error, kService, 429) && api->body.contains(u"daily_limit");
}

void AppModel::serviceUnavailable(const RequestError& error) {
    if (isHttpError(error, kService, 401))
        return;
    startSortingPause(*this, describe(error), isDailyLimitAnswer(error));
}

void AppModel::modelAnswered() {
    sync().triageMisses.clear();
    sync().modelAnsweredAt = core().exactNow;
    const auto& table = list().health();
    const auto entry = table.find(aiSource());
    if (entry != table.end() && entry->second.reason == Triage::SortingDown::description())
        recordHealth(aiSource(), kDistantFuture);
}

bool AppModel::sortingFailed(const QString& id) {
    sync().triageMisses.insert(id);
    if (sync().triageMisses.size() <= 2)
        return false;
    sync().triageMisses.clear();
    // Sorting being down is no daily limit.
    startSortingPause(*this, Triage::SortingDown::description(), false);
    return true;
}

void AppModel::aiErrorNote(const RequestError& error) {
    const bool dailyLimit = isDailyLimitAnswer(error);
    trackUsage(QStringLiteral("draft_failed"),
               {{QStringLiteral("reason"), dailyLimit ? QStringLiteral("daily_limit") : QStringLiteral("error")},
                {QStringLiteral("error"), UsageEvent::errorReason(error)}});
    if (!dailyLimit) {
        recordProblem(QStringLiteral("Couldn't draft: ") + describe(error), aiSource());
        return;
    }
    const Timestamp reset = nextDailyReset(core().exactNow);
    if (std::get<APIError>(error).dailyLimitPurpose() == u"extra") {
        sync().extrasPausedUntil = reset;
        return;
    }
    if (!isStillPaused(sync().draftsPausedUntil))
        recordProblem(describe(error), aiSource());
    sync().draftsPausedUntil = reset;
}

void AppModel::rejudgeAfterModelPause() {
    if (sources().ruleJudged.empty() || modelPaused() || !decisionsClient() || !sync().modelAnsweredAt)
        return;
    // The model must have answered since the last pause began.
    if (sync().modelPausedAt && !(*sync().modelAnsweredAt > *sync().modelPausedAt))
        return;

    const TextList listed = listedMessageIDs();
    const TextSet carded(listed.begin(), listed.end());
    // How far back each account's read must go: its earliest message.
    TextMap<Timestamp> readBackTo;
    for (const auto& [key, judged] : sources().ruleJudged) {
        if (carded.contains(judged.id))
            continue; // the mail has its card already
        sources().processedIDs.remove(judged.id);
        auto [it, added] = readBackTo.try_emplace(judged.account, judged.receivedAt);
        if (!added && judged.receivedAt < it->second)
            it->second = judged.receivedAt;
    }

    const auto needsGoingBack = [&](const GoogleAccount& account) {
        if (!account.email || !account.readThrough)
            return false;
        const auto it = readBackTo.find(*account.email);
        return it != readBackTo.end() && *account.readThrough > it->second;
    };
    const std::vector<GoogleAccount>& accounts = sources().googleAccounts();
    if (std::any_of(accounts.begin(), accounts.end(), needsGoingBack)) {
        sources().mutateGoogleAccounts([&](std::vector<GoogleAccount>& list) {
            for (GoogleAccount& account : list)
                if (needsGoingBack(account))
                    account.readThrough = readBackTo.find(*account.email)->second;
        });
    }

    sources().ruleJudged.clear();
    scheduleSave();
}

} // namespace brx
