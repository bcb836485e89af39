#pragma once

// What the health table says about broken connections: the failing sources
// with their problem, which of them to name as connection trouble, and
// whether a problem's sentence asks the user to reconnect. Pure reads of the
// model.

#include "model/Problems.h"

#include <QString>
#include <map>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// Problems older than this many seconds are no trouble to name any more.
inline constexpr double kConnectionTroubleFor = 1800;

// Each source whose health record has a failure start, a reason and a
// report time, with the reason and that time.
std::map<ErrorSource, Problem> failingSources(const AppModel& model);
// True when the problem of `source` is named as connection trouble: not for
// the Google sign-in, sending, the app or the phone sync, only while under
// kConnectionTroubleFor seconds old, and only when it asks to reconnect.
bool showsConnectionTrouble(const AppModel& model, const ErrorSource& source, const Problem& problem);
// True when the sentence asks the user to connect an account again (a text
// that ends "try again shortly." never does).
bool problemNeedsReconnect(const QString& text);

} // namespace brx::day
