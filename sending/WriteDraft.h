#pragma once

#include "foundation/APIError.h"
#include "model/Loop.h"

#include <QCoro/QCoroTask>
#include <expected>
#include <optional>

namespace brx {
class AppModel;
struct DraftResult;
struct Drafter;
} // namespace brx

namespace brx::sending {

// ---- Services of other areas the drafting calls (stand-ins in their
// areas' folders until those areas are built).
// The AI draft of a reply or follow-up card, written with `drafter`: the
// text, its gist, its stance and the times it offers; none when the writer
// has nothing to offer (sending/WriteDraft.cpp).
QCoro::Task<std::expected<std::optional<DraftResult>, RequestError>> writeDraft(AppModel& model, Loop card,
                                                                                Drafter drafter);

} // namespace brx::sending
