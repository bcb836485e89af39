#pragma once

// The user's answers in the thread of the morning plan posted to their own
// Slack conversation ("done 1", "later 2", "dismiss 3").

#include "model/records/SlackMessageEvent.h"
#include "model/records/SlackPlanPost.h"

#include <QString>
#include <QStringView>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

enum class SlackPlanAction { done, later, dismiss };

// One answer to a numbered card of the plan.
struct SlackPlanCommand {
    SlackPlanAction action = SlackPlanAction::done;
    qsizetype number = 0;
    friend bool operator==(const SlackPlanCommand&, const SlackPlanCommand&) = default;
};

// The answers in a reply to a plan of `listed` cards. The lowercased text is
// cut into clauses at line breaks, "," and ";"; a clause's action is its first
// keyword (done, did, finished; later, snooze, tomorrow; dismiss, skip,
// drop), and every whole number of it from 1 to `listed` names a card, in the
// order written; a number with a minus sign ("-1") names none. Words are runs
// of letters and digits; a clause without a keyword gives nothing.
std::vector<SlackPlanCommand> slackPlanCommands(QStringView text, qsizetype listed);

// The answers acted on: those of slackPlanCommands in their order, a repeat
// of the same action on the same card taken once ("later 2 2" snoozes card 2
// once), so that a reply acts at most three times on each card. Another
// action on a card already answered stays ("done 1, dismiss 1" finds card 1
// closed).
std::vector<SlackPlanCommand> slackPlanAnswers(QStringView text, qsizetype listed);

// True when the message is a reply in the plan's thread and was acted on:
// nothing else is done with it then. The numbered cards still open are
// marked done, put off until tomorrow morning or dismissed at once, and,
// with the user token, the thread is answered with a line per answer
// (slackPlanAnswers), or, when no answer was understood, with how to answer.
bool handleSlackPlanReply(AppModel& model, const SlackMessageEvent& event);

// Posts `text` and the signature in the thread of `plan`, within Slack's
// limit (signedSlackText); a failure is dropped.
QCoro::Task<> replyInSlackPlanThread(AppModel& model, QString token, QString text, SlackPlanPost plan);

} // namespace brx::slack
