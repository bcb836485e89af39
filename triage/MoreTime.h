#pragma once

// Asking for more time on a promise that is due.

#include "model/Loop.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// True for an open promise made to someone (not one made for the user)
// with the person's address, not repeating, not from a connector, whose due
// words are "Due today" or "Overdue".
bool offersMoreTime(const AppModel& model, const Loop& loop);

// Moves the promise `id` to the next weekday and gives the Gmail compose
// address of a short note asking for that day; none when nothing is to open.
std::optional<QUrl> moreTimeNote(AppModel& model, const QString& id);

} // namespace brx::triage
