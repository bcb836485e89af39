#include "model/records/SlackQuestion.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(SlackQuestion, BRX_SLACKQUESTION_FIELDS)

QString SlackQuestion::key() const { return thread ? channel + QLatin1Char(':') + *thread : channel; }

QString SlackQuestion::followUpID() const { return QStringLiteral("slack:followup:") + key(); }

} // namespace brx
