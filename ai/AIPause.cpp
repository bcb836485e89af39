// Pauses of AI requests: AI sorting after an outage or the daily limit,
// drafting and extra work after the daily limit, and mail judged by rules
// handed back to the AI once it answers again.

#include "ai/AIPause.h"
#include "data/TrackUsage.h"

#include "ai/Decisions.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelCollections.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ProblemTexts.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"

#include "model/records/UsageEvent.h"


#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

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
    const Timestamp now = coreState(model).exactNow;
    syncState(model).modelPausedUntil = dailyLimit ? ai::nextDailyReset(now) : now + kOutagePause;
    syncState(model).modelPausedAt = now;
    recordProblem(model, description, aiSource());
}

} // namespace

bool ai::isStillPaused(const AppModel& model, const std::optional<Timestamp>& until) {
    return until && until->seconds > coreState(model).exactNow.seconds;
}

bool ai::modelPaused(const AppModel& model) {
    return ai::isStillPaused(model, syncState(model).modelPausedUntil);
}

bool ai::isAIPaused(const AppModel& model) {
    return ai::isStillPaused(model, syncState(model).draftsPausedUntil) ||
           ai::isStillPaused(model, syncState(model).extrasPausedUntil);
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
    syncState(model).triageMisses.clear();
    syncState(model).modelAnsweredAt = coreState(model).exactNow;
    const auto& table = listState(model).health();
    const auto entry = table.find(aiSource());
    if (entry != table.end() && entry->second.reason == ai::sortingDownText())
        recordHealth(model, aiSource(), kDistantFuture);
}

bool ai::sortingFailed(AppModel& model, const QString& id) {
    syncState(model).triageMisses.insert(id);
    if (syncState(model).triageMisses.size() <= 2) return false;
    syncState(model).triageMisses.clear();
    // Sorting being down is no daily limit.
    startSortingPause(model, ai::sortingDownText(), false);
    return true;
}

QString ai::draftFailureText(const RequestError& error) {
    return QStringLiteral("Couldn't draft: ") + tryAgainByHand(describe(error));
}

void ai::aiErrorNote(AppModel& model, const RequestError& error) {
    const bool dailyLimit = ai::isDailyLimitAnswer(error);
    data::trackUsage(model, UsageEvent::draftFailed(error));
    if (!dailyLimit) {
        recordProblem(model, ai::draftFailureText(error), aiSource());
        return;
    }
    const Timestamp reset = ai::nextDailyReset(coreState(model).exactNow);
    if (std::get<APIError>(error).dailyLimitPurpose() == u"extra") {
        syncState(model).extrasPausedUntil = reset;
        return;
    }
    if (!ai::isStillPaused(model, syncState(model).draftsPausedUntil))
        recordProblem(model, describe(error), aiSource());
    syncState(model).draftsPausedUntil = reset;
}

void ai::rejudgeAfterModelPause(AppModel& model) {
    if (sourcesState(model).ruleJudged.empty() || ai::modelPaused(model) || !ai::decisionsClient(model) ||
        !syncState(model).modelAnsweredAt)
        return;
    // The model must have answered since the last pause began.
    if (syncState(model).modelPausedAt &&
        !(*syncState(model).modelAnsweredAt > *syncState(model).modelPausedAt))
        return;

    const TextList listed = listedMessageIDs(model);
    const TextSet carded(listed.begin(), listed.end());
    // How far back each account's read must go: its earliest message.
    TextMap<Timestamp> readBackTo;
    for (const auto& [key, judged] : sourcesState(model).ruleJudged) {
        if (carded.contains(judged.id))
            continue; // the mail has its card already
        sourcesState(model).processedIDs.remove(judged.id);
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
    const std::vector<GoogleAccount>& accounts = sourcesState(model).googleAccounts();
    if (std::any_of(accounts.begin(), accounts.end(), needsGoingBack)) {
        sourcesState(model).mutateGoogleAccounts([&](std::vector<GoogleAccount>& list) {
            for (GoogleAccount& account : list)
                if (needsGoingBack(account))
                    account.readThrough = readBackTo.find(*account.email)->second;
        });
    }

    sourcesState(model).ruleJudged.clear();
    scheduleSave(model);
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
