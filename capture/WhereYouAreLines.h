#pragma once

// The texts of the where-you-are panel and the items they speak of: the open
// items of a source, the count line and one-line summary of arriving there,
// the due words that make an item urgent, the note lines under an item, the
// card's subline, a row's two halves, and the lines about a person and a
// meeting's attendees. Every function reads only its arguments (and the
// model's clock, lists and settings where it takes the model); none changes
// anything. Main thread only.

#include "capture/HeadsUpMemory.h"
#include "day/AttendeeNames.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

// One note line under an item: the symbol drawn before it and the line.
struct WhereYouAreNote {
    QString symbol;
    QString text;
    friend bool operator==(const WhereYouAreNote&, const WhereYouAreNote&) = default;
};

// The open items of `source` among `loops`, highest rank first (equal ranks
// keep their order); none for the coding agents.
std::vector<Loop> openLoops(LoopSource source, const std::vector<Loop>& loops);

// "1 waiting", "3 waiting", "2 need you · 1 you're waiting on",
// "1 you're waiting on": the items of `source` that need the user and the
// follow-ups waited on.
QString whereYouAreCount(AppModel& model, LoopSource source);

// What the heads-up reads of its memory for the summary.
struct HeadsUpStores {
    const LastVisits& lastVisits;
    const TextSet& toldUrgent;
    const IgnoredInARow& ignored;
};
// What arriving at `source` would do, in one line; changes nothing.
QString whereYouAreLine(AppModel& model, LoopSource source, const HeadsUpStores& stores);
QString whereYouAreLine(AppModel& model, LoopSource source);

// "Due today" or "Overdue" for a reply by its asked-by date or a promise by
// its due date; nothing otherwise.
std::optional<QString> urgentDueWords(const AppModel& model, const Loop& loop);
// Due today, overdue, or asked two times or more.
bool isUrgent(const AppModel& model, const Loop& loop);

// The note lines under an item, at most three.
std::vector<WhereYouAreNote> whereYouAreNotes(const AppModel& model, const Loop& loop);
// "You replied 3d ago: <title>" from the person's latest reply, nudge or
// sent message; nothing without one.
std::optional<QString> lastReplyLine(const AppModel& model, const Person& person);
// The attendees' first names (the day's texts name them so too).
using day::attendeeNames;

// The card's subline: the first two of its due, drafts and waited-longest
// lines, joined by " · ".
std::optional<QString> subline(const std::vector<Loop>& items, Timestamp now, const AppModel& model);
// The notes of `loop` given its due words and the user's promises to its
// person, the first `limit` of them.
std::vector<WhereYouAreNote> itemNotes(const Loop& loop, const std::optional<QString>& dueWords,
                                       const std::vector<Loop>& promises, int limit);
// A title that starts with one of the step verbs, its first letter lowered:
// "Send the deck" gives "send the deck"; "QA the build" gives nothing.
std::optional<QString> stepPhrase(const QString& title);
// "1 needs you in Gmail", "4 need you in Slack".
QString needYouTitle(int count, LoopSource source);
// "2 new": the items received after `since`; nothing for none or no date.
std::optional<QString> newCount(const std::vector<Loop>& items, std::optional<Timestamp> since);
// Who and what: (counterpart, gist or title without their first name), or
// (gist or title, nothing) with no counterpart.
std::pair<QString, std::optional<QString>> rowLine(const Loop& loop);
// `text` without a leading first word of `name` and a space, its first
// remaining letter raised; unchanged otherwise.
QString withoutFirstName(const QString& text, const QString& name);
// The first word of a name (blanks split it); empty when there is none.
QString firstWordOf(const QString& name);

// Whether a request reads as something to put on the list: in lower case and
// trimmed of spaces and tabs it begins with "remind me", "i owe",
// "i need to", "i have to", "i promised", "add ", "wait on" or "waiting on".
bool soundsLikeCapture(const QString& text);

} // namespace brx::windows
