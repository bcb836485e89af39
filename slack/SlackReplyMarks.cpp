#include "slack/SlackReplyMarks.h"

#include "foundation/Text.h"
#include "model/AppModel.h"
#include "model/ProblemTexts.h"
#include "model/SourcesState.h"

namespace brx {

// Still missing: the rest of the reply marks and pending edits.
QString slack::slackCardTitle(QStringView text) { return cutText(text, kSlackTitleLength); }
QString slack::slackCardPreview(QStringView text) { return cutText(text, kSlackPreviewLength); }

bool slack::slackRepliedSince(const AppModel& model, const SlackMessageEvent& event) {
    const TextMap<QString>& last = model.sources().slackLastReply;
    const auto it = last.find(slackReplyKey(event));
    return it != last.end() && slackTimeValue(it->second) > slackTimeValue(event.ts);
}
void slack::noteSlackReply(AppModel&, const SlackMessageEvent&) {}
void slack::rememberSlackChange(AppModel&, const QString&, const QString&, std::optional<QString>) {}
bool slack::isOpenSlackReply(const Loop&, const QString&, const QString&) { return false; }
bool slack::isOpenSlackMessageCard(const Loop&, const QString&, const QString&) { return false; }
void slack::applySlackEdit(Loop&, const QString&, const std::optional<QString>&, bool) {}
Timestamp slack::followUpMorning(const Deadline& deadline) { return deadline.due; }

} // namespace brx
