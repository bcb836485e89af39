/*
 * Answers small questions about cards from their fields: where a reply is posted, whether the
 * to-do window may put the card away, what a notification opens. The one function that changes
 * anything is the parking of a copy, which goes through the core state's mutator.
 */
#include "triage/CardTexts.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/AgentDraft.h"
#include "model/records/EmailPromise.h"
#include "ui/CardLabels.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

std::optional<QString> triage::channelPostedIn(const Loop& card) {
    if (const Box<AgentDraft>& draft = card.agentDraft) {
        // An agent draft decides alone: one sent another way, or to a named Slack person, gives
        // none even if the card's own Slack place is a channel.
        if (draft->via == AgentDraft::Via::slack && !draft->slackPerson)
            return list::agentDraftRecipientLine(*draft);
        return std::nullopt;
    }
    if (card.slack && card.slack->place.startsWith(u'#') && !isEmailPromise(card)) return card.slack->place;
    return std::nullopt;
}

bool triage::isOpenForTodo(const Loop& card) {
    return card.status == Loop::Status::open && card.kind != Loop::Kind::approval &&
           card.kind != Loop::Kind::question;
}

triage::NotificationTarget triage::notificationTarget(const QString& id, const std::vector<Loop>& loops) {
    // These ids name no card, so they are tested before the search, which would otherwise report
    // them as gone.
    static const QLatin1String rhythm[] = {QLatin1String("morning:"), QLatin1String("midday:"),
                                           QLatin1String("lastcall:"), QLatin1String("shutdown:"),
                                           QLatin1String("first-sync:")};
    if (std::any_of(std::begin(rhythm), std::end(rhythm), [&](QLatin1String p) { return id.startsWith(p); }))
        return NotificationTarget::dayRhythm;
    const bool open = std::any_of(loops.begin(), loops.end(), [&](const Loop& l) {
        return l.id == id && l.status == Loop::Status::open;
    });
    return open ? NotificationTarget::card : NotificationTarget::gone;
}

QString triage::draftsPausedSuffix(const std::optional<Timestamp>& until) {
    // The text brings its own leading separator, so without a time nothing may be left over.
    if (!until) return {};
    return QStringLiteral(" \u00b7 Drafts paused until ") + shortTimeText(*until) +
           QStringLiteral(" (today's limit)");
}

void triage::deferIncoming(AppModel& model, Loop card) {
    // Copied out first because the card itself is moved into the map under this key.
    const QString id = card.id;
    coreState(model).mutateDeferredIncoming(
        [&](TextMap<Loop>& held) { held.insert_or_assign(id, std::move(card)); });
}

} // namespace brx
