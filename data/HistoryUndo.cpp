/*
 * Lets a user take back what the activity history records: a card that was finished, snoozed or
 * dismissed returns to the list, and that return can itself be undone. The history entry holds a
 * copy of the card, but the card's present state in the model decides whether and how it comes
 * back. A snoozed card is woken in place, a closed one is reopened in place, and one no longer
 * listed is appended from the entry's copy. For the last two, what was learned from the closing is
 * removed and handed to the toast, from which the undo can restore it.
 */
#include "data/HistoryUndo.h"

#include "data/ActivityLog.h"
#include "data/TrackUsage.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/UuidText.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/Interactions.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/Toast.h"
#include "model/records/Interaction.h"
#include "model/records/Moment.h"
#include "model/records/UsageEvent.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

// Works on a copy of the log and then replaces the log whole. Ids that match no entry are ignored.
void data::forgetActivity(AppModel& model, const TextList& ids) {
    // With nothing to forget, the log isn't rewritten.
    if (ids.empty())
        return;
    std::vector<Activity> entries = listState(model).activity();
    const auto logged = [&](const Activity& a) { return std::find(ids.begin(), ids.end(), a.id) != ids.end(); };
    std::erase_if(entries, logged);
    data::replaceActivity(model, std::move(entries));
}

// Reverses bringBack for a closed or missing card. An empty back.closed means the card was
// appended, so it is removed; otherwise the stored copy overwrites the listed card, dropping
// changes made since. If that card has left the list meanwhile, the list stays as it is, but the
// interactions are still restored.
void data::undoBringBack(AppModel& model, const BroughtBack& back) {
    const Timestamp now = coreState(model).exactNow;
    const auto listed = [&] {
        const std::vector<Loop>& loops = coreState(model).loops();
        return std::any_of(loops.begin(), loops.end(), [&](const Loop& l) { return l.id == back.id; });
    };
    // A closed copy goes back only in place of the card it was; a card that
    // was appended leaves with every copy of its id.
    if (!back.closed || listed()) {
        coreState(model).mutateLoops([&](std::vector<Loop>& list) {
            if (!back.closed) {
                std::erase_if(list, [&](const Loop& l) { return l.id == back.id; });
                return;
            }
            // The result is dereferenced unchecked, which relies on listed() having just found
            // this id.
            const auto it = std::find_if(list.begin(), list.end(), [&](const Loop& l) { return l.id == back.id; });
            *it = *back.closed;
            // The closing is dated at the undo, not at the time stored in the copy.
            it->closedAt = now;
        });
    }
    // The focus is cleared only if it is still on this card; a focus the user has since moved
    // elsewhere is kept.
    if (coreState(model).focusedLoopID() == back.id) coreState(model).setFocusedLoopID(std::nullopt);
    scheduleSave(model);
    // Entries equal to one already present are skipped, so running the undo twice doesn't record
    // the same interaction twice.
    if (!back.taught.empty()) {
        std::vector<Interaction> entries = listState(model).interactions();
        for (const Interaction& taught : back.taught)
            if (std::find(entries.begin(), entries.end(), taught) == entries.end())
                entries.push_back(taught);
        list::replaceInteractions(model, std::move(entries));
    }
}

namespace {

// The pointer leads into the model's own vector, so a change to the loops can leave it dangling.
// Callers copy what they need before changing anything. If an id occurs twice, the first one
// counts.
const Loop* firstWithId(const AppModel& model, const QString& id) {
    const std::vector<Loop>& loops = coreState(model).loops();
    const auto it = std::find_if(loops.begin(), loops.end(), [&](const Loop& l) { return l.id == id; });
    return it == loops.end() ? nullptr : &*it;
}

// The kinds of activity after which a card is gone from the list, and so the ones that can be
// brought back.
bool takesOffTheList(Activity::Kind kind) {
    using K = Activity::Kind;
    return kind == K::markedDone || kind == K::stoppedWaiting || kind == K::snoozed || kind == K::dismissed ||
           kind == K::closedOnItsOwn;
}

// The comparison is strict: a snooze that ends exactly now is already over.
bool snoozedPast(const Loop& l, Timestamp now) { return l.snoozedUntil && *l.snoozedUntil > now; }

Toast backInYourList(const AppModel& model) {
    Toast toast;
    toast.id = newUuidText();
    toast.text = QStringLiteral("Back in your list");
    toast.at = coreState(model).exactNow;
    return toast;
}

} // namespace

// Judged by the card as it is now. For a card snoozed until 15:00, this is true at 14:00 and false
// at 15:00, when the card is back by itself.
bool data::canBringBack(const AppModel& model, const Activity& entry) {
    if (!entry.card || !takesOffTheList(entry.kind))
        return false;
    const Loop* listed = firstWithId(model, entry.card->id);
    return !listed || listed->status == Loop::Status::done || snoozedPast(*listed, coreState(model).exactNow);
}

