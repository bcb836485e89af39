#pragma once

// The morning plan posted to the user's own Slack conversation while they
// are away from the computer: a numbered list of at most five cards that
// need them, which they answer by number in the message's thread.

#include "foundation/APIError.h"
#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringView>
#include <expected>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// The plan numbers at most this many cards.
inline constexpr qsizetype kSlackPlanCards = 5;

// The longest message text Slack takes, in characters (counted here in
// UTF-16 units, which are never fewer).
inline constexpr qsizetype kSlackTextLimit = 40000;

// `text` (already escaped for Slack) with the signature on a line under it,
// kSlackTextLimit at most: a longer text is cut short, before a character or
// an entity it would split, and ends in "…".
QString signedSlackText(QStringView text);

// The cards a plan lists: the first five (or `most`) of the needs-you list
// (in its order) that are not coding agents' cards, hand-offs excepted;
// `more` counts the qualifying cards beyond them.
struct SlackPlanCards {
    std::vector<Loop> listed;
    qsizetype more = 0;
};
SlackPlanCards slackPlanCards(const std::vector<Loop>& needsYou, qsizetype most = kSlackPlanCards);

// What the plan says besides its cards: today's date as the locale writes
// it, the day's summary and the meetings to prepare for.
struct SlackPlanLines {
    QString date;
    QString summary;
    std::optional<QString> prep;
};

// The plan's message: the header with the date, the escaped summary and
// prepare lines, the numbered cards with the count of the rest and the reply
// hint (when there are cards), and the signature (signedSlackText).
QString slackPlanText(const SlackPlanLines& lines, const SlackPlanCards& cards);
// The same for the model as it is now.
QString slackPlanText(AppModel& model);

// How a card is named in a plan and in the answers to it.
QString slackPlanCardName(const Loop& card);

// The channel of the user's direct conversation with themself: the one
// remembered, else the one of the known direct conversations whose partner
// is `userId`, else one Slack opens (each remembered). None when Slack gives
// none.
QCoro::Task<std::expected<std::optional<QString>, RequestError>> openOwnSlackDM(AppModel& model, QString token,
                                                                                 QString userId);

// Posts the plan when Slack-when-away is on, the user token and the Slack
// identity are known, demo mode is off and the user has been idle for 90
// seconds or more (idle time that cannot be read counts as present). True
// when it was posted: `slackPlan` then holds where it went and the ids of its
// cards, replacing the earlier plan (a post Slack took without a ts keeps
// the earlier one). A failed call keeps the earlier plan; it is logged by
// its description and reported to the user as a Slack problem, unless it is
// a post whose answer says nothing sure of it (errorMeansNotSent is false):
// that is only logged as one that may have reached Slack.
QCoro::Task<bool> postSlackPlan(AppModel& model);

} // namespace brx::slack
