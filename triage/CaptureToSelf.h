#pragma once

// Notes the user sends to themself (a mail to their own address whose
// subject starts with the product word, a message in the Slack conversation
// with themself, a line captured on the phone), each taken as the one thing
// it reads as: a writing rule, a reminder tied to a person, time on the
// calendar or a to-do card.

#include "foundation/Timestamp.h"
#include "google/GmailClient.h"
#include "model/records/Person.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// The readers of the kinds of line whose own parts live elsewhere: reminders
// tied to a person and time placed on the calendar. An empty member is the
// real one, as the program's composition hands it over (model/AppWiring.h);
// a test puts a recording stand-in in its place.
struct CaptureReaders {
    // Whether the line reads as a reminder tied to one of `people`.
    std::function<bool(const QString& line, const std::vector<Person>& people)> readsAsReminder;
    // Adds the line's reminder, without a notice.
    std::function<void(AppModel&, const QString& line, const std::vector<Person>& people)> addReminder;
    // Whether the line reads as time to place on the calendar, seen at `now`.
    std::function<bool(const QString& line, Timestamp now)> readsAsPlan;
    // Places the line's time on the calendar and tells the user what was
    // placed.
    std::function<QCoro::Task<void>(AppModel&, QString line)> placePlan;
};

// The note a note-to-self mail holds: the text after the product word and a
// colon, hyphen or en dash in the subject; for a subject of the product word
// alone, the body's first line that is not blank. None when the subject does
// not start with the product word so, or nothing is left.
std::optional<QString> captureText(const QString& subject, const QString& body);

// Whether a message in the user's Slack conversation with themself (its
// text made plain) is a note to take: it starts with the product word,
// "todo", "to do", "remind me" or "remember to" (whole words, any case), or
// reads as a writing rule, a reminder, time on the calendar at `now` or
// something owed with a lead-in. `people` are the people the system knows.
bool isCaptureText(const QString& text, const std::vector<Person>& people, Timestamp now,
                   const CaptureReaders& readers = {});

// Takes one captured line into the list: spaces made single and a leading
// product word with its separator taken off; a line of fewer than three
// letters is dropped. The first kind that reads decides: a writing rule, a
// reminder, time on the calendar, else a to-do card (the one item owed, or
// one made from the first of several, for nobody). Quiet, except for time
// placed on the calendar. Throws nothing.
QCoro::Task<void> takeCapture(AppModel& model, QString text);
// The same with `readers` in place of the real ones.
QCoro::Task<void> takeCaptureWith(AppModel& model, QString text, CaptureReaders readers);

// Reads the account's notes to self of the last two days (at most 10; at
// most one search per account every 300 seconds, timed before the search):
// each message once, taken in the order found. Only a message in the Sent
// label from one of the user's own addresses is taken; any other is marked
// read and left. A message that cannot be fetched is tried again at a later
// read. The mail itself is left as it is. Throws nothing.
QCoro::Task<void> readCaptureMail(AppModel& model, GmailClient gmail, QString address);

} // namespace brx::triage
