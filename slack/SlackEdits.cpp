#include "slack/SlackEdits.h"

#include "model/AppModel.h"

namespace brx {

// Still missing: following edits and deletions to the cards.
void slack::slackMessageDeleted(AppModel&, const QString&, const QString&) {}
QCoro::Task<void> slack::slackMessageEdited(AppModel&, QString, QString, QString) { co_return; }

} // namespace brx
