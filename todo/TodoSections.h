#pragma once

// The two folding sections under the to-do list: what might need the user
// and what was done today. Their header and help texts, and the two things
// a might-need-you row can be turned into.

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

enum class TodoSection { maybes, done };

// "3 more might need you" / "Done (3)"; no singular form.
QString todoSectionHeader(TodoSection section, qsizetype count);
// The header button's help text, open or closed.
QString todoSectionHelp(TodoSection section, bool open);

// Makes the card one of the user's to-dos (its to-do score becomes 1, which
// also keeps it on the list at any age). Nothing for an unknown id.
void makeTodo(AppModel& model, const QString& id);
// Sets the card aside as not a to-do: the card is dismissed.
void notATodo(AppModel& model, const QString& id);

} // namespace brx::list
