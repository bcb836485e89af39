/*
 * Closes the card that one of the user's own Slack messages answers, matching the two by
 * conversation, thread and time. A message the app sent is dropped first, one for a card being
 * sent is parked in SourcesState under the card's id, and any other goes on to the reply mark and
 * the card. Parked messages later take the same path from the top, so the card must have left its
 * sending status before the replay, or they are parked again.
 */
#include "slack/OwnSlackReply.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/Interaction.h"
#include <optional>
#include <vector>

#include "google/MailReads.h"
#include "model/ProblemTexts.h"
#include "slack/SlackReplyMarks.h"

namespace brx {

namespace {

// The message's time, 0 when it has none that reads as a number.
double timeOf(const std::optional<QString>& ts) {
    return ts ? slackTimeValue(*ts) : 0.0;
}

bool isDirectConversation(const QString& channelType) {
    return channelType == QLatin1String("im") || channelType == QLatin1String("mpim");
}

// The open card of a direct conversation's thread the message answers: the
// card's own message or the thread it replies in is that thread.
const Loop* directThreadCard(const AppModel& model, const QString& key, const QString& thread) {
    for (const Loop& loop : coreState(model).loops()) {
        if (loop.id != key || loop.status != Loop::Status::open || !loop.slack) continue;
        // A card with ts 105 and reply thread 100 is matched by a message in thread 105 as well as
        // one in thread 100.
        if (loop.slack->ts == thread || (loop.slack->replyThread && *loop.slack->replyThread == thread))
            return &loop;
    }
    return nullptr;
}

} // namespace

void sending::closeAnsweredInSlack(AppModel& model, const SlackMessageEvent& event) {
    const QString key = slackConversationKey(event);
    if (syncState(model).sentByBrenvix.contains(event.ts)) return;
    if (const Loop* sending = findLoop(model, key); sending && sending->status == Loop::Status::sending) {
        sourcesState(model).slackRepliesDuringSend[key].push_back(event);
        return;
    }
    slack::noteSlackReply(model, event);

    const double at = slackTimeValue(event.ts);
    const Loop* card = nullptr;
    // A threaded direct message looks only for a card of its own thread; when there is none, it
    // does not fall back to the conversation's card.
    if (isDirectConversation(event.channelType) && event.threadTs) {
        card = directThreadCard(model, key, *event.threadTs);
    } else {
        if (const auto held = coreState(model).deferredIncoming().find(key);
            held != coreState(model).deferredIncoming().end()) {
            const Loop& copy = held->second;
            // Only a message newer than the held copy takes it out. The result is not needed, as
            // the card is looked up again below.
            if (at > timeOf(copy.slack ? std::optional<QString>(copy.slack->ts) : std::nullopt))
                (void)takeHeldCopy(model, key);
        }
        card = findLoop(model, key);
        if (card && card->status != Loop::Status::open) card = nullptr;
    }
    if (!card) return;
    const double cardAt = timeOf(card->slack ? std::optional<QString>(card->slack->ts) : std::nullopt);
    // Equal times do not close. A card without Slack data has time 0, so a message with a readable
    // time counts as newer.
    if (!(at > cardAt)) return;
    // A card the user brought back after this message stays open.
    google::closeOnItsOwn(model, key, QStringLiteral("Replied in Slack"), Timestamp::fromUnixSeconds(at),
                          Interaction::Outcome::answered);
}

void sending::replaySlackRepliesDuringSend(AppModel& model, const QString& id) {
    std::vector<SlackMessageEvent> held;
    {
        TextMap<std::vector<SlackMessageEvent>>& all = sourcesState(model).slackRepliesDuringSend;
        const auto it = all.find(id);
        if (it == all.end()) return;
        // Moved out and erased before the loop, because closeAnsweredInSlack may add to this same
        // map while the messages are handed back.
        held = std::move(it->second);
        all.erase(it);
    }
    for (const SlackMessageEvent& event : held)
        sending::closeAnsweredInSlack(model, event);
}

} // namespace brx
