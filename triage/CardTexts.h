#pragma once

// Small texts and tests on cards that the sending code, the undo, the
// notifications, the status line and the to-do window share, and the three
// changes of the card copies parked while the user edits a card.

#include "foundation/Timestamp.h"
#include "model/Loop.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// The Slack channel a reply from this card is posted in, which the undo of
// the post names: the card's own place when it is a channel ("#...") and the
// card is not a promise kept by mail; for an agent's Slack draft to no one
// in particular, where the draft goes (its channel, or "Slack"); none for
// any other card.
std::optional<QString> channelPostedIn(const Loop& card);

// An open card that the to-do window may put away: not an approval or a
// question, which only the user's answer settles.
bool isOpenForTodo(const Loop& card);

// What a press on a notification opens.
enum class NotificationTarget {
    card,      // the open card it names
    dayRhythm, // a notification of the day's rhythm: the window only
    gone,      // nothing: the card is closed or was never there
};
NotificationTarget notificationTarget(const QString& id, const std::vector<Loop>& loops);

// " · Drafts paused until 5:00 PM (today's limit)" for the status line while
// AI requests are paused for the day; empty without a time.
QString draftsPausedSuffix(const std::optional<Timestamp>& until);

// Parks `card`, a copy of a card that came in while the user was editing
// it, under its id, in place of an earlier copy (takeDeferredIncoming and
// dropDeferredIncoming of the model take it out).
void deferIncoming(AppModel& model, Loop card);

} // namespace brx::triage
