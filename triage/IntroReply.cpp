#include "triage/IntroReply.h"

#include "model/AppModel.h"
#include "model/Loop.h"
#include "sending/ReplyRecipients.h"

namespace brx {

bool isIntroReply(const Loop& loop, const AppModel& model) {
    if (loop.kind != Loop::Kind::reply || loop.bccSender != true || !loop.gmail) return false;
    if (loop.gmail->replyTo.contains(QLatin1Char(','))) return false;
    const ReplyRecipients r = replyRecipients(loop, false, model);
    return !r.to.empty() || !r.cc.empty();
}

} // namespace brx