// Not the exact opposite of canBringBack: the entry's kind isn't looked at, and any listed copy of
// the id will do, not just the first. For a finished card whose entry is of a kind that doesn't
// take cards off the list, both are false.
bool data::isOnList(const AppModel& model, const Activity& entry) {
    if (!entry.card)
        return false;
    const Timestamp now = coreState(model).exactNow;
    return std::ranges::any_of(coreState(model).loops(), [&](const Loop& l) {
        return l.id == entry.card->id && l.status != Loop::Status::done && !snoozedPast(l, now);
    });
}

// Clears every trace of the closing and of a snooze, so the card counts as open and shown again.
void data::reopenBroughtBack(Loop& loop, Timestamp now) {
    // This must come before resolution is reset below. The texts are compared exactly, so they
    // have to match the stored wording to the letter; for any other resolution waitAnyway keeps
    // its value.
    if (loop.resolution == QStringLiteral("Sent by an automation") ||
        loop.resolution == QStringLiteral("Let go after three quiet weeks"))
        loop.waitAnyway = true;
    loop.status = Loop::Status::open;
    loop.resolution.reset();
    loop.closedAt.reset();
    loop.closedByJudgment.reset();
    loop.snoozedUntil.reset();
    loop.setAsideForThem.reset();
    if (loop.promise)
        loop.promise->writingSince.reset();
    loop.broughtBackAt = now;
    loop.reopenedAt = now;
}

void data::bringBack(AppModel& model, const Activity& entry) {
    // Tested again here because the card may have changed since the entry was last shown as one
    // that can be brought back.
    if (!entry.card || !canBringBack(model, entry))
        return;
    const Timestamp now = coreState(model).exactNow;
    // Recorded before the paths part, so waking a snoozed card and reopening a closed one both
    // count.
    data::trackUsage(model, QStringLiteral("undone"),
                     {{QStringLiteral("what"), enumText(entry.kind)},
                      {QStringLiteral("via"), QStringLiteral("rewind")},
                      {QStringLiteral("after"), UsageEvent::undoneAfter(now - entry.at)}});
    const QString id = entry.card->id;
    const Loop* listed = firstWithId(model, id);
    if (listed && listed->status != Loop::Status::done) {
        // Snoozed past now: back in place, the undo snoozes it again.
        Toast toast = backInYourList(model);
        // The copy is taken before unsnoozeLoop, while it still holds the snooze the undo has to
        // restore.
        toast.undo = *listed;
        list::unsnoozeLoop(model, id);
        coreState(model).setFocusedLoopID(id);
        showToast(model, std::move(toast));
        return;
    }
    // Stays empty when the card is no longer listed, which tells undoBringBack to remove the card
    // instead of restoring an earlier state.
    std::optional<Loop> closed;
    Timestamp since = entry.at;
    if (listed) {
        closed = *listed;
        // The earlier of the two times counts, since the card may have closed before the entry was
        // logged. With closedAt 940 and entry.at 1000, since becomes 940 and the cutoff below 880:
        // an interaction closed at 880 is taken, one at 879 stays.
        if (listed->closedAt && *listed->closedAt < since)
            since = *listed->closedAt;
        changeLoop(model, id, [&](Loop& l) { reopenBroughtBack(l, now); });
    } else {
        // The entry's copy is reopened before it is added, so the list never holds it in its
        // closed state.
        Loop back = *entry.card;
        reopenBroughtBack(back, now);
        coreState(model).mutateLoops([&](std::vector<Loop>& loops) { loops.push_back(std::move(back)); });
    }
    // What the closing taught goes, kept for the undo.
    const Timestamp cutoff = since - 60;
    BroughtBack undo{id, closed, {}};
    // Collected before forgetInteractions runs with the same id and cutoff, as the undo needs the
    // full records.
    for (const Interaction& i : listState(model).interactions())
        if (i.loopID == id && i.closedAt >= cutoff)
            undo.taught.push_back(i);
    list::forgetInteractions(model, {id}, cutoff);
    coreState(model).setFocusedLoopID(id);
    scheduleSave(model);
    Toast toast = backInYourList(model);
    toast.undoBroughtBack = std::move(undo);
    showToast(model, std::move(toast));
}

// A Gmail reference is enough by itself; a Slack one also needs a user token in the model.
bool data::canOpenOriginal(const AppModel& model, const Activity& entry) {
    return entry.gmail || (entry.slack && list::slackUserToken(model));
}

// A removed flag that was never set counts as not removed, so such a rule can still be taken away.
bool data::canRemoveRule(const Activity& entry) {
    return entry.allowedRule && !entry.allowedRule->removed.value_or(false);
}

} // namespace brx
