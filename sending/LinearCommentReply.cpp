/*
 * Recognises an item that answers a Linear issue comment by its source and two conversation
 * fields; a field that is missing or not text gives false, not an error.
 */
#include "sending/LinearCommentReply.h"

#include "model/Loop.h"

namespace brx {

bool isLinearCommentReply(const Loop& item) {
    if (item.source != LoopSource::linear || !item.conversation)
        return false;
    const JSONValue* channel = item.conversation->find(QStringLiteral("channel"));
    const JSONValue* issue = item.conversation->find(QStringLiteral("issueId"));
    const std::optional<QString> channelName = channel ? channel->asString() : std::nullopt;
    return channelName && *channelName == QLatin1String("linear") && issue && issue->asString();
}

} // namespace brx
