#pragma once

// What the Gmail readers share (the inbox read, the card step, the starred
// mail lookup, the sent-mail checks, bringing mail back): marking a message
// handled, telling whether a starred message still needs a card, whether a
// card's stored text must be read again, and the text of a mail as prompts
// and views take it. Main thread; no input or output of their own.

#include "model/records/EmailMessage.h"
#include "model/Loop.h"

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::google {

// The key of a handled starred message in `processedIDs`: "star:" + id.
QString starKey(const QString& id);

// Records the message `id` as handled: while `account` is still connected,
// `id` goes into `processedIDs`, and with `starred` so does "star:" + id.
// Whether or not it is connected, a brought-in entry for `id` ends and, only
// when there was one, its left-out entries go (other entries keep their
// order).
void markMessageHandled(AppModel& model, const QString& id, const QString& account, bool starred);

// False when the starred message `id` was handled before ("star:" + id in
// `processedIDs`) or a card, in the list or parked in `deferredIncoming`,
// already stands on it, whatever its status; in the second case the star
// key is recorded while `account` is still connected. True otherwise.
bool starIsNew(AppModel& model, const QString& id, const QString& account);

// Whether the open, non-sample card of `account` must have its message read
// again from Gmail: its stored text looks like raw HTML (two or more tags
// of the usual mail kinds, or a doctype or XML declaration), or it has no
// stored text and its message was not read again yet (`messagesReread`).
bool needsReread(const AppModel& model, const Loop& card, const QString& account);

// The text of a mail for prompts and views: its rich body when that has
// any content, else its plain body with Markdown's characters escaped;
// trimmed, and cut to 4000 characters with "…" when longer.
QString promptText(const EmailMessage& message);

// The reply reference of a message as far as the message itself gives it:
// its thread, id, Message-ID and references, and its subject (the Subject
// header when present, else the parsed subject).
GmailRef messageReplyRef(const EmailMessage& message);

} // namespace brx::google
