#pragma once

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::meetings {

// Takes out of the context index everything a source put there: the entries
// of its items in the indexed table, and the items with their links in the
// context store (meetings/StandIns.cpp until the context store can remove a
// source).
void purgeContextSource(AppModel& model, const QString& source);

} // namespace brx::meetings
