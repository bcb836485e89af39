#include "model/records/SlackQuestion.h"

#include "foundation/CodecImpl.h"
#include "model/Loop.h"

namespace brx {

BRX_RECORD_IMPL(SlackQuestion, BRX_SLACKQUESTION_FIELDS)

QString SlackQuestion::key() const { return thread ? channel + QLatin1Char(':') + *thread : channel; }

QString SlackQuestion::followUpID(const QString& channel, const std::optional<QString>& thread) {
    QString id = QLatin1String(LoopIdPrefix::slackFollowUp) + channel;
    if (thread)
        id += u':' + *thread;
    return id;
}

} // namespace brx
