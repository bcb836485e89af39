#pragma once

// A Slack message edited or deleted after it was read: its cards, the
// questions the user asked with it, and a note for a card still being made.
// Main thread.

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// The message channel:ts was deleted: a deletion note is left, the user's
// questions asked with it are forgotten and every open Slack card of it is
// closed on its own ("Deleted in Slack"). Schedules a save.
void slackMessageDeleted(AppModel& model, const QString& channel, const QString& ts);
// The message channel:ts now reads `text` (Slack markup): the user's
// questions asked with it take the text, its open reply card takes the new
// title and preview (and a fresh draft when the draft is still the AI's);
// without a card an edit note waits for the card being made.
QCoro::Task<void> slackMessageEdited(AppModel& model, QString channel, QString ts, QString text);

} // namespace brx::slack
