#pragma once

// Drafting the reply of a card: what the AI is given (the message or the
// whole thread, writing samples, background, open times, time zones and a
// proposed time) and the drafter call.

#include "foundation/APIError.h"
#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <expected>
#include <optional>

namespace brx {
class AppModel;
struct DraftResult;
struct Drafter;
} // namespace brx

namespace brx::sending {

// The draft of `card` written with `drafter`: a nudge for a follow-up (no
// gist, stance or times), else a reply with the open times it offers. None
// for a card replying to a no-reply address, a Gmail card without an
// account with an address, and a card from neither Gmail nor Slack. Fails
// as the thread read or the drafter fails; the other reads give nothing
// when they find nothing. Stores nothing.
QCoro::Task<std::expected<std::optional<DraftResult>, RequestError>> draftReply(AppModel& model, Loop card,
                                                                                Drafter drafter);

// Ends the drafting mark of the card `id` (its drafting indicator goes).
void finishDrafting(AppModel& model, const QString& id);

} // namespace brx::sending
