/*
 * Keeps the stored list of loops: finds, adds, changes and replaces them, moves the focus on when
 * one leaves, and brings the pill and the saved file up to date. Loops are found by id and a
 * position is looked up afresh inside a change. A newer copy of a loop either replaces the stored
 * one or waits in deferredIncoming while the user works on it, until takeHeldCopy fetches it.
 * Saves are gathered: the first change arms a short wait, and one snapshot is written when it
 * ends.
 */
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "state/Snapshot.h"

#include <QPointer>
#include <algorithm>

namespace brx {

namespace {

// Changes made while the wait runs add no further waits; the snapshot is taken at its end and so
// includes them.
constexpr double kSaveDelay = 0.5; // seconds

qsizetype indexOfLoop(const std::vector<Loop>& loops, const QString& id) {
    for (qsizetype i = 0; i < qsizetype(loops.size()); ++i)
        if (loops[std::size_t(i)].id == id)
            return i;
    return -1;
}

} // namespace

// The pointer leads into the stored list and must not be kept across a change to it, since adding
// a loop can move them all. It is null for an unknown id.
const Loop* AppModel::findLoop(const QString& id) const {
    const std::vector<Loop>& list = core().loops();
    const qsizetype i = indexOfLoop(list, id);
    return i < 0 ? nullptr : &list[std::size_t(i)];
}

// Hands the held copy over and removes it, so a second call finds nothing. Testing first avoids a
// change to the map when there is nothing to take.
std::optional<Loop> AppModel::takeHeldCopy(const QString& id) {
    if (!core().deferredIncoming().contains(id))
        return std::nullopt;
    std::optional<Loop> held;
    core().mutateDeferredIncoming([&](TextMap<Loop>& map) {
        auto it = map.find(id);
        if (it == map.end())
            return;
        held = std::move(it->second);
        map.erase(it);
    });
    return held;
}

void AppModel::changeLoop(const QString& id, const std::function<void(Loop&)>& change) {
    // Tested before mutateLoops so that an unknown id causes neither a change nor a save.
    if (indexOfLoop(core().loops(), id) < 0)
        return;
    core().mutateLoops([&](std::vector<Loop>& list) {
        // Found again inside the change: nothing ran in between, but the
        // rule is never to carry a position across a call.
        const qsizetype i = indexOfLoop(list, id);
        if (i >= 0)
            change(list[std::size_t(i)]);
    });
    scheduleSave();
}

// Does not schedule a save; the caller has to, as takeIncomingLoop does.
void AppModel::addLoop(Loop loop) {
    if (!loop.addedAt)
        loop.addedAt = core().exactNow;
    // The loop is moved into the list below, so the report needs a copy of its own.
    const Loop reported = loop;
    core().mutateLoops([&](std::vector<Loop>& list) { list.push_back(std::move(loop)); });
    reportCardArrived(reported);
}

void AppModel::takeIncomingLoop(Loop copy) {
    const qsizetype at = indexOfLoop(core().loops(), copy.id);
    if (at < 0) {
        addLoop(std::move(copy));
        scheduleSave();
        return;
    }
    const Loop stored = core().loops()[std::size_t(at)];
    if (isWorkingOn(stored)) {
        // The user is working on it: hold the copy (a later one replaces it).
        const QString id = copy.id;
        core().mutateDeferredIncoming([&](TextMap<Loop>& map) { map.insert_or_assign(id, std::move(copy)); });
        scheduleSave();
        return;
    }
    const Timestamp now = core().exactNow;
    // 1. A newer message counts as added now.
    copy.addedAt = copy.receivedAt > stored.receivedAt ? std::optional<Timestamp>(now) : stored.addedAt;
    // 2. Times the stored loop offered that still lie ahead.
    if (!copy.offeredEarlier) {
        // A done loop without a closing time counts as closed long ago. With one, only a message
        // received after it brings the offered times along: closed at 100, a copy received at 90
        // gets none and one at 110 does.
        const Timestamp closed = stored.closedAt.value_or(Timestamp{-1e300});
        if (stored.status != Loop::Status::done || copy.receivedAt > closed)
            copy.offeredEarlier = stored.timesStillOffered(now);
    }
    // 3. A booked hold still ahead.
    if (!copy.booked && stored.booked && stored.booked->end > now)
        copy.booked = stored.booked;
    // 4. Hold, snooze and set-aside state of an open loop.
    if (stored.status == Loop::Status::open)
        Loop::carrySetAside(copy, stored, now);
    // 5. Agent work under way.
    if (!copy.agentRun && stored.agentRun && stored.status != Loop::Status::done) {
        // The draft and steps belong to the run and are taken over only with it, and only where
        // the copy brings none.
        copy.agentRun = stored.agentRun;
        if (!copy.agentDraft)
            copy.agentDraft = stored.agentDraft;
        if (!copy.steps)
            copy.steps = stored.steps;
    }
    const QString id = copy.id;
    core().mutateLoops([&](std::vector<Loop>& list) {
        const qsizetype i = indexOfLoop(list, id);
        if (i >= 0)
            list[std::size_t(i)] = std::move(copy);
    });
    scheduleSave();
}

// Call this while the loop is still in the shown list, since its neighbours are found from its
// place there. With candidates A, B, C, leaving B focuses C, leaving C focuses B, and leaving a
// lone loop clears the focus.
void AppModel::focusNextAfter(const QString& id) {
    const std::optional<QString> focused = core().focusedLoopID();
    if (!focused)
        return;
    const std::vector<const Loop*> shown = shownLoops();
    if (std::none_of(shown.begin(), shown.end(), [&](const Loop* l) { return l->id == *focused; }))
        return;
    if (*focused != id)
        return;
    const Loop* leaving = findLoop(id);
    // Leaving an ordinary card skips follow-ups; leaving a follow-up may lead to any kind.
    const bool leavingIsFollowUp = leaving && leaving->kind == Loop::Kind::followUp;
    std::vector<const Loop*> candidates;
    for (const Loop* l : shown)
        if (inChosenSource(*l) && (leavingIsFollowUp || l->kind != Loop::Kind::followUp))
            candidates.push_back(l);
    const auto at = std::find_if(candidates.begin(), candidates.end(), [&](const Loop* l) { return l->id == id; });
    if (at == candidates.end())
        return;
    if (candidates.size() == 1)
        core().setFocusedLoopID(std::nullopt);
    else
        core().setFocusedLoopID(QString((at + 1 != candidates.end() ? *(at + 1) : *(at - 1))->id));
}

void AppModel::refreshPill() {
    if (core().pillRefreshHeld)
        return;
    showPillFor(needsYouPointers());
}

void AppModel::showPillFor(const std::vector<const Loop*>& list) {
    const Pill fresh = computePill(list);
    // Set only when it differs, so watchers of the pill are not woken for nothing. The widget
    // snapshot is published either way.
    if (!(fresh == core().pill()))
        core().setPill(fresh);
    publishWidgetSnapshot(list);
}

void AppModel::setPillRefreshHeld(bool held) {
    core().pillRefreshHeld = held;
    if (!held)
        refreshPill();
}

void AppModel::scheduleSave() {
    refreshContextSoon();
    // Nothing is saved over files still waiting to be read.
    if (core().savingStopped || core().saveScheduled || !isOpen(core().dataAccess()))
        return;
    core().saveScheduled = true;
    // The wait holds the model weakly: a model gone by then saves nothing.
    ModelPointer self(this);
    env_.clock->callAfter(kSaveDelay, this, [self] {
        if (self)
            self->saveIfScheduled();
    });
}

void AppModel::saveIfScheduled() {
    if (!core().saveScheduled || core().savingStopped || !isOpen(core().dataAccess()))
        return;
    // Cleared before saving, so that a wait still running finds nothing to do and a later change
    // arms a new one.
    core().saveScheduled = false;
    core().stateFile.save(makeSnapshot());
}

} // namespace brx
