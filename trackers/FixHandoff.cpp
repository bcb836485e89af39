/*
 * Hands a filed issue to the coding agent chosen for it and records the run on the fix card. Only
 * the Cursor lane sends a start from here; in the others the issue itself carries the hand-off, so
 * the run is just recorded and told. For Cursor, a pending run is saved on the card first, then
 * startAtCursor reports started, refused or unconfirmed: started replaces the pending run, refused
 * removes it and gives back the counted start, and unconfirmed keeps both. countAutoStart does
 * that counting and is called before the issue is filed.
 */
#include "trackers/FixHandoff.h"

#include "data/ActivityLog.h"
#include "data/TrackUsage.h"
#include "foundation/APIError.h"
#include "foundation/HttpClient.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/Activity.h"
#include "model/CodeRefs.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/Toast.h"
#include "model/records/CodingAgent.h"
#include "model/records/TrackedUsage.h"
#include "state/Preferences.h"
#include "trackers/AutoStartSettings.h"
#include "trackers/CloudRuns.h"
#include "trackers/CursorClient.h"
#include "trackers/Redaction.h"
#include "model/ProblemTexts.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// In seconds, one day: 24 × 3600.
constexpr double kStartCountedFor = 86400;
constexpr qsizetype kCursorNameLength = 80;

// The filed issue's toast: it opens the issue.
void tellHandoff(AppModel& model, const QString& text, bool needsAttention, const FiledIssue& issue) {
    Toast toast = Toast::plain(text, coreState(model).exactNow);
    toast.needsAttention = needsAttention;
    toast.offer = ToastOffer::open(QStringLiteral("Open"), issue.url);
    showToast(model, std::move(toast));
}

// The run, still equal to `run` on the card, taken off it again.
void takePendingRunBack(AppModel& model, const QString& fixID, const CloudRun& run) {
    // The comparison keeps a run that was changed or replaced during the wait from being removed,
    // so callers must pass the very value they stored.
    changeLoop(model, fixID, [&](Loop& card) {
        if (card.promise && card.promise->cloudRun && *card.promise->cloudRun == run)
            card.promise->cloudRun = std::nullopt;
    });
    scheduleSave(model);
}

// What the start at Cursor came to.
struct CursorStartOutcome {
    // Holds the agent and its run once Cursor has confirmed them; otherwise `failure` is set, and
    // the caller reads it without a test.
    std::optional<CursorClient::Started> started;
    std::optional<RequestError> failure;
    // Neither started nor surely refused: the agent may be at work.
    bool unconfirmed = false;
};

// The agent's latest run at Cursor, when Cursor names one.
QCoro::Task<std::optional<CursorClient::Started>> cursorLatestRun(const CursorClient& cursor, QString agentID) {
    // A failed read, no run and an unusable id all give none, so none does not prove that the
    // agent is idle.
    auto latest = co_await cursor.latestRun(agentID);
    if (latest && *latest && CursorClient::isUsableID(**latest))
        co_return CursorClient::Started{agentID, **latest};
    co_return std::nullopt;
}

// The start, sent again once only after a passing failure, and only when
// reading the agent back at Cursor found no run of it.
QCoro::Task<CursorStartOutcome> startAtCursor(const CursorClient& cursor, QString prompt, Url repository,
                                              QString name, QString agentID, ModelPointer self) {
    // Both sends carry the same agentID, and it is also what the look-ups ask for. Example: the
    // first send times out, the look finds nothing, the second fails, and the last look finds a
    // run; the outcome is started, with that run.
    auto first = co_await cursor.startAgent(prompt, repository, name, agentID);
    if (first)
        co_return CursorStartOutcome{*first, std::nullopt, false};
    // A failure that isn't a passing one counts as a refusal, so it is neither looked up nor sent
    // again.
    if (!self || !trackers::isPassingError(first.error()))
        co_return CursorStartOutcome{std::nullopt, first.error(), false};
    // The first start may have reached Cursor: look before sending it again.
    if (std::optional<CursorClient::Started> found = co_await cursorLatestRun(cursor, agentID))
        co_return CursorStartOutcome{*found, std::nullopt, false};
    if (!self)
        co_return CursorStartOutcome{std::nullopt, first.error(), true};
    auto second = co_await cursor.startAgent(prompt, repository, name, agentID);
    if (second)
        co_return CursorStartOutcome{*second, std::nullopt, false};
    if (!self)
        co_return CursorStartOutcome{std::nullopt, second.error(), true};
    if (std::optional<CursorClient::Started> found = co_await cursorLatestRun(cursor, agentID))
        co_return CursorStartOutcome{*found, std::nullopt, false};
    // Unconfirmed even if the second failure was a plain refusal, because the first send may still
    // have got through.
    co_return CursorStartOutcome{std::nullopt, second.error(), true};
}

UsageProperties fixStartedUsage(const trackers::AutoStartHandoff& handoff) {
    return {{QStringLiteral("agent"), handoff.agent ? enumText(*handoff.agent) : QStringLiteral("other")},
            {QStringLiteral("lane"), QStringLiteral("cloud")},
            {QStringLiteral("route"), enumText(handoff.lane)}};
}

} // namespace

// Drops the starts that are a day old or more, then adds this one. With starts 90000, 86400 and
// 3600 seconds ago, only the last stays, and the new one makes two. The returned time is what
// forgetAutoStart later gets to take this start back.
Timestamp trackers::countAutoStart(AppModel& model, const FixTracker& tracker) {
    FixAutoStart settings = fixAutoStart(model, tracker.tracker, tracker.id);
    const Timestamp now = coreState(model).exactNow;
    std::erase_if(settings.starts, [&](Timestamp at) { return !(now - at < kStartCountedFor); });
    settings.starts.push_back(now);
    // The whole entry is written back from the copy read above; no wait lies between, so no other
    // start is lost.
    coreState(model).mutatePrefs([&](Preferences& prefs) {
        prefs.fixAutoStart[autoStartKey(tracker.tracker, tracker.id)] = settings;
    });
    savePrefs(model);
    return now;
}

