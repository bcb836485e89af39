/*
 * Sums up the coding fixes started in the current window and turns them into a sentence or a deck
 * of cards. startedFixes folds the activity log into one record without changing the model;
 * startedFixesText words that record, and startedFixCardIDs narrows its ids to the active cards
 * for showStartedFixCards. The record is worked out anew on each call, so the deck can differ from
 * a sentence made earlier.
 */
#include "day/StartedFixes.h"

#include "day/Deck.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/CalendarDayNumber.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace brx {

namespace {

constexpr double kFixWindowWithoutPlan = 86400;

QDate fixLocalDate(Timestamp t, const Calendar& calendar) {
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(t.unixSeconds() * 1000)), calendar.timeZone).date();
}

// The fix has a pull request, or its run a page to open one from.
bool fixHasPullRequest(const Loop& card) {
    return card.promise && (card.promise->pullRequest || (card.promise->cloudRun && card.promise->cloudRun->pullRequestPage));
}

} // namespace

Timestamp day::startedFixesWindowStart(const AppModel& model) {
    if (const std::optional<Timestamp>& started = dayState(model).planStartedAt()) return *started;
    return coreState(model).exactNow - kFixWindowWithoutPlan;
}

std::optional<day::StartedFixes> day::startedFixes(const AppModel& model) {
    if (coreState(model).prefs().demoMode) return std::nullopt;
    const Timestamp now = coreState(model).exactNow;
    StartedFixes fixes;
    fixes.since = startedFixesWindowStart(model);
    std::vector<const Activity*> entries;
    // An entry exactly at the window's start is left out; one exactly at the current time is kept.
    for (const Activity& entry : listState(model).activity())
        if (entry.kind == Activity::Kind::fixStarted && entry.at > fixes.since && !(entry.at > now))
            entries.push_back(&entry);
    // The order of ids and agents comes from this sort; being stable, it leaves entries with equal
    // times in log order.
    std::stable_sort(entries.begin(), entries.end(), [](const Activity* a, const Activity* b) { return a->at < b->at; });

    for (const Activity* entry : entries) {
        if (!entry->card || entry->card->isDemo ||
            std::find(fixes.ids.begin(), fixes.ids.end(), entry->card->id) != fixes.ids.end())
            continue;
        fixes.ids.push_back(entry->card->id);
        const Loop* listed = findLoop(model, entry->card->id);
        // The listed card shows how the fix stands now; the copy in the log entry serves when the
        // card is no longer found.
        const Loop& card = listed ? *listed : *entry->card;
        QString agent;
        // Without a cloud run the name is the part of the entry's text before the first " · "; a
        // text without that separator is taken whole.
        if (card.promise && card.promise->cloudRun)
            agent = card.promise->cloudRun->agentName;
        else if (entry->text)
            agent = entry->text->section(QStringLiteral(" \u00B7 "), 0, 0);
        if (!agent.isEmpty() && std::find(fixes.agents.begin(), fixes.agents.end(), agent) == fixes.agents.end())
            fixes.agents.push_back(agent);
        // These cards stay in ids but enter neither count, so ready plus working can be less than
        // the number of ids.
        if (card.status == LoopStatus::done || !card.promise || !card.promise->cloudRun ||
            card.promise->cloudRun->stoppedAt || card.promise->mergedAt)
            continue;
        if (fixHasPullRequest(card) || card.promise->cloudRun->readyAt)
            ++fixes.ready;
        else
            ++fixes.working;
    }
    if (fixes.ids.empty())
        return std::nullopt;
    const Calendar calendar = Calendar::current();
    const QDate today = fixLocalDate(now, calendar);
    const QDate yesterday = today.isValid() ? today.addDays(-1) : today;
    const QDate start = fixLocalDate(fixes.since, calendar);
    // Dates are compared, not hours: on a Wednesday, a start on Tuesday at 00:30 counts as
    // overnight and one on Monday at 23:30 does not.
    fixes.overnight = start.isValid() && (start == yesterday || start == today);
    return fixes;
}

QString day::startedFixesText(const StartedFixes& fixes) {
    const QString when = fixes.overnight ? QStringLiteral("overnight")
                                         : QStringLiteral("since ") + zonedSkeletonText(fixes.since, QStringLiteral("EEEE"),
                                                                                        QLocale(), Calendar::current().timeZone);
    const QString count =
        fixes.ids.size() == 1 ? QStringLiteral("1 fix") : QStringLiteral("%1 fixes").arg(fixes.ids.size());
    QString agents;
    if (!fixes.agents.empty()) {
        agents = QStringLiteral(" (") + localeAndList(fixes.agents) + u')';
    }
    // A count of zero is left out. Three ids with one ready, one working and one done end in "3
    // fixes, 1 ready to review, 1 still working" when no agent is known.
    QString tail;
    if (fixes.ready >= 1)
        tail += QStringLiteral(", %1 ready to review").arg(fixes.ready);
    if (fixes.working >= 1)
        tail += QStringLiteral(", %1 still working").arg(fixes.working);
    return QStringLiteral("Started ") + when + QStringLiteral(": ") + count + agents + tail;
}

std::vector<QString> day::startedFixCardIDs(const AppModel& model) {
    std::vector<QString> open;
    const std::optional<StartedFixes> fixes = startedFixes(model);
    if (!fixes)
        return open;
    const std::vector<Loop> active = activeLoops(model);
    for (const QString& id : fixes->ids)
        if (std::any_of(active.begin(), active.end(), [&id](const Loop& l) { return l.id == id; }))
            open.push_back(id);
    return open;
}

void day::showStartedFixCards(AppModel& model) { startDeckOver(model, startedFixCardIDs(model)); }

} // namespace brx
