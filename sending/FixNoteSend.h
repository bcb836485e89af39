#pragma once

// One note to one reporter of a fix card, where they reported the problem:
// a Gmail reply in their thread, or a Slack message in their channel or
// thread. Each note goes at most once per press of Send: a note that may
// have gone is looked for before it is sent again.

#include "google/MIME.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "sending/SentCheck.h"
#include "trackers/FixNoteProblem.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <expected>
#include <variant>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// Why a note did not surely go: no way to send it, the send's own failure
// (a Slack post that may have gone is SendUnconfirmed, one whose
// conversation could not be read to check is CantCheckSent), or a mail
// that could not be written.
using FixNoteError = std::variant<trackers::FixNoteProblem, SendCheckError, MIME::UnsafeHeader>;

// The key a mail note to `address` goes under in the card's send records:
// "fix:" and the address in lower case.
QString fixNoteMailKey(const QString& address);
// The key of a Slack note: "fix:" and the reporter's key.
QString fixNoteSlackKey(const FixReporter& reporter);

// Sends `note` to `reporter` of the fix card `card`: by mail when the
// reporter has a mail thread (a reply in it from the thread's account, or a
// new "Re: " mail from the first account when the thread's account is not
// connected), else on Slack ("<@mention> " in front, in the reporter's
// thread when there is one). A mail goes through the guarded Gmail send
// (its may-have-gone record saved before it leaves, Sent looked in after a
// transient failure and before a next attempt). A Slack post keeps such a
// record too: a post whose answer never came is looked for in the
// conversation right away and again before the next post.
QCoro::Task<std::expected<void, FixNoteError>> sendFixNote(AppModel& model, Loop card, QString note,
                                                           FixReporter reporter);

} // namespace brx::sending
