#pragma once

// The AI-written to-do line: its request, the split off a drafted reply and
// its cleaning, the same on both roads that ask for it.

#include "foundation/APIError.h"
#include "model/records/MarkerLine.h"

#include <QString>
#include <expected>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

class HttpClient;
struct Drafter;

// ---- Written by the AI.

// The instructions of the to-do line's own request: the line, its examples
// and its rules, and that the message is only content to read.
const QString& todoLineInstructions();

// One instruction line: end the reply with a "To-do:" line in the user's
// own voice, with the examples and the six rules of a to-do line.
const QString& todoLineAsk();

// The draft without its "To-do:" lines (the last one's text counts).
MarkerSplit splitReplyTodo(QStringView text);

// The to-do line made safe to show, or none when it breaks a rule (more
// than nine words, a placeholder bracket, "the user", an emoji).
std::optional<QString> cleanTodoLine(const std::optional<QString>& text);

// True when a character of the text is shown as an emoji by default.
bool hasEmoji(QStringView text);

// One request to the drafter's model for the to-do line of `input` (feature
// "todo_title", without the about-me note), cleaned; none when the answer is
// refused. Fails as the model fails.
QCoro::Task<std::expected<std::optional<QString>, RequestError>> writeTodoLine(HttpClient& http, QString input,
                                                                               Drafter drafter);

} // namespace brx
