#pragma once

// The morning summary: once each work-day morning, the first cards of the
// needs-you list sent to the user's own Slack conversation or from their
// Gmail address to itself, each with a link that opens the card through the
// system's own service. The day's notifications start it (day/DayNotes.h:
// `sendMorningSummary`); the texts are pure functions of their inputs.

#include "foundation/Codec.h"
#include "model/Loop.h"
#include "model/records/GoogleAccount.h"
#include "day/SlackPlanPost.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// The summary shows at most this many cards.
inline constexpr qsizetype kMorningSummaryCards = 3;

// The cards a summary shows, chosen as the Slack plan chooses its cards
// (`listed`, in list order, coding agents' cards left out, hand-offs
// excepted), and how many such cards follow them (`more`).
using MorningSummaryCards = slack::SlackPlanCards;
// Those of the model's needs-you list now.
MorningSummaryCards morningSummaryItems(AppModel& model);

// "<name> wrote in #place" for a card from a Slack channel, else "<name>
// wrote to you on Slack".
QString slackWroteLine(const Loop& card, const QString& name);
// A card's line: its own gist (trimmed, never cut); for a Slack reply,
// follow-up or review, who wrote or hasn't answered; else the card's gist
// text, cut to 119 characters and "…" past 120.
QString morningSummaryLine(const Loop& card);
// "One thing for today" … "Five things for today", then "6 things for today".
QString thingsForToday(qsizetype shown);
// The link that opens the card: `base` with the path "open" and the fragment
// "#card=" with the id, everything but letters, marks, digits and "-._~"
// percent-encoded. An id that is not valid text gives an empty part.
QString cardOpenLink(const QString& id, const QUrl& base);

// The Slack message: the bold greeting, the numbered lines (escaped for
// Slack) with their links, the count of the rest and the signature.
QString morningSummarySlackText(const MorningSummaryCards& cards, const QUrl& base);

// The e-mail's subject and plain-text body. `simpleLook` names the setting's
// place in the simple look's settings.
struct MorningSummaryEmail {
    QString subject;
    QString body;
};
MorningSummaryEmail morningSummaryEmail(const MorningSummaryCards& cards, const QUrl& base, bool simpleLook);

// Whether this computer sends for the source-lease key ("slack:" + team,
// "google:" + address): when it may read the source, or when the service
// itself holds it and this computer may read "holds".
bool mayPostMorningSummary(const AppModel& model, const QString& leaseKey);

// The two sending halves. Each is true when the summary went, and also when
// the outcome is unclear (no answer, a lost connection, a server error: it
// may have gone, so nothing may follow it); false only when it surely did
// not. A Slack post with a ts becomes the model's Slack plan with `ids`; one
// Slack took without a ts went too, and leaves the plan as it was.
QCoro::Task<bool> postMorningSummary(AppModel& model, QString text, QString channel, QString token, TextList ids);
QCoro::Task<bool> emailMorningSummary(AppModel& model, QString subject, QString body, GoogleAccount account);

} // namespace brx::day
