#pragma once

// Deadlines people write into mail and chat ("by Friday", "before EOD
// tomorrow"), read into the words shown on a card and the date they mean,
// passing over the phrases that are no deadline for the user: another
// person's promise ("I'll have it done by Monday"), a visit ("drop by"),
// possessives ("by tomorrow's standards") and ordinals of other things ("by
// the 3rd quarter"). Pure functions of their inputs, safe on any thread.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/CalendarDayNumber.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct EmailMessage;
struct Loop;

// A deadline phrase as written and the moment it means.
struct Deadline {
    QString words;
    Timestamp due;
};

// The first deadline phrase in the first 3,000 characters of `text`, written
// at `sentAt`, that asks something of the reader, with the words shown for
// it ("Friday", "End of day tomorrow") and the due day the due-date reader
// gives for it in `calendar`; none when the text names no such deadline.
std::optional<Deadline> deadlineDate(QStringView text, Timestamp sentAt, const Calendar& calendar);

// The deadline the newest messages of a thread (oldest first) ask for:
// walking back from the newest, none as soon as a message is from one of
// `myAddresses` (lowercased) or has the id `stoppingAt`; each message is read
// by its body, or its snippet when the body is empty. When no message names
// one, the subject of the first message, unless it is a reply or forward.
std::optional<Deadline> threadDeadline(const std::vector<EmailMessage>& messages, const TextSet& myAddresses,
                                       const std::optional<QString>& stoppingAt,
                                       const Calendar& calendar = Calendar::current());

// 9:00 on the day after `t` in `calendar` (never the same day; on a day the
// clocks skip 9:00, the first moment after the jump); `t` itself when that
// day cannot be formed.
Timestamp nextMorningAtNine(Timestamp t, const Calendar& calendar);

// When an answer is wanted on a card that has both an ask-by day and its
// words: "Overdue", "Due today" or "Due tomorrow" by the model's clock, else
// "By " and the words; none otherwise.
std::optional<QString> askByWords(const AppModel& model, const Loop& card);

// The weight a reply card's ask-by day gives it in the list's order: 1.35
// from three days overdue to today, 1.15 for tomorrow, else 1.0 (days counted
// from the start of today, part days dropped).
double askedByWeight(const AppModel& model, const Loop& card);
// The same weight for a promise card's due date; 1.0 for another kind, no
// due date, or due words that name a near deadline ("by tomorrow").
double promiseDueWeight(const AppModel& model, const Loop& card);
// The weight of a due day: 1.35 from three days before the start of today
// to the end of today, 1.15 for tomorrow, else 1.0.
double dueDayWeight(const AppModel& model, Timestamp due);

// The words of a text: the runs of letters and apostrophes between any
// other characters.
std::vector<QString> letterWords(QStringView text);
// The runs of letters of a text, every other character separating.
std::vector<QString> letterRuns(QStringView text);

// True when the clause before a deadline phrase (lowercased) makes it
// another person's commitment rather than an ask of the reader ("I'll send
// it by", "we can do it by"); `isQuestion`: the rest of the sentence after
// the phrase asks a question.
bool isSomeoneElsesDeadline(QStringView before, bool isQuestion);

} // namespace brx
