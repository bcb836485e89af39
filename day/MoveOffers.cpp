/*
 * Finds the user's own calendar entry that an invitation clashes with, looks for a free time and
 * moves the entry there. Two coroutines share the one offer in DayState: offerMove puts it up as
 * `finding` and later settles its state, confirmMove takes it from `slot` to `moving` and then
 * removes it or marks it failed. The model can go away and the offer can be replaced while they
 * wait, so they keep copies, test the model again after a co_await and set states by generation. A
 * finished move also updates the model's calendar copies and leaves a toast with Undo.
 */
#include "day/MoveOffers.h"

#include "day/HoldTexts.h"
#include "day/MoveHold.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "google/BusyTimes.h"
#include "google/CalendarClient.h"
#include "google/EventTimes.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FreeSlots.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/BusyBlock.h"
#include "model/records/CardWork.h"
#include "model/records/HeldTime.h"
#include "model/records/MovedHold.h"
#include "model/ProblemTexts.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <set>
#include <vector>

namespace brx {

namespace {

// The generation of the newest offer made in this run.
qint64 lastMoveOfferGeneration = 0;

const QString kMoveReadFailed = QStringLiteral("Couldn't read your calendar. Try again in a moment.");

// Compares generations, not card ids: a second offer for the same card has a higher number, so a
// late result of the first finds no match.
bool isMoveOfferOf(const AppModel& model, qint64 generation) {
    const std::optional<MoveOffer>& offer = dayState(model).moveOffer();
    return offer && offer->generation == generation;
}

// Sets the state of the offer `generation` while it is still shown.
void setMoveOfferState(AppModel& model, qint64 generation, MoveOffer::State state) {
    if (!isMoveOfferOf(model, generation))
        return;
    // Changed as a copy and set back whole; the generation stays the same, so later results of
    // this offer still match.
    MoveOffer offer = *dayState(model).moveOffer();
    offer.state = std::move(state);
    dayState(model).setMoveOffer(std::move(offer));
}

// The pointer leads into the source state's own list and holds only until that list changes;
// confirmMove is done with it before its first co_await.
const GoogleAccount* connectedGoogleAccount(const AppModel& model, const QString& address) {
    for (const GoogleAccount& account : sourcesState(model).googleAccounts())
        if (account.email && *account.email == address)
            return &account;
    return nullptr;
}

} // namespace

// Busy blocks of the connected accounts are searched before any holds, so an id found in both
// comes back with the block's title and time.
std::optional<day::MovableClash> day::movableClash(const AppModel& model, const Loop& card) {
    if (card.source != Loop::Source::calendar || card.kind != Loop::Kind::review || card.status != Loop::Status::open)
        return std::nullopt;
    const TextMap<InviteClash>& clashes = dayState(model).inviteClashes();
    const auto found = clashes.find(card.id);
    if (found == clashes.end() || !found->second.eventID)
        return std::nullopt;
    const QString& eventID = *found->second.eventID;
    std::set<QString> connected;
    for (const GoogleAccount& account : sourcesState(model).googleAccounts())
        if (account.email)
            connected.insert(*account.email);
    const Timestamp now = coreState(model).exactNow;
    for (const auto& [account, blocks] : dayState(model).blocksByAccount) {
        if (!connected.contains(account))
            continue;
        // Only an account's first block with the id counts. If that one has started, the search
        // goes on to the next account, not to a later block.
        const auto block = std::ranges::find(blocks, eventID, &BusyBlock::id);
        // An entry starting exactly now no longer qualifies. The interval is made of start and
        // length: 10:00 to 10:45 becomes 10:00 and 45 minutes.
        if (block != blocks.end() && block->start > now)
            return MovableClash{eventID, account, block->title, {block->start, block->end - block->start}};
    }
    for (const auto& [account, held] : dayState(model).heldByAccount) {
        if (!connected.contains(account))
            continue;
        // Events are passed over inside the search, so one with the same id cannot hide a hold
        // further on.
        const auto hold =
            std::ranges::find_if(held, [&](const HeldTime& h) { return h.id == eventID && !h.isEvent; });
        if (hold != held.end() && hold->start > now)
            return MovableClash{eventID, account, hold->title, {hold->start, hold->end - hold->start}};
    }
    return std::nullopt;
}

QCoro::Task<> day::offerMove(ModelPointer model, QString id) {
    if (!model)
        co_return;
    const Loop* card = findLoop(*model, id);
    if (!card)
        co_return;
    const std::optional<MovableClash> clash = movableClash(*model, *card);
    if (!clash)
        co_return;
    // Copied now because `card` points at a loop of the model, which may change during the
    // co_await below.
    const std::optional<DateInterval> invitedFor = card->invitedFor;
    MoveOffer offer;
    offer.loopID = id;
    offer.eventID = clash->eventID;
    offer.account = clash->account;
    offer.title = clash->title;
    offer.from = clash->time;
    offer.state = MoveOffer::State::finding();
    // Raising the number makes an earlier offerMove that is still waiting end without a trace: its
    // own generation is no longer shown.
    offer.generation = ++lastMoveOfferGeneration;
    const qint64 generation = offer.generation;
    dayState(*model).setMoveOffer(std::move(offer));

    const std::optional<std::vector<DateInterval>> busy = co_await loadBusyTimes(*model);
    if (!model || !isMoveOfferOf(*model, generation))
        co_return;
    // A missing list means the read failed; an empty one is a good answer and means that nothing
    // is taken.
    if (!busy) {
        setMoveOfferState(*model, generation, MoveOffer::State::failed(kMoveReadFailed));
        co_return;
    }
    std::vector<DateInterval> taken = *busy;
    // The entry must not block itself: one at 10:00 to 11:00 could otherwise not shift to 10:30.
    // One equal interval is erased, so a second event at the very same time still counts as taken.
    if (const auto own = std::ranges::find(taken, clash->time); own != taken.end())
        taken.erase(own);
    // Without this the search could put the entry back on the time the invitation asks for.
    if (invitedFor)
        taken.push_back(*invitedFor);
    const Calendar calendar = Calendar::current();
    // The search starts at the later of now plus 300 and the start of the entry's day. Seen on
    // Tuesday, an entry on Thursday is searched for from Thursday's midnight; for one later today
    // that midnight is past, so the first value wins.
    Timestamp from = coreState(*model).exactNow + 300;
    if (const std::optional<Timestamp> clashDay = startOfDayAfter(clash->time.start, 0, calendar))
        from = std::max(from, *clashDay);
    const Preferences& prefs = coreState(*model).prefs();
    // The day's limits go in as minutes after midnight: 8:30 becomes 8 * 60 + 30 = 510.
    const std::optional<DateInterval> slot =
        findFreeSlot(std::move(taken), from, int(prefs.morningHour * 60 + prefs.morningMinute),
                     int(prefs.shutdownHour * 60 + prefs.shutdownMinute), calendar, clash->time.duration);
    // With its own time freed above, the search can return the place where the entry already
    // stands; that is no move, so it counts as `noTime`.
    setMoveOfferState(*model, generation,
                      !slot || *slot == clash->time ? MoveOffer::State::noTime() : MoveOffer::State::slot(*slot));
}

// Setting `moving` before the first co_await also stops a second confirmation, which finds no
// `slot` state and returns.
QCoro::Task<> day::confirmMove(ModelPointer model) {
    if (!model || !dayState(*model).moveOffer()) co_return;
    const MoveOffer offer = *dayState(*model).moveOffer();
    if (offer.state.kind != MoveOffer::State::Kind::slot || !offer.state.interval)
        co_return;
    const DateInterval to = *offer.state.interval;
    const GoogleAccount* account = connectedGoogleAccount(*model, offer.account);
    if (!account)
        co_return;
    setMoveOfferState(*model, offer.generation, MoveOffer::State::moving());
    const std::shared_ptr<CalendarClient> client = calendarClient(*model, *account);

    const auto alone = co_await client->isYoursAlone(offer.eventID);
    if (!model)
        co_return;
    // An error means the check itself failed; a false answer, handled next, means the check worked
    // and the entry is not the user's alone.
    if (!alone) {
        setMoveOfferState(*model, offer.generation, MoveOffer::State::failed(moveFailureText(alone.error(), offer.title)));
        co_return;
    }
    if (!*alone) {
        setMoveOfferState(*model, offer.generation,
                          MoveOffer::State::failed(QStringLiteral("\u201C") + offer.title +
                                                   QStringLiteral("\u201D isn't yours alone, so Brenvix leaves it "
                                                                  "where it is.")));
        co_return;
    }
    // Cancelled or replaced during the check: nothing is written.
    if (!isMoveOfferOf(*model, offer.generation) ||
        dayState(*model).moveOffer()->state.kind != MoveOffer::State::Kind::moving)
        co_return;

    const auto moved = co_await client->moveEvent(offer.eventID, to.start, to.end(), /*notify=*/false);
    if (!model)
        co_return;
    // When the request may have arrived, a plain "couldn't move" could be untrue, so the sentence
    // leaves it open. The model's copies stay as they were in both cases.
    if (!moved) {
        const WriteFailure& failure = moved.error();
        setMoveOfferState(*model, offer.generation,
                          MoveOffer::State::failed(
                              failure.mayHaveArrived
                                  ? QStringLiteral("\u201C") + offer.title +
                                        QStringLiteral("\u201D may already have moved on Google Calendar: ") +
                                        WriteFailure::unconfirmedReason()
                                  : moveFailureText(failure.error, offer.title)));
        co_return;
    }
    // Done even if the offer was cancelled while the request was under way, because the calendar
    // has changed by then.
    noteEventMoved(*model, offer.eventID, offer.account, to);
    // The entry has moved: any offer of this card, a newer one too, is spent.
    if (const std::optional<MoveOffer>& shown = dayState(*model).moveOffer();
        shown && shown->loopID == offer.loopID)
        dayState(*model).setMoveOffer(std::nullopt);
    if (dayState(*model).inviteClashes().contains(offer.loopID))
        dayState(*model).mutateInviteClashes(
            [&](TextMap<InviteClash>& clashes) { clashes.erase(offer.loopID); });
    const Timestamp now = coreState(*model).exactNow;
    Toast toast = Toast::plain(QStringLiteral("Moved \u201C") + offer.title + QStringLiteral("\u201D to ") +
                                   slotLabel(to, now, Calendar::current()),
                               now);
    // Undo needs both ends: `from` is the entry's time when the offer was made, `to` the time just
    // written.
    toast.undoMoves = {MovedHold{offer.eventID, offer.account, offer.from, to}};
    showToast(*model, std::move(toast));
}

// Only a 403 whose body names missing permission asks for a reconnect, since trying again would
// not help there. Another 403 falls through to the general sentence.
QString day::moveFailureText(const RequestError& error, const QString& title) {
    if (const APIError* api = std::get_if<APIError>(&error); api && api->kind == APIError::Kind::http &&
                                                             api->status == 403 &&
                                                             (api->body.contains(u"ACCESS_TOKEN_SCOPE_INSUFFICIENT") ||
                                                              api->body.contains(u"insufficientPermissions")))
        return QStringLiteral("Brenvix can't change your calendar yet: your Google connection only lets it read "
                              "it. Reconnect Google in Settings \u2192 Accounts to allow it.");
    return QStringLiteral("Couldn't move \u201C") + title + QStringLiteral("\u201D: ") + tryAgainByHand(describe(error));
}

QString day::confirmMoveHelp(const std::optional<MoveOffer>& offer, Timestamp now, const Calendar& calendar) {
    if (!offer || offer->state.kind != MoveOffer::State::Kind::slot || !offer->state.interval)
        return QStringLiteral("Move it to the time shown, with Undo");
    return QStringLiteral("Move \u201C") + offer->title + QStringLiteral("\u201D to ") +
           slotLabel(*offer->state.interval, now, calendar) +
           QStringLiteral(", with Undo.\nOnly your calendar changes: no one else is on it.");
}

QString day::cancelMoveHelp() {
    return QStringLiteral("Close this without moving anything");
}

} // namespace brx
