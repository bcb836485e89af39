#include "triage/AskCount.h"

namespace brx {

namespace {

constexpr double kAskedAgainAfter = 3600; // seconds

} // namespace

std::optional<qint64> triage::askCount(const Loop* earlier, const QString& counterpart, Timestamp at) {
    if (!earlier || earlier->status != Loop::Status::open || earlier->kind != Loop::Kind::reply ||
        earlier->counterpart != counterpart)
        return std::nullopt;
    qint64 count = earlier->timesAsked.value_or(1);
    if (at - earlier->receivedAt >= kAskedAgainAfter)
        ++count;
    return count >= 2 ? std::optional<qint64>(count) : std::nullopt;
}

} // namespace brx
