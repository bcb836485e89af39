#pragma once

// The short lines a prep brief and a person's dossier speak in: one per open
// item, per thing still open from a meeting, for the last e-mail and the
// last Slack message, with the rules under them (a text cleaned to one line
// and cut, a date said relative to now). Pure text building on the main
// thread; every "now" is the model's exact now.

#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/LastEmailLook.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::brief {

// Invisible characters removed, every run of white space made one space,
// trimmed.
QString cleanText(QStringView text);
// The cleaned text, cut to `limit` user-perceived characters, trimmed and
// marked "…" when cut.
QString briefClip(QStringView text, qsizetype limit);
// "today", "yesterday", "tomorrow", else the abbreviated month and day, with
// the year outside the year of `now`, in the local calendar and locale.
QString dayWord(Timestamp date, Timestamp now);

// "Asked twice", "Asked N times" for a reply asked more than twice; none
// otherwise.
std::optional<QString> askedTimesLabel(const Loop& loop);
// When someone asked for it: "Overdue", "Due today", "Due tomorrow", else
// "by " and their words; none without a date they asked for.
std::optional<QString> askedByLabel(const Loop& loop, Timestamp now);

// An open item: its kind and quoted title (a Slack item: "a Slack
// message"), its gist or reason as a quoted summary (never a Slack
// item's), how long since it came, its due or asked-by label, the meeting a
// promise came from, and how often it was asked, joined by " · ".
QString openThingLine(const AppModel& model, const Loop& loop);
// " (by <due words>)" for a promise with a due, else nothing.
QString byDueText(const Loop& loop);
// "Me: <title>" and the due text.
QString myStillOpenLine(const Loop& loop);
// "<their first name>: <title>" and the due text.
QString theirStillOpenLine(const Loop& loop);
// "Last email <day>: “<subject>”".
QString lastEmailLine(const LastEmail& mail, Timestamp now);
// "Last Slack message <day>".
QString lastSlackLine(const Loop& loop, Timestamp now);

} // namespace brx::brief
