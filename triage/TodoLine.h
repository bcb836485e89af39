#pragma once

// The to-do line of a card: the line the AI writes in the user's voice,
// asked for on its own when a card is read or at the end of a reply draft,
// cleaned the same way on both roads; and the line a row shows, made by
// rules from the card when there is no written one.

#include "ai/TodoLineAsk.h"
#include "model/records/MarkerLine.h"
#include "foundation/APIError.h"

#include <QString>
#include <expected>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

class AppModel;
class HttpClient;
struct Drafter;
struct Loop;
struct SlackMessageEvent;

// The input of a Slack message's to-do request: the user, what they shared
// about themselves, where the message came and who wrote it, and the text
// (cut at 3000 characters).
QString slackTodoInput(const AppModel& model, const QString& text, const QString& sender, const QString& place);

} // namespace brx

namespace brx::list {

// The to-do line of the card `id` for the mail being read: the kept line of
// the card when `matches` says it still shows that mail; else a new line for
// `input()` unless AI requests are paused or there is no drafter. None when
// nothing came; the service's daily limit pauses AI requests.
QCoro::Task<std::optional<QString>> todoTitleForMail(AppModel& model, QString id, std::function<bool(const Loop&)> matches,
                                                     std::function<QString()> input);

// The same for a Slack message: `id` is its conversation key, and the card
// shows the same message when its Slack reference has the message's `ts`.
QCoro::Task<std::optional<QString>> todoTitleForSlack(AppModel& model, QString id, SlackMessageEvent message,
                                                      QString text, QString sender, QString place);

} // namespace brx::list

namespace brx {

// ---- Made by rules.

enum class TodoTextKind { question, request, other };

// The row's line: the written line when it holds more than white space, else
// a line made from the card by its kind.
QString todoLine(const Loop& loop);

// A question (ends with "?" or opens with a question word), a request (ends
// with "." or "!" or opens with a request word), or neither.
TodoTextKind todoTextKind(QStringView text);

// "Answer Arlo: …", "Reply to Arlo: …" or "Reply to Arlo about …" by the
// kind of `subject`; the nameless forms for an empty `name`.
QString todoFallbackLine(const QString& subject, const QString& name);

// One line of at most 60 characters and "…": white space runs as one space,
// a leading capital lowered, weekday and month names capitalised, cut before
// the last word.
QString shortenForTodo(const QString& text);

} // namespace brx
