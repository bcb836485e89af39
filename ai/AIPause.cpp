// Pauses of AI requests: AI sorting after an outage or the daily limit,
// drafting and extra work after the daily limit, and mail judged by rules
// handed back to the AI once it answers again.

#include "ai/AIPause.h"
#include "data/TrackUsage.h"

#include "ai/Decisions.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"

#include "model/records/UsageEvent.h"


#include <algorithm>
#include <cmath>

namespace brx {

namespace {

constexpr double kOutagePause = 900;
// A UTC day: the service counts its daily allowance from 00:00:00 UTC.
const QString kService = QStringLiteral("Brenvix");
const QString kDecisionsAPI = QStringLiteral("Decisions API");

ErrorSource aiSource() { return ErrorSource{ErrorSource::Kind::ai, {}}; }

// Starts the sorting pause unless one is in force: until the next daily
// reset for the daily limit, else for 15 minutes.
void startSortingPause(AppModel& model, const QString& description, bool dailyLimit) {
    if (ai::modelPaused(model))
        return;
    const Timestamp now = model.core().exactNow;
    model.sync().modelPausedUntil = dailyLimit ? ai::nextDailyReset(now) : now + kOutagePause;
    model.sync().modelPausedAt = now;
    model.recordProblem(description, aiSource());
}

} // namespace

bool ai::isStillPaused(const AppModel& model, const std::optional<Timestamp>& until) {
    return until && until->seconds > model.core().exactNow.seconds;
}

bool ai::modelPaused(const AppModel& model) {
    return ai::isStillPaused(model, model.sync().modelPausedUntil);
}

bool ai::isAIPaused(const AppModel& model) {
    return ai::isStillPaused(model, model.sync().draftsPausedUntil) ||
           ai::isStillPaused(model, model.sync().extrasPausedUntil);
}

Timestamp ai::nextDailyReset(Timestamp t) {
    // Time counts from 2001-01-01 00:00:00 UTC, and a UTC day has no
    // repeated or missing times, so midnights are the whole days.
    if (!std::isfinite(t.seconds))
        return t + Timestamp::kDaySeconds;
    return Timestamp{(std::floor(t.seconds / Timestamp::kDaySeconds) + 1) * Timestamp::kDaySeconds};
}

bool ai::isDailyLimitAnswer(const RequestError& error) {
    const auto* api = std::get_if<APIError>(&error);
    return api && isHttpError(error, kService, 429) && api->body.contains(u"daily_limit");
}

void ai::serviceUnavailable(AppModel& model, const RequestError& error) {
    if (isHttpError(error, kService, 401))
        return;
    startSortingPause(model, describe(error), ai::isDailyLimitAnswer(error));
}

void ai::modelAnswered(AppModel& model) {
    model.sync().triageMisses.clear();
    model.sync().modelAnsweredAt = model.core().exactNow;
    const auto& table = model.list().health();
    const auto entry = table.find(aiSource());
    if (entry != table.end() && entry->second.reason == ai::sortingDownText())
        model.recordHealth(aiSource(), kDistantFuture);
}

bool ai::sortingFailed(AppModel& model, const QString& id) {
    model.sync().triageMisses.insert(id);
    if (model.sync().triageMisses.size() <= 2)
        return false;
    model.sync().triageMisses.clear();
    // Sorting being down is no daily limit.
    startSortingPause(model, ai::sortingDownText(), false);
    return true;
}

void ai::aiErrorNote(AppModel& model, const RequestError& error) {
    const bool dailyLimit = ai::isDailyLimitAnswer(error);
    data::trackUsage(model, 
        QStringLiteral("draft_failed"),
        {{QStringLiteral("reason"), dailyLimit ? QStringLiteral("daily_limit") : QStringLiteral("error")},
         {QStringLiteral("error"), UsageEvent::errorReason(error)}});
    if (!dailyLimit) {
        model.recordProblem(QStringLiteral("Couldn't draft: ") + describe(error), aiSource());
        return;
    }
    const Timestamp reset = ai::nextDailyReset(model.core().exactNow);
    if (std::get<APIError>(error).dailyLimitPurpose() == u"extra") {
        model.sync().extrasPausedUntil = reset;
        return;
    }
    if (!ai::isStillPaused(model, model.sync().draftsPausedUntil))
        model.recordProblem(describe(error), aiSource());
    model.sync().draftsPausedUntil = reset;
}

void ai::rejudgeAfterModelPause(AppModel& model) {
    if (model.sources().ruleJudged.empty() || ai::modelPaused(model) || !ai::decisionsClient(model) ||
        !model.sync().modelAnsweredAt)
        return;
    // The model must have answered since the last pause began.
    if (model.sync().modelPausedAt && !(*model.sync().modelAnsweredAt > *model.sync().modelPausedAt))
        return;

    const TextList listed = model.listedMessageIDs();
    const TextSet carded(listed.begin(), listed.end());
    // How far back each account's read must go: its earliest message.
    TextMap<Timestamp> readBackTo;
    for (const auto& [key, judged] : model.sources().ruleJudged) {
        if (carded.contains(judged.id))
            continue; // the mail has its card already
        model.sources().processedIDs.remove(judged.id);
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
    const std::vector<GoogleAccount>& accounts = model.sources().googleAccounts();
    if (std::any_of(accounts.begin(), accounts.end(), needsGoingBack)) {
        model.sources().mutateGoogleAccounts([&](std::vector<GoogleAccount>& list) {
            for (GoogleAccount& account : list)
                if (needsGoingBack(account))
                    account.readThrough = readBackTo.find(*account.email)->second;
        });
    }

    model.sources().ruleJudged.clear();
    model.scheduleSave();
}

QString ai::sortingDownText() { return QStringLiteral("AI sorting isn't working. Brenvix will try again shortly."); }

bool ai::isServiceOutage(const RequestError& error) {
    if (const auto* api = std::get_if<APIError>(&error)) {
        if (api->kind != APIError::Kind::http)
            return false;
        if (api->service == kService)
            return api->status == 401 || api->status == 429 || api->status >= 500;
        if (api->service == kDecisionsAPI)
            return api->status == 401 || api->status == 403 || api->status == 429 || api->status >= 500;
        return false;
    }
    // No answer in time, no connection made (no host, no network), or the
    // connection lost: the service cannot be reached.
    switch (std::get<HttpError>(error).kind) {
    case HttpError::Kind::timedOut:
    case HttpError::Kind::cannotConnect:
    case HttpError::Kind::connectionLost:
        return true;
    case HttpError::Kind::cancelled:
    case HttpError::Kind::badServerResponse:
    case HttpError::Kind::refused:
    case HttpError::Kind::outOfTime:
        return false;
    }
    return false;
}

} // namespace brx
