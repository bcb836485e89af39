#pragma once

// Cards a meeting took care of. After a meeting the meeting-notes pass asks
// the notes service what it settled when a card may hang on it; each open
// reply or follow-up with another attendee, and each due reminder to raise
// something with one, is put to the decisions model once per meeting. A
// clear yes closes the card with an undo toast, a history entry and a quiet
// notification. What a meeting settled is kept for the service's server
// when it reads the user's mail. Each meeting is looked at until it is done
// (its end stored in the settled checks, by its meeting check key).

#include "ai/DecisionsClient.h"
#include "model/Loop.h"
#include "model/records/Meeting.h"
#include "ui/Notifier.h"
#include "connectors/GranolaNotes.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

using SettledList = std::vector<GranolaNotes::Settled>;

// The two yes/no questions: whether the meeting settled a reply or
// follow-up ("settled_in_meeting"), and whether it took care of what a due
// reminder meant to raise ("raised_in_meeting").
DecisionsClient::Question settledInMeetingQuestion();
DecisionsClient::Question raisedInMeetingQuestion();

// Whether to ask the notes service what the meeting `key` names settled:
// not done yet, at least 15 minutes after its end, past its retry time (if
// any), the AI may be asked, and a card here or on the service's server may
// hang on it.
bool shouldAskSettled(const AppModel& model, const Meeting& meeting, const QString& key);

// The meeting's attendees' addresses lower-cased, without the user's own,
// each once, sorted.
TextList otherAttendees(const AppModel& model, const Meeting& meeting);

// The open cards the meeting may have settled, in list order and then by
// rank (highest first, equal ranks keep their order), at most 5: Gmail and
// Slack replies and follow-ups, and due meeting reminders, received before
// the meeting ended, whose person is another attendee, and not read by the
// service's server (a Gmail card of an account whose mail lease the server
// holds, under the consent version 8 or later).
std::vector<Loop> settleCandidates(const AppModel& model, const Meeting& meeting);

// Whether the service's server holds an open Gmail reply or follow-up of
// another attendee received before the meeting ended (consent version 8 or
// later).
bool serverHasSettleCandidates(const AppModel& model, const Meeting& meeting);

// Takes what the notes say the meeting settled. Nothing settled: done when
// asked 2 hours or more after the end, else asked again from then. Otherwise
// the findings are kept (when the service's server reads the user's mail,
// consent version 8 or later) and the cards are judged; the meeting is done
// unless a judge request gave nothing.
QCoro::Task<void> applySettled(AppModel& model, SettledList settled, Meeting meeting, QString key);

// Judges each candidate not asked about for this meeting yet and closes the
// cards the meeting clearly settled; false when a request gave nothing
// (the pairs answered before it stay asked).
QCoro::Task<bool> closeSettled(AppModel& model, SettledList settled, Meeting meeting, QString key);

// The judge's input about `card`: the meeting, its outcomes, what the card
// asks (cut at 2000 characters) between "---" lines.
QString settleDecisionInput(const Loop& card, const Meeting& meeting, const SettledList& settled);

// The resolution of a card the meeting settled.
QString settledResolution(const Loop& card, const Meeting& meeting);

// The notification's title and body, in the short style (the simple window
// in the new look) or the full one.
Notifier::Text settledNoticeText(const Loop& card, const Meeting& meeting, bool shortStyle);

// Posts the quiet notification of a settled card under the card's id (an
// earlier one of the card is replaced); nothing when the kind is muted.
void postSettledNotice(Notifier& notifier, const Loop& card, const Meeting& meeting, bool shortStyle);

} // namespace brx::triage
