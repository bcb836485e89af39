#pragma once

// People gone quiet: once a day the user's priority people are looked at in
// Gmail, and for each one whose mail stopped for clearly longer than usual a
// card suggests checking in ("quiet:" cards).

#include "foundation/Timestamp.h"
#include "model/records/CalendarDayNumber.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// The daily pass. The day's marker "quietcheck:" + day number goes into the
// handled ids before any mail is read, so the pass starts at most once a day
// (never in demo mode, and not before a Google account is connected). Up to
// 15 priority people with a plain address of their own, no company domain,
// no meeting ahead and no open card are looked at: one search of 8 messages
// per account and a headers-only read of each. A person whose silence is at
// least twice the usual gap between mail days (at least 21 days, at most
// 180) gets a card, once per latest message. Failed reads are skipped
// quietly. The pass stops early, its day still marked, once it has run for
// two minutes.
QCoro::Task<void> checkGoneQuiet(AppModel& model);

// The Gmail search for the mail with `address` (lowercased, plain) over the
// last year, drafts and invitation mail left out.
QString goneQuietQuery(const QString& address);

// The usual gap between the days of `dates` in `calendar`: the upper middle
// of the gaps between the distinct days, in seconds; none when the dates fall
// on fewer than 4 distinct days.
std::optional<double> usualGap(const std::vector<Timestamp>& dates, const Calendar& calendar);

// For each date after the first (in ascending order), the seconds since the
// one before it.
std::vector<double> dayGaps(const std::vector<Timestamp>& dates);

// A span in words by whole days: "day" under 2 days, "13 days", "3 weeks"
// from 14 to 62 days, "6 months" beyond.
QString spanPhrase(double seconds);

} // namespace brx::triage
