#pragma once

// Introductions the user owes, asked both ways: the promise card first
// writes to the person to be introduced, and once they answer it introduces
// the two, or tells the person who asked that it won't work out.

#include "foundation/Timestamp.h"
#include "model/MailRefs.h"
#include "model/records/EmailMessage.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {

class AppModel;
struct Loop;

namespace triage {

// Where the ask of an owed introduction stands.
enum class IntroStage { none, notAsked, waitingForAnswer, answered };

// The person a promise card's introduction asks: its stored `introTo`, else
// the one known person its title names (introTarget, findPersonAddress),
// unless that is the counterpart. None for other kinds of card, promises
// made to the user and "nonotes:" cards. A derived ask is not stored here.
std::optional<IntroAsk> introAsk(const AppModel& model, const Loop& card);

// The name of the person to ask from a promise's title ("Intro Orrin to
// Tamsin Vale" with counterpart Orrin gives "Tamsin Vale"): at most two
// leading capitalised words; none when the title names no such person.
std::optional<QString> introTarget(const QString& title, const QString& counterpartName);

// The one known person (not a company) of that name, with a lower-cased
// address that is neither `leaveOut`, nor the user's own, nor a no-reply
// address; none when nobody or several match.
struct FoundPerson {
    QString name;
    QString email;
    friend bool operator==(const FoundPerson&, const FoundPerson&) = default;
};
std::optional<FoundPerson> findPersonAddress(const AppModel& model, const QString& name,
                                             const std::optional<QString>& leaveOut);

IntroStage introStage(const Loop& card, const AppModel& model);
// The label of the card's main action: "Ask Tamsin", "Ask Tamsin again",
// "Introduce them", "Write to Orrin"; a derived ask only while the card has
// no draft and the AI can draft.
std::optional<QString> introActionTitle(const Loop& card, const AppModel& model);
// The line under a card with a stored ask, by its stage.
std::optional<QString> introStatusLine(const Loop& card, const AppModel& model);
// The short progress words of a card with a stored ask: "Asking Tamsin",
// "Introducing Orrin and Tamsin", "Sending to Orrin".
std::optional<QString> introProgressLine(const Loop& card);

// The change once the ask e-mail went out in `thread`: asked now, the
// draft gone, and the card away for a week unless the answer comes first.
void markIntroAsked(Loop& card, Timestamp now, const std::optional<QString>& thread);
// Whether the message (from `sender`, lower-cased) answers the card's ask:
// an open promise card whose stored, unanswered ask went to the sender in
// the message's thread.
bool answersIntroAsk(const Loop& card, const EmailMessage& message, const QString& sender);
// The change once the answer arrived: answered at its date, its text on the
// card, back in the list at once with a rank of at least 3.2.
void takeIntroAnswer(Loop& card, const EmailMessage& message);
// For a new message: when it answers an ask, takes it onto the card, tells
// the user (not for a demo card), has the next e-mail written and gives
// true. Only one card changes per message.
QCoro::Task<bool> noteIntroAnswer(AppModel& model, EmailMessage message);

} // namespace triage
} // namespace brx
