/*
 * Runs the user through a queue of card ids fixed when the deck starts. The stored deck holds the
 * queue and the skipped ids; what is still to go is found by matching them against the open list
 * on each read, so a card that is closed elsewhere drops out without the queue being edited.
 * Functions that start or move the deck change the state first and set the focus last, because the
 * focus is worked out from that state.
 */
#include "day/Deck.h"

#include "data/Focus.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Deck.h"
#include "model/records/ListPointers.h"
#include "model/records/LocalTime.h"
#include "sending/PutOff.h"
#include "state/Preferences.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace {

// A card has been waiting long enough for the week review's deck after this.
constexpr double kDeckOldSeconds = 7 * 24 * 3600;

// The open list: the needs-you cards, then the follow-ups that need the
// user, keeping the open ones; pointers into `loops`, copying no card.
std::vector<const Loop*> deckOpenList(AppModel& model) {
    std::vector<const Loop*> out;
    for (const std::vector<const Loop*>& part : {needsYouPointers(model), list::followUpPointers(model)})
        for (const Loop* loop : part)
            if (loop->status == Loop::Status::open)
                out.push_back(loop);
    return out;
}

// The deck's cards still to go, in queue order, each handed to `take`
// until it answers false. The open list is read in place: only what `take`
// keeps is copied.
template <typename Take> void walkDeckCards(AppModel& model, Take take) {
    const std::optional<Deck>& deck = listState(model).deck();
    if (!deck)
        return;
    QHash<QString, const Loop*> byId;
    // The first card seen under an id is kept, so one that is on both lists stays at its needs-you
    // place.
    for (const Loop* loop : deckOpenList(model))
        if (!byId.contains(loop->id))
            byId.insert(loop->id, loop);
    for (const QString& id : deck->queue) {
        if (deck->skipped.contains(id))
            continue;
        // A queued id with no open card is passed over, not treated as the end of the run.
        if (const auto found = byId.constFind(id); found != byId.constEnd())
            if (!take(**found))
                return;
    }
}

// Whether the open card `loop` has waited long enough for the week review's
// deck.
bool isOldDeckCard(const Loop& loop, Timestamp now) {
    return !loop.isFromCodingAgent() && now - loop.receivedAt > kDeckOldSeconds;
}

// Focuses the deck's current card, or nothing when no card is left.
void deckFocusFirst(AppModel& model) {
    coreState(model).setFocusedLoopID(day::deckFirstId(model));
}

// Replaces any running deck with one that has nothing skipped. The deck must be stored before the
// focus is set, since deckFirstId reads it back from the list state.
void deckBegin(AppModel& model, TextList queue) {
    coreState(model).setEditingLoopID(std::nullopt);
    listState(model).setDeck(Deck{std::move(queue), {}, coreState(model).exactNow});
    deckFocusFirst(model);
}

} // namespace

std::vector<Loop> day::oldDeckCards(AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    std::vector<Loop> out;
    for (const Loop* loop : deckOpenList(model))
        if (isOldDeckCard(*loop, now))
            out.push_back(*loop);
    return out;
}

qsizetype day::oldDeckCount(AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    return qsizetype(std::ranges::count_if(deckOpenList(model), [now](const Loop* loop) { return isOldDeckCard(*loop, now); }));
}

void day::startDeck(AppModel& model, bool oldOnly) {
    TextList queue;
    if (oldOnly)
        for (const Loop& loop : oldDeckCards(model))
            queue.push_back(loop.id);
    else
        for (const Loop* loop : deckOpenList(model))
            queue.push_back(loop->id);
    // Leaving before deckBegin is what keeps a running deck, the focus and the editing as they
    // were.
    if (queue.empty())
        return;
    deckBegin(model, std::move(queue));
}

void day::startDeckOver(AppModel& model, const std::vector<QString>& ids) {
    if (ids.empty())
        return;
    // One card makes no deck, and the plan is not marked as started; a deck already running is
    // left in place.
    if (ids.size() == 1) {
        list::focusLoop(model, ids.front());
        return;
    }
    markPlanStarted(model);
    deckBegin(model, TextList(ids.begin(), ids.end()));
}

