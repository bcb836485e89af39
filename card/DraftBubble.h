#pragma once

// The new look's draft: the user's own outgoing message in a bubble at the
// right, and under it one short line that says where a reply would go.

#include <QString>
#include <optional>

namespace brx {

class AppModel;
struct Loop;

namespace list {

// Where a reply to the card would go, the first rule that applies:
// a mail reply with a blank Reply-To warns that only the user would get it;
// an introduction promise names the introduced person and, once they said
// yes, the counterpart too; a mail to a no-reply address "goes nowhere";
// a mail reply or nudge names its recipients (and ", from " the address it
// is sent from); a Slack item without a mention names the person and the
// thread. None otherwise.
std::optional<QString> replyTarget(const Loop& loop, const AppModel& model);

// The reply-target line wraps (no line limit) when it has a tooltip of
// every address or the card offers the reply-all choice; else one line.
bool replyTargetWraps(const Loop& loop, const AppModel& model);

// The tooltip of the reply-target line: every To, Cc and Bcc address; none
// when the line says it all.
std::optional<QString> replyTargetHelp(const Loop& loop, const AppModel& model);

} // namespace list
} // namespace brx
