// The card step of a pull: one pulled card, new here or meeting the card of
// the same id, decided by the shared list's merge when the computers share
// one list and by this computer's own rules otherwise.

#include "service/GraphPullApply.h"

#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "service/AccountKey.h"
#include "service/GraphCards.h"
#include "service/GraphFactBodies.h"
#include "service/GraphKeys.h"
#include "service/GraphMerge.h"
#include "service/GraphPulled.h"
#include "service/GraphWiring.h"
#include <optional>
#include <vector>

namespace brx {

namespace {

// A card restored by a pull from the beginning must have come in at most
// this long ago (seconds), unless the list is shared.
constexpr double kRestoredFor = 172800;

// Takes one fact and is used once. run() fills the members in order (the cleaned card, its
// account, its message key, its position) and the helpers below rely on that. Decisions end in one
// of three ways: the local card stays, a result is written and its key queued for marking, or the
// recorded digest is removed so that the local version goes out.
class CardStep {
  public:
    CardStep(AppModel& model, service::PulledFactsPass& pass, const GraphFact& fact)
        : model_(model), pass_(pass), fact_(fact), key_(service::factKey(fact)) {}

    void run() {
        // A key met again reads its digest as the earlier fact left it.
        if (pass_.unmarked.contains(key_))
            service::markPulledCards(model_, pass_, &key_);
        std::optional<Loop> decoded = service::decodeFactBody<Loop>(fact_);
        if (!decoded)
            return;
        pulled_ = service::cleanedFromGraph(*decoded);
        const Loop& p = pulled_;
        account_ = service::accountKey(p).transform(lowercased);
        if (!inScope())
            return;
        // A follow-up has its own key for the same message: for message id "m1" it is "sent:m1",
        // for other kinds "m1". Handling one therefore does not mark the other as handled.
        if (p.gmail)
            messageKey_ = (p.kind == LoopKind::followUp ? QStringLiteral("sent:") : QString()) + p.gmail->messageId;
        const std::optional<std::size_t> place = service::cardPlace(pass_, coreState(model_).loops(), p.id);
        if (!place) {
            newCard();
            return;
        }
        position_ = *place;
        // Runs before either set of rules, so its effect stays even when those rules return early
        // and leave the card alone.
        if (service::applyCardWork(model_, p, position_, key_, fact_.device))
            pass_.changed = true;
        if (pass_.shared)
            sharedRules();
        else
            ownRules();
    }

  private:
    // Reads the list anew on each call, so it shows changes made a moment ago. Code that needs the
    // card as it was must copy it first.
    const Loop& local() const { return coreState(model_).loops()[position_]; }
    Timestamp now() const { return coreState(model_).exactNow; }

    bool inScope() const {
        if (pass_.shared)
            return true;
        if (account_)
            return pass_.accountKeys.contains(*account_);
        return coreState(model_).prefs().todoMode && pulled_.source == LoopSource::added &&
               pulled_.id.startsWith(QStringLiteral("quick:"));
    }

    // The pulled card's mail belongs to a Google account connected here.
    bool readsItsMail() const { return messageKey_ && account_ && pass_.googleAddresses.contains(*account_); }
    void noteMailHandled() {
        if (readsItsMail()) sourcesState(model_).processedIDs.insert(*messageKey_);
    }

    // The queued mark has to go too. Otherwise markPulledCards would record the digest again at
    // the end and the local version would not be sent.
    void removeDigest() {
        pass_.unmarked.erase(key_);
        syncState(model_).graph.pushed.erase(key_);
    }
    // The card counts as what the service holds: the digest of the card as
    // this computer pushes it is recorded once the pass's cards are taken.
    void markCardInStep(const Loop& card) { pass_.unmarked.insert_or_assign(key_, card.id); }
    // Lets go of the card's calendar hold; whether one was let go.
    bool takeOffHold(const Loop& card) {
        const auto& takeOff = service::graphWiring().takeOffHold;
        return card.hold && takeOff && takeOff(model_, card);
    }
    // Writes over the card at position_, which must still be its place. The digest is only queued
    // here, since later facts of the pass may change what the card reads of others.
    void putAtPosition(const Loop& card) {
        coreState(model_).mutateLoops([&](std::vector<Loop>& loops) { loops[position_] = card; });
        refreshPill(model_);
        markCardInStep(card);
        pass_.changed = true;
    }
    // The same meeting promise id with another title is taken as a different promise, and both
    // sets of rules then leave the local card untouched.
    bool differentMeetingPromise() const {
        return service::isMeetingPromiseID(pulled_.id) && pulled_.title != local().title;
    }

