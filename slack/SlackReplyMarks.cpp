/*
 * Holds the small rules that Slack message handling shares: when a reply counts as later, how a
 * change waits for its card, and which card belongs to a message. noteSlackReply writes the marks
 * that slackRepliedSince reads, both under slackReplyKey, so the two must keep using the same key.
 * Card texts are cut and refreshed through LoopChanges.
 */
#include "slack/SlackReplyMarks.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelCollections.h"
#include "model/ModelParts.h"
#include "model/ProblemTexts.h"
#include "model/SourcesState.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/SlackPendingChange.h"
#include <optional>

namespace brx {

// Every card made from a Slack message cuts its texts the way a card's
// message text is cut.
QString slack::slackCardTitle(QStringView text) { return LoopChanges::titleFromText(text); }
QString slack::slackCardPreview(QStringView text) { return LoopChanges::previewFromText(text); }

bool slack::slackRepliedSince(const AppModel& model, const SlackMessageEvent& event) {
    const TextMap<QString>& last = sourcesState(model).slackLastReply;
    const auto it = last.find(slackReplyKey(event));
    // Compared as numbers, since as text "9.5" would sort after "10.1". Equal stamps do not count
    // as a later reply.
    return it != last.end() && slackTimeValue(it->second) > slackTimeValue(event.ts);
}

void slack::noteSlackReply(AppModel& model, const SlackMessageEvent& event) {
    TextMap<QString>& last = sourcesState(model).slackLastReply;
    const QString key = slackReplyKey(event);
    const auto it = last.find(key);
    // Without a mark the first positive ts is stored. With a mark at 100, an event of 90 that
    // arrives late leaves it at 100.
    const double mark = it == last.end() ? 0.0 : slackTimeValue(it->second);
    // A ts that is no number counts as 0 and so never moves a mark.
    if (mark < slackTimeValue(event.ts))
        last.insert_or_assign(key, event.ts);
}

void slack::rememberSlackChange(AppModel& model, const QString& channel, const QString& ts,
                                std::optional<QString> text) {
    // The map is rebuilt from the changes still fresh, so old ones go at each write. A second
    // change to the same message replaces the first: an edit followed by a deletion leaves the
    // deletion.
    TextMap<SlackPendingChange> kept = freshSlackPendingChanges(model);
    kept.insert_or_assign(channel + QLatin1Char(':') + ts,
                          SlackPendingChange{std::move(text), coreState(model).exactNow});
    sourcesState(model).slackPendingChanges = std::move(kept);
}

bool slack::isOpenSlackReply(const Loop& loop, const QString& channel, const QString& ts) {
    // `loop.slack` is tested before it is read, as a card may have no Slack reference.
    return loop.status == Loop::Status::open && loop.source == Loop::Source::slack &&
           loop.kind == Loop::Kind::reply && loop.slack && loop.slack->channel == channel && loop.slack->ts == ts;
}

// Goes by the id alone, whatever the card's kind: channel C1 and ts 17.2 match "slack:C1:17.2".
bool slack::isOpenSlackMessageCard(const Loop& loop, const QString& channel, const QString& ts) {
    return loop.status == Loop::Status::open &&
           loop.id == QLatin1String(LoopIdPrefix::slack) + channel + QLatin1Char(':') + ts;
}

void slack::applySlackEdit(Loop& loop, const QString& newText, const std::optional<QString>& previousText,
                           bool dropDraft) {
    // The change stamps no time on the card.
    LoopChanges::refreshSlackLoopText(loop, Timestamp{}, newText, previousText.value_or(QString()), dropDraft);
}

Timestamp slack::followUpMorning(const Deadline& deadline, const Calendar& calendar) {
    return nextMorningAtNine(deadline.due, calendar);
}

} // namespace brx
