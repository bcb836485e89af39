#pragma once

// What happens after a card and what came before it with the same person:
// the card's next steps (each with where it stands and what the user can do
// about it) and the lines of its past, newest first. Both are worked out
// afresh when asked for; nothing of them is stored.

#include "foundation/Timestamp.h"
#include "model/PanelTouch.h"
#include "model/LoopEnums.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

struct NextStep {
    // Where the step stands: an offer (a button `text` sending `touch`, which
    // can be pressed now only when `ready`), at work since `since`, done or
    // happening by itself (with its short `text`), started at `since` with
    // nothing heard since, or stopped (its `text`, and a `touch` that tries
    // again when there is one).
    struct State {
        enum class Case { offer, running, done, automatic, started, failed };
        Case which = Case::automatic;
        QString text;
        std::optional<PanelTouch> touch;
        bool ready = false;
        Timestamp since;

        static State offer(QString title, PanelTouch touch, bool ready) {
            return {Case::offer, std::move(title), std::move(touch), ready, {}};
        }
        static State running(Timestamp since) { return {Case::running, {}, std::nullopt, false, since}; }
        static State done(QString text) { return {Case::done, std::move(text), std::nullopt, false, {}}; }
        static State automatic(QString text) { return {Case::automatic, std::move(text), std::nullopt, false, {}}; }
        static State started(Timestamp since) { return {Case::started, {}, std::nullopt, false, since}; }
        static State failed(QString text, std::optional<PanelTouch> retry) {
            return {Case::failed, std::move(text), std::move(retry), false, {}};
        }
        friend bool operator==(const State&, const State&) = default;
    };

    QString id;
    QString itemID;
    // The short time or condition word beside the step.
    QString when;
    // Due today or overdue: its `when` stands out.
    bool pressing = false;
    QString title;
    QString line;
    // The coding agent that carries the step out; none: the app itself.
    std::optional<LoopSource> actor;
    State state;
    QString help;
    // Takes effect only once the card's reply is sent.
    bool afterSend = false;
    friend bool operator==(const NextStep&, const NextStep&) = default;
};

// One line of a card's past: about another card (which it `opens`) or
// something that happened.
struct PastEntry {
    QString id;
    Timestamp at;
    QString text;
    std::optional<QString> opens;
    friend bool operator==(const PastEntry&, const PastEntry&) = default;
};

namespace agents {

// The card's next steps in the order they are shown: the invitation that
// goes after the reply, the promise the reply makes, the agent work on the
// user's other promises to the same person and on the card itself, the
// go-ahead to the card's agent session, the meeting in which to raise it
// and the nudge if the other person does not answer. None for a done card;
// while the card is sending, no new agent offers, go-ahead or prep.
std::vector<NextStep> nextSteps(const AppModel& model, const Loop& card);

// The time a reply card's draft accepts, which its invitation can book once
// the reply goes: the card's picked time, when it is still ahead and the
// draft names its day. None for other cards.
std::optional<DateInterval> inviteSlot(const AppModel& model, const Loop& card);

// The panel actions the card's next steps offer now: the retry of a
// stopped step and every offer that is ready.
std::vector<PanelTouch> stepTouches(const AppModel& model, const Loop& card);

// The go-ahead step of a card with hand-off steps and an agent session that
// can be told the steps are done; none otherwise.
std::optional<NextStep> goAheadStep(const AppModel& model, const Loop& card);

// The user's open promises to the card's person (by address), other than
// the card and not promises made to the user, earliest due first and
// undated ones last.
std::vector<const Loop*> otherPromises(const AppModel& model, const Loop& card);

// At most `limit` lines of what is open between the user and the card's
// person and of what lately happened with them, newest first: not the card
// itself, not a card a next step names, nothing dated after now. None for a
// card from a coding agent or without a person.
std::vector<PastEntry> pastEntries(const AppModel& model, const Loop& card, qsizetype limit);

} // namespace agents

} // namespace brx