    void sharedRules() {
        if (!pass_.local.contains(key_))
            return;
        if (service::cardBusyHere(local(), coreState(model_).editingLoopID())) return;
        if (differentMeetingPromise())
            return;
        const bool unpushed = service::hasUnpushedChange(model_, key_, pass_.local);
        CardMerge merge = service::mergePulledCard(model_, pulled_, local(), unpushed);
        if (const CardMerge::Keep* keep = merge.kept()) {
            if (keep->resend)
                removeDigest();
            return;
        }
        // The local card stays as it is and the pulled one is parked under its id, replacing a
        // copy parked earlier. takeParkedCopy looks at it when a later fact for the card is taken.
        if (CardMerge::Hold* hold = std::get_if<CardMerge::Hold>(&merge.outcome)) {
            const QString id = hold->card.id;
            coreState(model_).mutateDeferredIncoming(
                [&](TextMap<Loop>& parked) { parked.insert_or_assign(id, std::move(hold->card)); });
            pass_.changed = true;
            return;
        }
        CardMerge::Take& take = std::get<CardMerge::Take>(merge.outcome);
        // Copied before the hold is let go, so that the steps below can tell what the card had
        // from what it has now.
        const Loop current = local();
        if (take.card.status == LoopStatus::done && current.status != LoopStatus::done) {
            if (takeOffHold(current))
                coreState(model_).mutateLoops(
                    [&](std::vector<Loop>& loops) { loops[position_].hold.reset(); });
            removeDeliveredNotifications(model_, current.id);
            noteMailHandled();
        }
        Loop result = std::move(take.card);
        // The merge was made before the hold was let go, so its result can still carry it. Without
        // this the write below would bring the released hold back.
        if (current.hold && !local().hold)
            result.hold.reset();
        if (!(result == local()))
            putAtPosition(result);
        takeParkedCopy(result);
        // Comes after the write, because putAtPosition queues the key for marking and this must
        // undo it.
        if (take.resend)
            removeDigest();
    }

    // A copy parked while the card was edited: taken in now when it is newer
    // and the card closed, left parked when newer and the card is open,
    // dropped when it is not newer.
    void takeParkedCopy(const Loop& result) {
        const TextMap<Loop>& parked = coreState(model_).deferredIncoming();
        const auto it = parked.find(result.id);
        if (it == parked.end())
            return;
        pass_.changed = true;
        const bool newer = it->second.receivedAt > result.receivedAt;
        if (newer && result.status != LoopStatus::done)
            return;
        std::optional<Loop> copy = takeHeldCopy(model_, result.id);
        if (newer && copy) {
            takeIncomingLoop(model_, std::move(*copy));
            // Taking the copy in may change the list, so the places are worked out again.
            // position_ is not, so local() must not be relied on after this.
            pass_.positions = service::cardPlaces(coreState(model_).loops(), &pass_.placed);
        }
    }

    // Leaves the card alone while it is being worked on, has an unpushed change or has a parked
    // copy. After that the two statuses choose the case; two different statuses of which neither
    // is done change nothing.
    void ownRules() {
        const Loop& l = local();
        if (!pass_.local.contains(key_) || isWorkingOn(model_, l) ||
            service::hasUnpushedChange(model_, key_, pass_.local) ||
            coreState(model_).deferredIncoming().contains(l.id))
            return;
        if (differentMeetingPromise())
            return;
        const bool pulledDone = pulled_.status == LoopStatus::done;
        const bool localDone = l.status == LoopStatus::done;
        if (pulledDone && localDone) {
            sameStatusMerge();
        } else if (pulledDone) {
            // A message that came in here after the other computer closed the card keeps it open:
            // closed there at 100, received here at 120, the local card stays and is sent again.
            if (l.receivedAt > pulled_.closedAt.value_or(pulled_.receivedAt)) {
                removeDigest();
                return;
            }
            closeSteps();
        } else if (localDone) {
            if (!l.closedAt)
                return;
            // A closing here yields only to something later. Closed here at 200, a pulled card
            // received at 150 loses and the closing is sent again; with a reopening at 250 it wins
            // and the cards are combined.
            const bool later = pulled_.receivedAt > *l.closedAt || (pulled_.reopenedAt && *pulled_.reopenedAt > *l.closedAt);
            if (!later) {
                removeDigest();
                return;
            }
            commit(service::combineCards(pulled_, l, false), false);
        } else if (pulled_.status == l.status) {
            sameStatusMerge();
        }
    }

    // Keeps the local card's content and takes only the closing time and resolution from the
    // pulled one. Snooze and set-aside are cleared, as they have no meaning on a closed card.
    void closeSteps() {
        Loop r = local();
        if (takeOffHold(r))
            r.hold.reset();
        removeDeliveredNotifications(model_, r.id);
        r.status = LoopStatus::done;
        r.closedAt = pulled_.closedAt;
        r.resolution = pulled_.resolution;
        r.snoozedUntil.reset();
        r.setAsideForThem.reset();
        noteMailHandled();
        commit(std::move(r), false);
    }

