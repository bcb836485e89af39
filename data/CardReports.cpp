/*
 * Turns what happens to cards into usage events and hands them to data::trackUsage, which drops
 * them while the user doesn't share usage. Milestones are remembered by the reporter, opened cards
 * by the list state for the run. The group report doesn't test for samples itself: its caller must
 * leave them out, as recordGroupActivity does.
 */
#include "data/CardReports.h"

#include "data/Survey.h"
#include "data/TrackUsage.h"
#include "data/UsageReporter.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/TrackedUsage.h"
#include "model/records/UsageEvent.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace brx {

namespace {
const QString kFirstCard = QStringLiteral("first_card");
const QString kFirstDraftedCard = QStringLiteral("first_drafted_card");

// Marks and sends a milestone the first time it is reached; only while the
// reporter has a key and the user shares usage.
void reachMilestone(AppModel& model, const QString& name, const UsageProperties& properties) {
    const std::shared_ptr<UsageReporter>& usage = listState(model).usage;
    // A milestone reached while nothing can be sent stays unmarked, so a later card can still
    // reach it once there is a key and sharing is on.
    if (!usage || !usage->key() || !coreState(model).prefs().shareUsage || !usage->isSharing() ||
        usage->hasMilestone(name))
        return;
    usage->markMilestone(name);
    data::trackUsage(model, name, properties);
}
} // namespace

void data::reportCardOpened(AppModel& model, const QString& id) {
    const std::vector<Loop>& loops = coreState(model).loops();
    const auto card = std::ranges::find(loops, id, &Loop::id);
    if (card == loops.end() || card->isDemo)
        return;
    // The id goes in before trackUsage looks at the sharing setting, so a card first opened with
    // sharing off is not reported when opened again in the same run.
    if (!listState(model).cardsOpened.insert(id).second) return;
    data::trackUsage(model, QStringLiteral("card_opened"), UsageEvent::cardProperties(*card));
}

void data::reportCardArrived(AppModel& model, const Loop& loop) {
    if (loop.isDemo)
        return;
    const UsageProperties properties = UsageEvent::cardProperties(loop);
    reachMilestone(model, kFirstCard, properties);
    // Reads "source" with at(), so cardProperties must have set that key.
    if (loop.hasDraft())
        reachMilestone(model, kFirstDraftedCard, {{QStringLiteral("source"), properties.at(QStringLiteral("source"))}});
    data::trackUsage(model, QStringLiteral("card_arrived"), properties);
}

// Marks without sending an event. It needs the reporter already in the list state, which is why
// startUsageReporting calls it last.
void data::markRestoredCardMilestone(AppModel& model) {
    const std::shared_ptr<UsageReporter>& usage = listState(model).usage;
    if (usage && std::ranges::any_of(coreState(model).loops(), [](const Loop& l) { return !l.isDemo; }))
        usage->markMilestone(kFirstCard);
}

// The action and, by kind, "judged" (only on closing on its own) or the
// dismissal's "reason" and whether it made a rule (fewer from, never from).
static void addKindProperties(UsageProperties& properties, Activity::Kind kind, bool judged,
                              std::optional<qint64> reason) {
    properties[QStringLiteral("action")] = enumText(kind);
    if (kind == Activity::Kind::closedOnItsOwn)
        properties[QStringLiteral("judged")] = judged;
    if (kind == Activity::Kind::dismissed) {
        properties[QStringLiteral("reason")] = UsageEvent::dismissReason(reason.value_or(0));
        // A missing reason equals neither number, so it gives false here and counts as 0 in the
        // line above; reason 3 gives true.
        properties[QStringLiteral("rule_made")] = reason == 2 || reason == 3;
    }
}

void data::reportCardActivity(AppModel& model, Activity::Kind kind, const Loop& card,
                              const ActivityDetails& details) {
    if (card.isDemo)
        return;
    const Timestamp now = coreState(model).exactNow;
    using K = Activity::Kind;
    if (kind == K::replied || kind == K::nudged || kind == K::recapped || kind == K::sent) {
        data::trackUsage(model, UsageEvent::draftSent(enumText(kind), card, now));
    } else if (kind != K::fixStarted && kind != K::fixStopped) {
        // A fix handed to an agent reports "fix_started" where it starts.
        UsageProperties properties = UsageEvent::cardProperties(card);
        addKindProperties(properties, kind, details.judged, details.reason);
        properties[QStringLiteral("age")] = UsageEvent::ageBucket(card, now);
        data::trackUsage(model, QStringLiteral("card_action"), std::move(properties));
    }
    // Asked for the two fix kinds as well, though they sent no event above.
    if (data::countsAsActiveDay(kind))
        data::noteActiveDay(model);
}

void data::reportGroupActivity(AppModel& model, Activity::Kind kind, const std::vector<const Loop*>& cards,
                               std::optional<qint64> reason) {
    if (cards.empty())
        return;
    // The first card alone describes the group: three cards from different sources go out with the
    // first one's properties and a count of 3.
    UsageProperties properties = UsageEvent::cardProperties(*cards.front());
    addKindProperties(properties, kind, false, reason);
    properties[QStringLiteral("count")] = qint64(cards.size());
    data::trackUsage(model, QStringLiteral("card_action"), std::move(properties));
}

} // namespace brx
