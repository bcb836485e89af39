/*
 * Works out what the glance over the list says and offers. glanceLines pairs the day's headline
 * with a detail line, glanceListActions picks the actions that make sense now, and glassVesk and
 * seaShowsBeach boil model state down to a number and a yes or no. These free functions keep no
 * state and read the model at each call. GlassGlanceToolsModel holds the last list of actions for
 * QML, renews it when state it was built from changes, and passes a chosen one to
 * performGlanceListAction.
 */
#include "panel/GlassGlance.h"

#include "day/AllClearDays.h"
#include "day/Deck.h"
#include "foundation/APIError.h"
#include "foundation/Observation.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "meetings/OpenMeeting.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/SourcesState.h"
#include "model/records/FirstName.h"
#include "model/records/Moment.h"
#include "model/records/NeedsYou.h"
#include "model/records/PromiseLens.h"
#include "panel/GlanceDay.h"
#include "people/OpenPerson.h"
#include "people/PeopleBeside.h"
#include "sending/PutAway.h"
#include "sending/RestForTomorrow.h"
#include "sending/StopWaiting.h"
#include "state/Preferences.h"
#include "triage/QuietDay.h"

#include <QVariantMap>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace brx::list {

namespace {

std::vector<Loop> openOf(const std::vector<Loop>& cards) {
    std::vector<Loop> open;
    for (const Loop& card : cards)
        if (card.status == LoopStatus::open)
            open.push_back(card);
    return open;
}

// The first names of the people the user waits on: the cards owed to the
// user, from the first promise group that holds them.
std::vector<QString> glanceWaitingOn(AppModel& model) {
    std::vector<QString> names;
    for (const PromiseLens::Group& group : promiseGroups(model)) {
        if (group.direction != PromiseLens::Direction::owedToYou)
            continue;
        for (const Loop& card : group.loops)
            names.push_back(firstName(card.counterpart, card.counterpartEmail.value_or(QString())));
        break;
    }
    return names;
}

// The working day has ended and nothing needs the user.
bool dayDoneAndClear(AppModel& model) {
    return dayHasWoundDown(model) && needsYouPointers(model).empty();
}

} // namespace

std::vector<GlanceListAction> glanceListActions(AppModel& model) {
    using Kind = GlanceListAction::Kind;
    std::vector<GlanceListAction> actions;
    const Preferences& prefs = coreState(model).prefs();
    // Going one at a time is offered from two cards up, but not in the classic look or while a
    // plan is due.
    if (!prefs.classicLook && !isPlanDue(model) && needsYouPointers(model).size() >= 2)
        actions.push_back({Kind::goThrough});
    if (dayHasWoundDown(model) && sending::editingLoopIsListed(model))
        actions.push_back({Kind::leaveForTomorrow});
    if (const qint64 n = sending::setAsideCount(model); n >= 2)
        actions.push_back({Kind::dismissAll, n});
    // Once the day is over with nothing left that needs the user, follow-ups are not brought up.
    // This return must stay ahead of them, while the actions added above are still offered.
    if (dayDoneAndClear(model))
        return actions;
    if (const qint64 n = qint64(followUpsNeedingYou(model).size()); n >= 2)
        actions.push_back({Kind::stopWaitingOnAll, n});
    return actions;
}

// The switch has no default, so compilers can warn when a new kind lacks a title; the empty return
// covers a value outside the enum.
QString glanceActionTitle(const GlanceListAction& action) {
    switch (action.kind) {
    case GlanceListAction::Kind::goThrough: return QStringLiteral("Go through them");
    case GlanceListAction::Kind::leaveForTomorrow: return QStringLiteral("Leave for tomorrow");
    case GlanceListAction::Kind::dismissAll: return QStringLiteral("Not for me: all ") + QString::number(action.count);
    case GlanceListAction::Kind::stopWaitingOnAll:
        return QStringLiteral("Stop waiting on all ") + QString::number(action.count);
    }
    return {};
}

QString glanceActionHelp(const GlanceListAction& action) {
    switch (action.kind) {
    case GlanceListAction::Kind::goThrough:
        return QStringLiteral("One card at a time: Return does it, L puts it off to tomorrow, S skips");
    case GlanceListAction::Kind::leaveForTomorrow:
        return QStringLiteral("Everything left (but coding agents) comes back with tomorrow's plan, with Undo");
    case GlanceListAction::Kind::dismissAll:
        return QStringLiteral("Put away everything in the list, waiting on included, with Undo. Agents waiting for "
                              "an answer stay.");
    case GlanceListAction::Kind::stopWaitingOnAll:
        return QStringLiteral("Close every follow-up you're waiting on, with Undo");
    }
    return {};
}

// The called operations get the model but not action.count, so they work on the cards as they are
// now, which may differ from the number the title showed.
void performGlanceListAction(AppModel& model, const GlanceListAction& action) {
    switch (action.kind) {
    case GlanceListAction::Kind::goThrough: day::startDeck(model, false); return;
    case GlanceListAction::Kind::leaveForTomorrow: sending::leaveForTomorrow(model); return;
    case GlanceListAction::Kind::dismissAll: sending::dismissEverything(model); return;
    case GlanceListAction::Kind::stopWaitingOnAll: sending::stopWaitingOnAll(model); return;
    }
}

