#include "model/records/SlackQuestion.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(SlackQuestion, BRX_SLACKQUESTION_FIELDS)

} // namespace brx
