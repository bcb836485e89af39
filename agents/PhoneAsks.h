#pragma once

// A coding agent's waiting card offered on the user's phone through the
// system's own service, and the phone's answers handed to the waiting agent
// (agents/PhoneAsks.cpp). All of it runs on the main thread.

#include "agents/PhoneAskWire.h"
#include "model/AgentDecision.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
struct Loop;
struct TurnWork;
} // namespace brx

namespace brx::agents {

// The phone's texts, shown there as they stand.
inline constexpr QStringView kAnswerOnMac = u"Answer it on your computer";
inline constexpr QStringView kAlwaysAllowOnlyOnMac = u"Always allow is only on your computer";
inline constexpr QStringView kOnlyAllowedOnMac = u"This one can only be allowed on your computer";
inline constexpr QStringView kNotWaitingAnyMore = u"It isn't waiting any more";
// The resolution of an ask whose card closed without one.
inline constexpr QStringView kSettled = u"Settled";
// What goes in place of a text whose credentials could not be hidden in time.
inline constexpr QStringView kHiddenText = u"Hidden here: it may hold a password or key";

// Asks go to the phone only with a service session, out of demo mode, and
// with the user's agreement to share data at version 2 or later.
bool canRelayToPhone(const AppModel& model);

// The ask of an approval or question card that has an agent reference, with
// `work` as what the session did; none for any other card and for a question
// card without questions. Every text is masked first
// (foundation/CredentialMask.h); the title is cut to 280 characters, the
// detail to 4,000 (3,999 and "…" when longer). An approval whose detail is
// longer, could not be masked, or that only this computer may allow is
// `macOnly`.
std::optional<PhoneAsk> phoneAskOf(const Loop& card, const std::optional<TurnWork>& work);

// Whether the user seems to sit at this computer: false while the screen is
// locked or the display sleeps, else whether the last input is less than
// 60 s ago; none when neither can be told.
std::optional<bool> atComputerNow(const AppModel& model);

// Offers the open card `cardId` (just raised for a waiting agent) on the
// phone: its entry in `phoneAsks` is made at once, the call runs in a task
// of its own. `transcriptPath` is the agent session's transcript, when the
// hook named one.
void offerAskToPhone(AppModel& model, const QString& cardId, const std::optional<QString>& transcriptPath);

// Tells the service, in a task nobody waits on, that the ask `id` ended
// with `resolution`, and whether the phone's answer ended it. Nothing without
// a service session; a failure changes nothing and is not tried again.
void settlePhoneAsk(AppModel& model, const QString& id, const QString& resolution, bool byPhone);

// The one-second tick's turn: expired asks are forgotten, closed cards leave
// `phoneUnreachable`, and while an ask is relayed the phone's answers are
// taken, at most once per 2 s counted from the previous fetch's start and
// never two at a time.
void tendPhoneAsks(AppModel& model);
// One fetch of the phone's answers and their hand-over, in the service's
// order; an answer that is not applied settles its ask with the reason.
QCoro::Task<> takePhoneAnswers(AppModel& model);

// What became of one answer: handed to the agent, nobody waiting any more,
// or refused (the agent waits, but not on this answer from the phone); the
// text tells the phone why.
struct PhoneAnswerOutcome {
    enum class Case { applied, notWaiting, refused };
    Case kind;
    QString text;
    friend bool operator==(const PhoneAnswerOutcome&, const PhoneAnswerOutcome&) = default;
};
// Hands `answer` to the agent waiting on the card `id` as an answer given
// here would be. An answer for a card never relayed in this run is refused.
PhoneAnswerOutcome applyPhoneAnswer(AppModel& model, const QString& id, const PhoneAnswer& answer);
// The decision `answer` stands for on `card`: answers to every question of a
// question card (each trimmed, none blank), or allow or deny on an approval;
// never an always-allow, and no allow of a detail over 4,000 characters or of
// a request only this computer may allow.
std::optional<AgentDecision> phoneAnswerDecision(const PhoneAnswer& answer, const Loop& card);

} // namespace brx::agents