QString glanceDetailWithAgents(const std::vector<GamePlan::Section>& sections, const QString& glance,
                               const std::vector<GamePlan::GlancePart>& parts, const PromiseLens::Day& day) {
    if (day.brenvix || day.agentsAsking <= 0)
        return glance;
    qsizetype inAgents = 0;
    for (const GamePlan::Section& section : sections)
        if (section.tone == GamePlan::Tone::agents) {
            inAgents = qsizetype(section.loops.size());
            break;
        }
    // Cards already counted as asking are taken off so that they are not told twice: 3 in the
    // agents section with 2 asking leave "1 more agent waiting". At 0 or below, the agents part
    // drops out of the line.
    const qsizetype more = inAgents - day.agentsAsking;
    std::vector<QString> texts;
    for (const GamePlan::GlancePart& part : parts) {
        if (part.tone != GamePlan::Tone::agents)
            texts.push_back(part.text);
        else if (more == 1)
            texts.push_back(QStringLiteral("1 more agent waiting"));
        else if (more > 1)
            texts.push_back(QString::number(more) + QStringLiteral(" more agents waiting"));
    }
    return GamePlan::glanceLine(texts);
}

std::pair<QString, QString> glanceLines(AppModel& model) {
    const std::vector<Loop> needsYou = needsYouInOrder(model);
    const PromiseLens::Day day = glanceDay(model, needsYou);
    const QString headline = PromiseLens::dayHeadline(day);
    const bool demo = coreState(model).prefs().demoMode;
    const bool connected = demo || !connectedSourceNames(model).empty();
    if (!connected && needsYou.empty())
        return {headline, QStringLiteral("Then Brenvix shows what needs you")};
    // While a first inbox is being read, an empty list does not yet mean a quiet day, so the quiet
    // summary is held back and the plan's line is used. This counts only with a Google account
    // present.
    const bool reading =
        !sourcesState(model).googleAccounts().empty() && sourcesState(model).readingFirstInbox();
    if (needsYou.empty() && !reading && !dayHasWoundDown(model))
        return {headline, triage::glanceSummaryLine(triage::nextMeetingAhead(model), glanceWaitingOn(model),
                                                    coreState(model).exactNow, triage::knowsTheCalendar(model))
                              .value_or(QString())};
    const GamePlan plan = day::gamePlan(model);
    return {headline, glanceDetailWithAgents(plan.sections, plan.glance, plan.glanceParts, day)};
}

// Gives 0 with nothing open, otherwise 0.2 plus up to 0.7 by the open share: 3 open and 4 closed
// give 0.2 + 0.7 * 3/7 = 0.5, and 3 open with none closed give 0.9. A negative closedToday counts
// as 0, so the share cannot pass 1.
double glassVesk(bool brenvix, qsizetype open, qsizetype closedToday) {
    if (brenvix || open <= 0)
        return 0;
    return 0.2 + 0.7 * double(open) / double(open + std::max<qsizetype>(0, closedToday));
}

double glassVesk(AppModel& model) {
    if (day::isBrenvixNow(model))
        return 0;
    const std::vector<Loop> open = openOf(needsYouInOrder(model));
    if (open.empty())
        return 0;
    return glassVesk(false, qsizetype(open.size()), qsizetype(closedToday(model).size()));
}

// False while something else is up: a focused card, history or a person beside on the glass sea,
// or an open meeting under the game plan outside the classic look. A focused id alone is not
// enough; its card must also be among the shown loops.
bool seaShowsBeach(AppModel& model) {
    if (const std::optional<QString> focused = coreState(model).focusedLoopID()) {
        const std::vector<const Loop*> shown = shownLoops(model);
        if (std::ranges::any_of(shown, [&](const Loop* loop) { return loop->id == *focused; }))
            return false;
    }
    if (usesGlassSea(model) && (listState(model).historyOpen() || people::personBeside(model))) return false;
    const Preferences& prefs = coreState(model).prefs();
    if (prefs.gamePlan && !prefs.classicLook && meetings::openMeeting(model))
        return false;
    return true;
}

} // namespace brx::list

namespace brx {

GlassGlanceToolsModel::GlassGlanceToolsModel(AppModel& model, std::function<void()> openInWindow, QObject* parent)
    : QObject(parent), model_(model), openInWindow_(std::move(openInWindow)) {
    refresh();
}

GlassGlanceToolsModel::~GlassGlanceToolsModel() = default;

void GlassGlanceToolsModel::refresh() {
    std::vector<list::GlanceListAction> next;
    // What the first function reads is what gets watched. Its conditions and early return make
    // those reads differ from run to run, so each refresh tracks anew. A change asks refreshSoon_
    // instead of calling refresh() directly.
    tracking_ = withTracking([&] { next = list::glanceListActions(model_); }, [this] { refreshSoon_.ask(); });
    if (next == actions_)
        return;
    actions_ = std::move(next);
    emit changed();
}

QVariantList GlassGlanceToolsModel::actionMaps() const {
    QVariantList maps;
    for (const list::GlanceListAction& action : actions_)
        maps.append(QVariantMap{{QStringLiteral("title"), list::glanceActionTitle(action)},
                                {QStringLiteral("help"), list::glanceActionHelp(action)}});
    return maps;
}

void GlassGlanceToolsModel::search() {
    // Closing comes first: done after setPaletteOpen, it could shut the palette just opened.
    // openInWindow_ is tested below because calling an empty std::function throws.
    shell::closeAllOverlays(model_);
    listState(model_).setPaletteOpen(true);
    if (openInWindow_)
        openInWindow_();
}

void GlassGlanceToolsModel::history() {
    shell::closeAllOverlays(model_);
    listState(model_).setHistoryOpen(true);
    if (openInWindow_)
        openInWindow_();
}

void GlassGlanceToolsModel::choose(int index) {
    // The index follows the order of actionMaps(), which is that of actions_. One taken from a
    // longer, earlier list can fall past the end and then does nothing.
    if (index < 0 || index >= int(actions_.size()))
        return;
    list::performGlanceListAction(model_, actions_[std::size_t(index)]);
}

} // namespace brx
