#include "sending/StopWaiting.h"

#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/Moment.h"
#include "state/Preferences.h"
#include "triage/Answers.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

// Patterns longer than this are cut in the toast.
constexpr qsizetype kShownPatternLength = 28;

// Closes each card "Stopped waiting" without a toast of its own, then shows
// one toast with `text` that undoes them all (and `rule`, when given), with
// one history entry titled `title`.
void stopWaitingOn(AppModel& model, const std::vector<Loop>& cards, const QString& text,
                   const std::optional<QString>& rule, const QString& title) {
    for (const Loop& card : cards)
        closeLoop(model, card.id, QStringLiteral("Stopped waiting"), /*undoable=*/false, /*toast=*/false);
    Toast toast = Toast::plain(text, coreState(model).exactNow);
    toast.undoAlso = cards;
    toast.undoRule = rule;
    // Set outright: a toast that undoes nothing (no cards, no new rule) still
    // says what happened.
    coreState(model).setToast(std::move(toast));
    list::logOnShownToast(model, data::recordGroupActivity(model, Activity::Kind::stoppedWaiting, cards, title));
}

} // namespace

void sending::acceptStopWaitingLike(AppModel& model, const QString& pattern, const TextList& ids) {
    std::vector<Loop> cards;
    for (const Loop& loop : coreState(model).loops())
        if (loop.status == Loop::Status::open && std::find(ids.begin(), ids.end(), loop.id) != ids.end())
            cards.push_back(loop);
    const TextList& rules = coreState(model).prefs().notWaitingOn;
    const bool added = std::find(rules.begin(), rules.end(), pattern) == rules.end();
    if (added) {
        coreState(model).mutatePrefs([&](Preferences& p) { p.notWaitingOn.push_back(pattern); });
        savePrefs(model);
    }
    const QString text = QStringLiteral("Stopped waiting on ") + QString::number(cards.size()) +
                         QStringLiteral(" more. Brenvix won't wait on “") + cutText(pattern, kShownPatternLength) +
                         QStringLiteral("” emails.");
    stopWaitingOn(model, cards, text, added ? std::optional<QString>(pattern) : std::nullopt,
                  QStringLiteral("Emails starting “") + pattern + QStringLiteral("”"));
}

void sending::stopWaitingOnAll(AppModel& model) {
    const std::vector<Loop> cards = list::followUpsNeedingYou(model);
    stopWaitingOn(model, cards, QStringLiteral("Stopped waiting on ") + QString::number(cards.size()), std::nullopt,
                  QStringLiteral("Everything you were waiting on"));
}

std::vector<Loop> sending::letGoLoops(const AppModel& model) {
    // Never seen: every let-go card counts; one without a close time never does.
    const std::optional<Timestamp>& since = coreState(model).prefs().letGoSeenAt;
    std::vector<Loop> cards;
    for (const Loop& loop : coreState(model).loops()) {
        if (loop.kind != Loop::Kind::followUp || loop.status != Loop::Status::done || !loop.resolution)
            continue;
        if (*loop.resolution != QLatin1String("Sent by an automation") &&
            *loop.resolution != QLatin1String("Let go after three quiet weeks"))
            continue;
        if (loop.closedAt && (!since || *loop.closedAt > *since))
            cards.push_back(loop);
    }
    return cards;
}

void sending::markLetGoSeen(AppModel& model) {
    coreState(model).mutatePrefs([&](Preferences& p) { p.letGoSeenAt = coreState(model).exactNow; });
    savePrefs(model);
}

} // namespace brx