QString trackers::cursorAgentName(const QString& title) { return cutText(title, kCursorNameLength); }

// Expects the issue to be filed and its start already counted under `countedAt`. `model` is a
// plain reference, so after each wait `self` must be tested before it is touched.
QCoro::Task<> trackers::handFixToAgent(AppModel& model, QString fixID, FiledIssue issue, QString title, QString body,
                                       AutoStartHandoff handoff, FixTracker tracker,
                                       std::optional<Timestamp> countedAt) {
    ModelPointer self(&model);
    CloudRun run;
    run.lane = handoff.lane;
    run.agentName = handoff.agentName;
    run.startedAt = coreState(model).exactNow;
    // In Linear the tracker's id names a team, so the repository comes from that team's settings;
    // otherwise the id is itself the repository.
    run.repo = handoff.lane == CloudLane::linearDelegation ? fixAutoStart(model, tracker.tracker, tracker.id).repo
                                                           : std::optional<QString>(tracker.id);
    run.title = title;

    if (handoff.lane == CloudLane::cursorAPI) {
        // For ends where surely no agent started: the day's count is given back, and the toast
        // still says that the issue was filed.
        const auto fail = [&](const QString& reason) {
            forgetAutoStart(model, countedAt, tracker.tracker, tracker.id);
            tellHandoff(model,
                     QStringLiteral("Filed as ") + issue.identifier + QStringLiteral(", but Cursor didn't start: ") + reason,
                     true, issue);
        };
        QCoro::Task<std::optional<QString>> readingKey = cursorAPIKeyLater(model);
        const std::optional<QString> key = co_await std::move(readingKey);
        if (!self)
            co_return;
        if (!key || key->isEmpty()) {
            fail(APIError::of(APIError::Kind::missingKey, QStringLiteral("Cursor")).description());
            co_return;
        }
        const QString page =
            QStringLiteral("https://") + QLatin1String(kGitHubWebHost) + QLatin1Char('/') + tracker.id;
        // Tested before the pending run goes on the card, so this way out has nothing to take
        // back.
        if (!Url::isValidText(page)) {
            fail(APIError::of(APIError::Kind::badResponse, QStringLiteral("No repository to start Cursor in"))
                     .description());
            co_return;
        }
        const Loop* card = findLoop(model, fixID);
        // The card may have gone while the key was read; the prompt is then made with the terms of
        // an empty list of reporters.
        const RedactionTerms terms = redactionTerms(card ? fixReporters(*card) : std::vector<FixReporter>{});
        const QString prompt = fixPrompt(title, body, issue, terms);
        const QString agentID = CursorClient::agentID(fixID);

        // The run is on the card, and saved, before the start leaves: a start
        // that may have gone is never forgotten, not even by a restart.
        CloudRun pending = run;
        // Differs from `run` by the agent's id and has no run id yet. It must stay unchanged, as
        // takePendingRunBack finds it on the card by equality.
        pending.cursorAgent = agentID;
        changeLoop(model, fixID, [&](Loop& l) { setCloudRun(l, pending); });
        scheduleSave(model);
        saveIfScheduled(model);

        HttpClient& http = envOf(model).http ? *envOf(model).http : HttpClient::shared();
        // Passed on by reference and used across the waits; it lives in this coroutine until the
        // start is settled.
        const CursorClient cursor(http, cursorAPIBase(), *key);
        const CursorStartOutcome outcome =
            co_await startAtCursor(cursor, prompt, Url(page), cursorAgentName(title), agentID, self);
        if (!self)
            co_return;
        if (outcome.started) {
            run.cursorAgent = outcome.started->agent;
            run.cursorRun = outcome.started->run;
            // Makes way for the full run, now with Cursor's run id, which is put on the card
            // below.
            takePendingRunBack(model, fixID, pending);
        } else if (outcome.unconfirmed) {
            // Cursor may be at work on it: the run stays, saying so, and the
            // start stays counted.
            setRunProblem(model, fixID, QString::fromLatin1(kCursorStartUnconfirmed));
            scheduleSave(model);
            tellHandoff(model,
                     QStringLiteral("Filed as ") + issue.identifier +
                         QStringLiteral(", but Cursor didn't confirm its start: ") +
                         withoutRetryPromise(describe(*outcome.failure)),
                     true, issue);
            co_return;
        } else {
            // Cursor refused, so the card must not go on showing a run; the issue itself stays
            // filed.
            takePendingRunBack(model, fixID, pending);
            fail(withoutRetryPromise(describe(*outcome.failure)));
            co_return;
        }
    }

    // Reached by a confirmed Cursor start and by the lanes that needed no start from here; only
    // these count as started in the usage and the activity.
    changeLoop(model, fixID, [&](Loop& l) { setCloudRun(l, run); });
    scheduleSave(model);
    data::trackUsage(model, QStringLiteral("fix_started"), fixStartedUsage(handoff));
    if (const Loop* card = findLoop(model, fixID)) {
        // Copied, so that recording does not depend on a pointer into the model's cards.
        const Loop now = *card;
        data::recordActivity(model, Activity::Kind::fixStarted, now,
                             run.agentName + QStringLiteral(" · ") + issue.identifier + QStringLiteral(" in ") +
                                 tracker.name);
    }
    tellHandoff(model, QStringLiteral("Filed as ") + issue.identifier + QStringLiteral(" and handed to ") + run.agentName,
             false, issue);
}

} // namespace brx