// The focus is not touched, so the card last focused stays so.
void day::endDeck(AppModel& model) {
    listState(model).setDeck(std::nullopt);
    coreState(model).setEditingLoopID(std::nullopt);
}

std::optional<QString> day::deckFirstId(AppModel& model) {
    std::optional<QString> first;
    // Answering false stops the walk at the first card still to go.
    walkDeckCards(model, [&](const Loop& loop) {
        first = loop.id;
        return false;
    });
    return first;
}

std::vector<Loop> day::deckCards(AppModel& model) {
    std::vector<Loop> out;
    walkDeckCards(model, [&](const Loop& loop) {
        out.push_back(loop);
        return true;
    });
    return out;
}

std::vector<Loop> day::deckUpNext(AppModel& model) {
    std::vector<Loop> cards = deckCards(model);
    // The check is needed because erasing the first element of an empty vector is undefined.
    if (!cards.empty())
        cards.erase(cards.begin());
    return cards;
}

qsizetype day::deckDoneCount(AppModel& model) {
    const std::optional<Deck> deck = listState(model).deck();
    if (!deck)
        return 0;
    // With 5 cards queued, 1 skipped and 2 still to go, 2 are dealt with. A card being sent is no
    // longer open, so it counts as dealt with while deckSending also lists it.
    return qsizetype(deck->queue.size()) - qsizetype(deck->skipped.size()) - qsizetype(deckCards(model).size());
}

std::vector<Loop> day::deckSending(const AppModel& model) {
    const std::optional<Deck>& deck = listState(model).deck();
    if (!deck)
        return {};
    // The queue serves only as a lookup set; walking the model's loops is what gives the result
    // their order.
    const QSet<QString> queued(deck->queue.begin(), deck->queue.end());
    std::vector<Loop> out;
    for (const Loop& loop : coreState(model).loops())
        if (loop.status == Loop::Status::sending && queued.contains(loop.id))
            out.push_back(loop);
    return out;
}

void day::skipDeckCard(AppModel& model) {
    const std::optional<QString> first = deckFirstId(model);
    if (!first)
        return;
    coreState(model).setEditingLoopID(std::nullopt);
    // A first id exists only when a deck does, so the optional can be read without a check. The
    // deck is changed as a copy and stored whole through setDeck.
    Deck deck = *listState(model).deck();
    deck.skipped.insert(*first);
    listState(model).setDeck(std::move(deck));
    deckFocusFirst(model);
}

Timestamp day::deckTomorrowMoment(const AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    const QTimeZone zone = Calendar::current().timeZone;
    const QDate today = localDate(now, zone);
    if (!today.isValid())
        return now;
    const QDate tomorrow = today.addDays(1);
    const Preferences& prefs = coreState(model).prefs();
    // An hour or minute outside the clock's range skips the settings' time and falls through to
    // now's clock time on the next day.
    const bool inRange = prefs.morningHour >= 0 && prefs.morningHour < 24 && prefs.morningMinute >= 0 &&
                         prefs.morningMinute < 60;
    if (inRange)
        if (const std::optional<Timestamp> at =
                localMoment(tomorrow, QTime(int(prefs.morningHour), int(prefs.morningMinute)), zone))
            return *at;
    const QTime nowTime = QDateTime::fromMSecsSinceEpoch(qint64(now.unixSeconds() * 1000), zone).time();
    return localMoment(tomorrow, nowTime, zone).value_or(now);
}

void day::deckCardTomorrow(AppModel& model) {
    const std::optional<QString> first = deckFirstId(model);
    if (!first)
        return;
    // The focus is looked up after the snooze, so it follows the open list as snoozeLoop leaves
    // it.
    sending::snoozeLoop(model, *first, deckTomorrowMoment(model));
    deckFocusFirst(model);
}

} // namespace brx
