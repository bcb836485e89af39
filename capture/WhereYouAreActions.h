#pragma once

// What the where-you-are panel does with an item: the Slack desktop link of
// a message, whether a row may send its draft at once, the list of the
// panel's source, the next work morning of "Later", and whether a meeting's
// call link may be offered. Pure functions of their arguments.

#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/records/ListSource.h"

#include <QTimeZone>
#include <QUrl>
#include <optional>

namespace brx {
class AppModel;
struct Preferences;
} // namespace brx

namespace brx::windows {

// "slack://channel?team=T&id=C&message=TS", then "&thread_ts=R" for a reply
// in a thread. Slack's ids only: a team or channel that is not capitals and
// digits, or a ts that is not digits, a point and digits, gives none.
std::optional<QUrl> slackLink(const QString& teamID, const SlackRef& ref);

// True when the row may offer sending at once: the item is open, no recap,
// a draft with text that can go out (a Gmail reply not to a no-reply
// address, or a Slack message), nothing to look at first, and no bracketed
// placeholder left in it.
bool canSendFromPanel(const AppModel& model, const Loop& loop);

// The main list's source for a panel's source; none for items added by hand.
std::optional<ListSource> listSourceFor(LoopSource source);

// "Later: tomorrow morning": the work morning after `now` (the coming one
// before 5 a.m.), at the settings' morning time in `zone`, on one of the
// settings' work days (Monday to Friday when none is valid).
Timestamp nextWorkMorning(Timestamp now, const Preferences& prefs, const QTimeZone& zone);

// A call link the brief offers to join: http or https with a host.
bool isJoinableLink(const QString& link);

} // namespace brx::windows
