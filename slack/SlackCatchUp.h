#pragma once

// Reading back what was posted in Slack while the socket was down: the mark
// up to which Slack has been heard, when a catch-up is due, and its passes.
// A pass makes at most 45 Web API requests; unfinished work is saved and the
// next pass follows 60 seconds later. A pass stops, and saves nothing, once
// the user disconnects Slack, this computer stops reading Slack or the
// connection starts again.

#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "model/records/SlackCatchUpWork.h"
#include "slack/SlackClient.h"

#include <expected>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// The requests one pass may make.
inline constexpr int kCatchUpBudget = 45;

// Now on Slack's clock: the model's time less how far this computer's clock
// runs ahead of Slack's.
Timestamp slackNow(const AppModel& model);

// Slack counts as heard up to `at` (none: Slack now) for the connected team.
// The state is saved at most once a minute for this, unless `force`.
void noteSlackHeard(AppModel& model, std::optional<Timestamp> at, bool force);
// noteSlackHeard, only while the socket is up and no catch-up runs, waits or
// has work saved: a sign of life never moves the mark over an unread gap.
void noteSlackHeardIfIdle(AppModel& model);

// Starts a catch-up when Slack was last heard two minutes or more ago (or
// when `force`), reaching back at most 48 hours; a first connection only
// sets the mark. A start while one runs is remembered and honoured when it
// ends. `isRetry` keeps the count of failed passes and never widens the
// window.
void startSlackCatchUp(AppModel& model, bool isRetry, bool force);

// The catch-up task: one pass over the window from the later of `heardFrom`
// and `earliest` to `through`.
QCoro::Task<> runSlackCatchUp(AppModel& model, QString team, std::optional<Timestamp> heardFrom, Timestamp earliest,
                              Timestamp through, bool isRetry, CancelToken cancel);

// One pass: takes up (and with `extend`, widens) the saved work of `team` or
// starts a new one, reads, and ends as finished, paused, dropped for want of
// permission, retried or given up.
QCoro::Task<> slackCatchUpPass(AppModel& model, QString team, Timestamp since, Timestamp through, bool extend,
                               CancelToken cancel);

// The loop of a pass: lists the direct conversations and channels and reads
// them page by page, within kCatchUpBudget requests. Returns early, without
// error, when the listing does not move or when reading must stop (see
// stillReading); the first failure it cannot handle ends it.
QCoro::Task<std::expected<void, RequestError>> readSlackCatchUp(AppModel& model, SlackCatchUpWork& work,
                                                                 QString token, QString me, QString team,
                                                                 CancelToken cancel);

// Takes one listing page into the work: direct conversations with a real
// other person (not the user, not Slackbot, not deleted), every channel.
// Conversations already there take the listed values and, while the window
// is widened, are read again from `rereadAfter`.
void mergeListedConversations(AppModel& model, const std::vector<SlackClient::SlackListedConversation>& listed,
                              SlackCatchUpWork& work, bool direct, const QString& me);

// Whether a catch-up for `team` and `me` may still go on: not cancelled, this
// computer still reads Slack, and the same Slack user is connected.
bool stillReading(const AppModel& model, const CancelToken& cancel, const QString& team, const QString& me);

} // namespace brx::slack
