// The arrival dispatcher and the heads-up decision.

#include "capture/HeadsUp.h"

#include "capture/WhereYouAre.h"
#include "capture/WhereYouAreLines.h"
#include "data/TrackUsage.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/SystemZone.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/records/Meeting.h"
#include "model/records/TrackedUsage.h"
#include "state/Preferences.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace brx::windows {

// The start counts and the end does not: a meeting from 10:00 to 10:30 is under way at 10:00 sharp
// and over at 10:30 sharp. Tentative meetings and those without attendees are passed over.
bool meetingUnderWay(const AppModel& model) {
    const Timestamp now = coreState(model).exactNow;
    const std::vector<Meeting>& meetings = coreState(model).meetings();
    return std::any_of(meetings.begin(), meetings.end(), [&](const Meeting& m) {
        return !m.attendees.empty() && !m.isTentative && m.start <= now && m.end > now;
    });
}

void arrive(AppModel& model, const PlaceInFront& place, const std::optional<Loop>& item, bool drawnIn) {
    HeadsUpMemory& memory = HeadsUpMemory::of(model);
    WhereYouArePanel& panel = WhereYouArePanel::shared();
    // An open record means a visit is still going on. Arriving at the same source continues it;
    // any other place closes it first, because `headsUp` would overwrite the record and the visit
    // would never be counted as ignored or engaged.
    if (memory.record) {
        if (place.sourceOf() == memory.record->source) {
            headsUp(model, place.source, item, drawnIn);
            return;
        }
        if (const std::optional<LoopSource> backedOff = memory.close()) {
            data::trackUsage(model, QStringLiteral("heads_up_backed_off"),
                             {{QStringLiteral("source"), enumText(*backedOff)}});
        }
    }
    // A panel in use is left as it is in all three cases; for a source, `headsUp` makes that check
    // itself.
    switch (place.kind) {
    case PlaceInFront::Kind::meeting:
        if (!whereYouArePanelInUse()) {
            meetingArrival(model);
        }
        return;
    case PlaceInFront::Kind::nowhere:
        if (!whereYouArePanelInUse()) {
            panel.hide();
        }
        return;
    case PlaceInFront::Kind::source:
        headsUp(model, place.source, item, drawnIn);
        return;
    }
}

void headsUp(AppModel& model, LoopSource source, const std::optional<Loop>& item, bool drawnIn) {
    WhereYouArePanel& panel = WhereYouArePanel::shared();
    if (whereYouArePanelInUse()) {
        return;
    }
    const Preferences& prefs = coreState(model).prefs();
    if (prefs.headsUpOff) {
        panel.hide();
        return;
    }
    // The item on the page goes first, in the version passed in, and is added even when it is not
    // among the open loops. With an item there is therefore always a card to show.
    std::vector<Loop> cards = openLoops(source, activeLoops(model));
    if (item) {
        std::erase_if(cards, [&](const Loop& l) { return l.id == item->id; });
        cards.insert(cards.begin(), *item);
    }
    if (cards.empty()) {
        panel.hide();
        return;
    }
    const Timestamp now = coreState(model).exactNow;
    HeadsUpMemory& memory = HeadsUpMemory::of(model);
    // A real arrival stores `now` and gets the visit before it; a drawn-in one only reads the
    // stored time. The returns above come earlier, so an arrival with nothing to show leaves the
    // last visit as it was.
    std::optional<Timestamp> since;
    if (drawnIn) {
        if (const auto it = memory.lastVisits().find(source); it != memory.lastVisits().end()) {
            since = it->second;
        }
    } else {
        since = memory.recordVisit(source, now);
    }
    TextList keys;
    for (const Loop& card : cards) {
        if (isUrgent(model, card)) {
            keys.push_back(memory.urgentKey(card, now));
        }
    }
    // The order of these tests is the rule. Drawn in never tells, and meetings-only hides the
    // panel even for urgent cards. Telling every time, or an urgent card not yet told, wins over a
    // source that has backed off.
    bool tell = false;
    if (drawnIn) {
        tell = false;
    } else if (prefs.headsUpWhen == HeadsUpWhen::meetingsOnly) {
        panel.hide();
        return;
    } else if (prefs.headsUpWhen == HeadsUpWhen::everyTime) {
        tell = true;
    } else if (std::any_of(keys.begin(), keys.end(), [&](const QString& k) { return !memory.toldUrgent().contains(k); })) {
        tell = true;
    } else if (memory.backedOff(source)) {
        tell = false;
    } else {
        // Tells for an item with notes or a draft, on a first visit or the first of the day, or
        // when a card came in since. Last here at 09:00 and back at 14:00, a card received at
        // 11:00 tells; if the newest came at 08:00, the card stays settled.
        tell = (item && (!whereYouAreNotes(model, *item).empty() || item->draft)) || !since ||
               *since < HeadsUpMemory::dayStart(now, systemZone()) ||
               std::any_of(cards.begin(), cards.end(), [&](const Loop& c) { return c.receivedAt > *since; });
    }
    if (!memory.record || memory.record->source != source) {
        memory.record = HeadsUpRecord{source, tell, false};
    } else {
        // Within one visit `told` only goes from false to true, so a later quiet showing cannot
        // undo it before `close` counts.
        memory.record->told = memory.record->told || tell;
    }
    // Keys are marked only when the card tells. After a quiet showing they stay untold, so the
    // next arrival can still tell them.
    if (tell) {
        for (const QString& key : keys) {
            memory.tell(key);
        }
    }
    const std::optional<QString> opened =
        source != LoopSource::gmail && item && item->draft ? std::optional(item->id) : std::nullopt;
    // On a call the screen may be shared: what tells still starts settled.
    const bool settled = !tell || meetingUnderWay(model);

    WhereYouAreCard card;
    card.title = QStringLiteral("What needs you in ") + sourceDisplayName(source);
    card.source = source;
    for (const Loop& c : cards) {
        card.items.push_back(c.id);
    }
    card.here = item ? std::optional(item->id) : std::nullopt;
    card.since = since;
    card.settled = settled;
    card.opened = opened;
    panel.show(std::move(card));

    // Without an earlier visit there is nothing to compare with, and the count is 0 rather than
    // all cards.
    const qint64 fresh =
        since ? qint64(std::count_if(cards.begin(), cards.end(), [&](const Loop& c) { return c.receivedAt > *since; })) : 0;
    UsageProperties properties = {
        {QStringLiteral("source"), enumText(source)},
        {QStringLiteral("open_cards"), qint64(cards.size())},
        {QStringLiteral("new_cards"), fresh},
        {QStringLiteral("on_item"), bool(item)},
        {QStringLiteral("drawn_in"), settled},
    };
    // Left out on a first visit. Part minutes are dropped: 150 s away is reported as 2.
    if (since) {
        properties[QStringLiteral("minutes_away")] = qint64(std::trunc((now.seconds - since->seconds) / 60.0));
    }
    data::trackUsage(model, QStringLiteral("where_you_are_shown"), std::move(properties));
}

} // namespace brx::windows
