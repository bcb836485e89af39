#pragma once

// The palette's answers to questions about the day ("what now", "what's
// due", "am I free", "my schedule"): ready-made rows of the group Today that
// sum the day up.

#include "capture/PaletteItem.h"
#include "model/Loop.h"
#include "model/records/Meeting.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::capture {

// The rows for the topics the query mentions (what is due, whom the user
// waits on, the open promises, the next free stretch, what to do now, the
// day at a glance), in that order; none when it mentions no topic.
std::vector<PaletteItem> daySummaryRows(AppModel& model, QStringView query);

// Whether the padded query (" what s next ") holds one of the phrases as
// whole words, or the query is one word of three characters or more that
// begins one of them.
bool mentionsAny(const QStringList& phrases, QStringView padded, const QStringList& words);

// " · next Ann at 3:00 PM" (the only attendee's first name), else the
// meeting's title in place of the name.
QString nextMeetingSuffix(const Meeting& meeting);

// The earlier promise due date first; no promise or no date counts as the
// distant future.
bool promiseDueOrder(const Loop& a, const Loop& b);

// The open promise items that belong with no meeting recap card, in list
// order.
std::vector<Loop> openPromises(const AppModel& model);

} // namespace brx::capture
