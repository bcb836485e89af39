#pragma once

// The questions the user asks in Slack, remembered so that an answer can
// close them and a silence can bring a follow-up.

#include "model/records/SlackMessageEvent.h"
#include "model/records/SlackQuestion.h"
#include "slack/SlackClient.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <expected>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::slack {

// Remembers the user's message as a waiting question when it is one: it
// asks for an answer, is no forwarded newsletter, and in a conversation other
// than a direct message mentions exactly one other person (a thread reply
// also needs a "?" and no open card of that thread). A newer question under
// the same key replaces the older one. Never calls Slack.
void noteSlackQuestion(AppModel& model, const SlackMessageEvent& event);

// The Slack user id the question waits on: its own `partner`, else the
// direct-message partner known for its channel, else the one Slack names for
// the channel (kept in `slackDMPartners`). Without the permission to read the
// conversation ("missing_scope") the first writer of its history who is not
// the user. None when nobody is found; any other failure goes to the caller.
QCoro::Task<std::expected<std::optional<QString>, RequestError>>
slackQuestionPartner(AppModel& model, SlackQuestion question, SlackClient client);

} // namespace brx::slack
