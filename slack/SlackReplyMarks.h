#pragma once

// The bookkeeping the Slack reading shares: the user's last reply in each
// conversation or thread, edits and deletions that arrive before their card,
// the two ways to find a Slack message's card, a message's new text applied
// to its card, and the cuts of a card's title and preview. Main thread.

#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/LoopChanges.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/DeadlinePhrases.h"
#include "model/records/SlackMessageEvent.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// A title cut to 140 user-perceived characters and a preview cut to 3,000
// (trimmed, with "…" when cut).
inline constexpr qsizetype kSlackTitleLength = LoopChanges::kTitleCharacters;
inline constexpr qsizetype kSlackPreviewLength = LoopChanges::kPreviewCharacters;

// The first non-empty line of `text` (the whole text when it has no line),
// cut to kSlackTitleLength.
QString slackCardTitle(QStringView text);
// `text` cut to kSlackPreviewLength.
QString slackCardPreview(QStringView text);

// True when the user's last reply kept under the event's reply key is later
// than the event (both read as numbers, 0 when they are not).
bool slackRepliedSince(const AppModel& model, const SlackMessageEvent& event);
// Moves the reply mark of the event's conversation or thread forward to the
// event's ts; never back.
void noteSlackReply(AppModel& model, const SlackMessageEvent& event);
// Keeps an edit (`text`) or a deletion (none) of the message channel:ts for
// its card still being made, after dropping the changes kept 600 seconds or
// more.
void rememberSlackChange(AppModel& model, const QString& channel, const QString& ts, std::optional<QString> text);

// An open reply card from Slack whose Slack reference names channel and ts.
bool isOpenSlackReply(const Loop& loop, const QString& channel, const QString& ts);
// An open card whose id is "slack:" + channel + ":" + ts.
bool isOpenSlackMessageCard(const Loop& loop, const QString& channel, const QString& ts);
// Gives the card the title, preview and deadline of a message's new text;
// `previousText` is the text it had; `dropDraft` clears the draft and the
// offered times.
void applySlackEdit(Loop& loop, const QString& newText, const std::optional<QString>& previousText, bool dropDraft);

// 9:00 on the day after the deadline's date, in `calendar`.
Timestamp followUpMorning(const Deadline& deadline, const Calendar& calendar = Calendar::current());

} // namespace brx::slack
