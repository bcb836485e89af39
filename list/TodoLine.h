#pragma once

// The to-do line a reply draft can end with: the request the drafter adds to
// its instructions, the split of the line off the draft, and its cleaning.
// Still missing: the to-do line's own request when a card is read
// (todoTitleForMail, todoTitleForSlack, writeTodoLine).

#include "ai/MarkerLine.h"

#include <QString>
#include <optional>

namespace brx {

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

} // namespace brx
