#pragma once

// The reply box of the simple look's item card: where the reply goes, the
// second Ctrl+Return's deadline and the label beside the line (the
// look-first reason, then for three seconds after a first press the hint to
// press again). Plain functions over the item and the model; the typed
// reply and its marks live in the item's body.

#include "foundation/Timestamp.h"
#include "triage/ReplyRecipients.h"
#include "ui/LookMarked.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
class SimpleAction;
struct Loop;

namespace windows {

// Whether the reply may go to all (triage/ReplyRecipients.h).
using brx::offersReplyAll;

// Whether a follow-up's reply to all would also reach the people its own
// message copied (Cc or Bcc).
bool followUpCopiesOthers(const Loop& loop, const AppModel& model);

// "To " and where the reply goes, for a Gmail reply or follow-up without an
// agent draft. With nobody else on To the line stands only when someone is
// on Cc, the reply goes elsewhere, or a follow-up copies others.
std::optional<QString> recipientsLine(const Loop& loop, const AppModel& model);

// The span of the recipient mark in the line: its first occurrence, in any
// case; none when there is no mark or it does not occur.
std::vector<LookSpan> recipientSpans(const QString& line, const std::optional<QString>& mark);

// The end of the second-press window of a first Ctrl+Return on this item,
// while it is still ahead of the model's `exactNow`; none for an item with
// no primary action.
std::optional<Timestamp> confirmDeadline(const Loop& loop, const std::optional<SimpleAction>& primary,
                                         const AppModel& model);

// The label at `now`: within the window, the reason (when there is one),
// " · " and the hint to press again; else the reason alone; "" for none.
QString replyLabel(const Loop& loop, const std::optional<QString>& reason,
                   const std::optional<SimpleAction>& primary, Timestamp now, const AppModel& model);

} // namespace windows
} // namespace brx
