#pragma once

// What other people promised the user in a meeting: a follow-up card for each
// ("owed:"), put off until a little after it was due, and the checks that
// close such a card once its person delivers.

#include "foundation/Timestamp.h"
#include "model/LoopEnums.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "connectors/GranolaNotes.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
class GmailClient;
struct Loop;
} // namespace brx

namespace brx::triage {

// Adds an "owed:" + stem + ":" + position card for each found promise of
// another person that has none yet (whatever its status) and is not about
// one of the user's own addresses; gives the cards added, in order.
std::vector<Loop> owedLoopsFromMeeting(AppModel& model, const std::vector<GranolaNotes::FoundPromise>& found,
                                       const QString& title, Timestamp start, Timestamp end,
                                       const Meeting::AttendeeList& attendees, const QString& stem, LoopSource source,
                                       const std::optional<QString>& account);


// Puts the card's held-back address on the card (the user confirmed it) and
// forgets it as held back. Nothing is sent. Nothing happens for a card
// without a held-back address or one that already has an address.
void addHeldOffAddress(AppModel& model, const QString& id);

// Whether `writer` is the person of `card`: by the writer's company domain,
// else by address (the writer's as given, the card's lower-cased), else by
// name; a card without an address also by the writer's name (a company's) or
// first name.
bool writerMatches(const Loop& card, const Person& writer);

// Tests one message of `writer` against the open owed cards it may answer,
// at most three, closing those it delivers on. `channel` is "email" or
// "Slack"; `key` names the message.
QCoro::Task<void> checkDelivery(AppModel& model, Person writer, QString text, QString channel, Timestamp date,
                                QString key);

// Looks in each new owed card's person's mail since the meeting (at most
// three messages a card) for what they promised. A message counts only when
// its own From is the card's address; a card whose address cannot stand in a
// search as one term is skipped.
QCoro::Task<void> checkOwedDelivery(AppModel& model, std::vector<Loop> cards, GmailClient client);

// The text the decisions client judges for one card and message.
QString deliveryPrompt(const Loop& card, const QString& text, const QString& channel);

} // namespace brx::triage
