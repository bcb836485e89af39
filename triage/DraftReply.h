#pragma once

// Drafting the reply of a card: what the AI is given (the message or the
// whole thread, writing samples, background, open times, time zones and a
// proposed time) and the drafter call.

#include "ai/Drafter.h"
#include "foundation/APIError.h"
#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QTimeZone>
#include <expected>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
struct DraftResult;
} // namespace brx

namespace brx::sending {

// The draft and the open times it offers.
struct SlackReplyDraft {
    Drafted drafted;
    std::vector<DateInterval> offered;
};

// The reply to a Slack message written with `drafter`. `reply` holds the
// message, its writer, its place, background and whether the to-do line is
// wanted; the user's first name, the user's open times for a message judged
// `judgment` (worded in this computer's zone and the writer's `theirZone`)
// and the time the message proposes (read from `sent`) are added here. None
// when the model went away meanwhile; fails as the drafter fails.
QCoro::Task<std::optional<std::expected<SlackReplyDraft, RequestError>>>
draftSlackMessageReply(AppModel& model, Drafter drafter, Drafter::SlackReply reply, std::optional<Judgment> judgment,
                       Timestamp sent, std::optional<QTimeZone> theirZone);

// The draft of `card` written with `drafter`: a nudge for a follow-up (no
// gist, stance or times), else a reply with the open times it offers. None
// for a card replying to a no-reply address, a Gmail card without an
// account with an address, and a card from neither Gmail nor Slack. Fails
// as the thread read or the drafter fails; the other reads give nothing
// when they find nothing. Stores nothing.
QCoro::Task<std::expected<std::optional<DraftResult>, RequestError>> draftReply(AppModel& model, Loop card,
                                                                                Drafter drafter);

} // namespace brx::sending
