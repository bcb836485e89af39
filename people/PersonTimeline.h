#pragma once

// A short dated history of the person a card is with: the card itself told
// from the user's side, up to four other open items with that person, and
// the next meeting with them, oldest first.

#include "foundation/Timestamp.h"
#include "model/Loop.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::people {

struct TimelineEntry {
    // The item's id, or "meeting:" and the meeting's id.
    QString id;
    Timestamp at;
    QString text;
    // The item the row opens; none for the card itself and the meeting.
    std::optional<Loop> opens;
    bool isNext = false;
};

// The card's own line, told from the user's side, with the person's name.
QString timelineCardLine(const Loop& loop, const QString& name);

// The name the timeline's lines use: the person's first name, else their
// address; none when the card has no person.
std::optional<QString> timelineName(const Loop& loop);

// The rows, earliest first (equal dates in the order built: the card, the
// ledger's items, the meeting); empty when the card has no person.
std::vector<TimelineEntry> timelineEntries(const AppModel& model, const Loop& loop);

// Opens a row's item: a reminder whose moment has not come is brought back
// and focused; any other item is focused the usual way.
void openTimelineItem(AppModel& model, const QString& id);

} // namespace brx::people
