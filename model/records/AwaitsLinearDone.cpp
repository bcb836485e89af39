/*
 * Tests one loop against the given moment, changing neither.
 */
#include "model/records/AwaitsLinearDone.h"

namespace brx {

namespace {
constexpr double kWindow = 2592000; // 30 days
}

bool awaitsLinearDone(Timestamp now, const Loop& loop) {
    if (loop.kind != Loop::Kind::promise || loop.status != Loop::Status::done || !loop.promise) return false;
    if (!loop.promise->linearIssue || loop.promise->doneInLinear) return false;
    // Strictly later, so a loop closed exactly 2592000 seconds before now is out.
    return loop.closedAt && loop.closedAt->seconds > now.seconds - kWindow;
}

} // namespace brx
