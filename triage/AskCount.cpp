/*
 * Counts separate asks from message times and turns a stored count into a label and a weight. For
 * mail, threadAskCount gathers dates and askClusterCount groups them; for Slack, slackAskCount
 * builds on the count of the earlier card. Both routes drop a count of one.
 */
#include "triage/AskCount.h"

#include "foundation/Text.h"
#include "model/BriefLines.h"

#include <algorithm>

namespace brx {

namespace {

constexpr double kAskedAgainAfter = 3600; // seconds

std::optional<qint64> atLeastTwo(qint64 count) { return count >= 2 ? std::optional<qint64>(count) : std::nullopt; }

bool addressedTo(const EmailMessage& message, const TextSet& ownAddresses) {
    const auto own = [&](const EmailAddress& a) { return ownAddresses.contains(lowercased(a.email)); };
    return std::any_of(message.to.begin(), message.to.end(), own) ||
           std::any_of(message.cc.begin(), message.cc.end(), own);
}

} // namespace

std::optional<qint64> triage::askClusterCount(const std::vector<Timestamp>& dates) {
    if (dates.empty())
        return std::nullopt;
    qint64 count = 1;
    // Each gap is measured from the message just before, not from the start of the ask: messages
    // at 0, 50 and 100 minutes are one ask, at 0 and 60 minutes two.
    for (std::size_t i = 1; i < dates.size(); ++i)
        if (dates[i] - dates[i - 1] >= kAskedAgainAfter)
            ++count;
    return atLeastTwo(count);
}

std::optional<qint64> triage::threadAskCount(const std::vector<EmailMessage>& thread, const TextSet& ownAddresses) {
    if (thread.empty())
        return std::nullopt;
    const QString asker = lowercased(thread.back().from.email);
    std::vector<Timestamp> dates;
    // Walks from newest to oldest to stop at the user's own last message; if that ends the thread,
    // nothing is collected.
    for (auto it = thread.rbegin(); it != thread.rend(); ++it) {
        const QString sender = lowercased(it->from.email);
        if (ownAddresses.contains(sender))
            break;
        if (sender == asker && addressedTo(*it, ownAddresses))
            dates.push_back(it->date);
    }
    // The walk gathered dates newest first, and askClusterCount needs them ascending.
    std::reverse(dates.begin(), dates.end());
    return askClusterCount(dates);
}

std::optional<qint64> triage::slackAskCount(const Loop* earlier, const QString& sender, Timestamp at) {
    if (!earlier || earlier->status != Loop::Status::open || earlier->kind != Loop::Kind::reply ||
        earlier->counterpart != sender)
        return std::nullopt;
    // A card without a count stands for one ask, so a message an hour later gives 2 and an earlier
    // one gives none.
    qint64 count = earlier->timesAsked.value_or(1);
    if (at - earlier->receivedAt >= kAskedAgainAfter)
        ++count;
    return atLeastTwo(count);
}

std::optional<QString> triage::askedAgainLabel(const Loop& loop) { return brief::askedTimesLabel(loop); }

double triage::askedAgainWeight(const Loop& loop) {
    if (loop.kind != Loop::Kind::reply || !loop.timesAsked)
        return 1.0;
    if (*loop.timesAsked > 2)
        return 1.35;
    return *loop.timesAsked == 2 ? 1.2 : 1.0;
}

} // namespace brx