    // The local card is the base and the pulled one can only add to it: a later snooze, the
    // wait-anyway mark, or a recap email sent. Nothing set here is cleared because the other side
    // lacks it.
    void sameStatusMerge() {
        const Loop current = local();
        Loop r = current;
        const Loop& p = pulled_;
        // The later future snooze wins. With now at 100, local 150 and pulled 200 the result is
        // 200; a pulled snooze of 90 has run out and is ignored.
        if (p.snoozedUntil && *p.snoozedUntil > now() && *p.snoozedUntil > r.snoozedUntil.value_or(kDistantPast)) {
            r.snoozedUntil = p.snoozedUntil;
            r.setAsideForThem = p.setAsideForThem;
        }
        if (p.waitAnyway.value_or(false))
            r.waitAnyway = true;
        if (p.recap && p.recap->emailSent.value_or(false) && r.recap && !r.recap->emailSent.value_or(false)) {
            r.recap->emailSent = true;
            if (const auto& title = service::graphWiring().recapTitle)
                r.title = title(*r.recap);
        }
        // Judged on the card before the merge: when it holds a later snooze, a hold or a
        // wait-anyway mark that the pulled card lacks, the service is behind. The digest is then
        // removed so that the merged card goes out.
        bool pushBack = false;
        if (current.snoozedUntil && service::laterLocalSnooze(*current.snoozedUntil, p, now()))
            pushBack = true;
        else if (current.hold && !p.hold)
            pushBack = true;
        else
            pushBack = !p.waitAnyway.value_or(false) && current.waitAnyway.value_or(false);
        commit(std::move(r), pushBack);
    }

    // The write comes first because it queues the key, and a push back has to cancel that. An
    // unchanged card without push back keeps the digest it had.
    void commit(Loop r, bool pushBack) {
        if (!(r == local()))
            putAtPosition(r);
        if (pushBack)
            removeDigest();
    }

    void newCard() {
        const Loop& p = pulled_;
        if (p.status == LoopStatus::done)
            noteMailHandled();
        const Timestamp at = now();
        bool restore = false;
        if (pass_.shared) {
            // An ending here closed the card after its message came in.
            const auto closing = pass_.lastClosings.find(p.id);
            // On a shared list an open card stays away if an ending here closed it at or after its
            // arrival: received at 100, closed at 100 or 130, not restored; closed at 90,
            // restored.
            const bool closedHere = closing != pass_.lastClosings.end() && closing->second >= p.receivedAt;
            restore = service::keepsPulledCard(p, at, true) && !(p.status == LoopStatus::open && closedHere);
        } else {
            // On an unshared list, mail already handled here does not bring its card back, and a
            // pull from the beginning also refuses cards that came in more than two days ago.
            restore = service::keepsPulledCard(p, at, false) &&
                      !(messageKey_ && sourcesState(model_).processedIDs.contains(*messageKey_)) &&
                      !(pass_.whole && at - p.receivedAt > kRestoredFor);
        }
        if (!restore)
            return;
        noteMailHandled();
        service::notePulledMeetingPromise(model_, p);
        coreState(model_).mutateLoops([&](std::vector<Loop>& loops) { loops.push_back(p); });
        refreshPill(model_);
        // The card was appended, so its place is the last index. Recording it lets a later fact
        // with this id find the card instead of adding it twice.
        pass_.positions[p.id] = qint64(coreState(model_).loops().size()) - 1;
        markCardInStep(p);
        pass_.changed = true;
    }

    AppModel& model_;
    service::PulledFactsPass& pass_;
    const GraphFact& fact_;
    const QString key_;
    Loop pulled_;
    std::optional<QString> account_;
    std::optional<QString> messageKey_;
    std::size_t position_ = 0;
};

} // namespace

// With now at 100, a local snooze until 200 outlasts a pulled one until 150 or none at all. One
// until 90 has passed and does not count, nor does an equal date.
bool service::laterLocalSnooze(Timestamp date, const Loop& pulled, Timestamp now) {
    return date > now && date > pulled.snoozedUntil.value_or(kDistantPast);
}

void service::takePulledCard(AppModel& model, PulledFactsPass& pass, const GraphFact& fact) {
    CardStep(model, pass, fact).run();
}

// The digest is made from the card as it stands now, not from the pulled body, so local additions
// are included. The id is compared again at the place found, and a card that is gone or has no
// body loses its entry.
void service::markPulledCards(AppModel& model, PulledFactsPass& pass, const QString* onlyKey) {
    if (pass.unmarked.empty())
        return;
    const auto mark = [&](const QString& key, const QString& id) {
        const std::vector<Loop>& cards = coreState(model).loops();
        const std::optional<std::size_t> place = cardPlace(pass, cards, id);
        std::optional<GraphBodies::Body> body =
            place && cards[*place].id == id
                ? factBody(sharedCard(model, cards[*place], coreState(model).exactNow))
                : std::nullopt;
        recordPushedDigest(model, key, body ? std::optional<QString>(std::move(body->digest)) : std::nullopt);
    };
    if (onlyKey) {
        if (const auto it = pass.unmarked.find(*onlyKey); it != pass.unmarked.end()) {
            mark(it->first, it->second);
            // Erased only after marking, since mark reads the key and the id from this entry.
            pass.unmarked.erase(it);
        }
        return;
    }
    for (const auto& [key, id] : pass.unmarked)
        mark(key, id);
    pass.unmarked.clear();
}

} // namespace brx
