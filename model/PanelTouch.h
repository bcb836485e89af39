#pragma once

// What a panel, a menu, a key or a button does to a card: one vocabulary of
// plain values, built afresh whenever a view is drawn, and carried out by
// list::handlePanelTouch (list/PanelDispatch.h).

#include "foundation/Timestamp.h"
#include "model/MailRefs.h"
#include "model/records/CodingAgent.h"
#include "model/records/SimpleAction.h"

#include <QString>
#include <QUuid>
#include <QtGlobal>
#include <optional>
#include <variant>
#include <vector>

namespace brx {

class AppModel;
struct HandoffStep;
struct Loop;

// When a put-off card comes back: before a meeting (its id), at a time, or
// when they write. Dates compare exactly.
struct LaterChoice {
    enum class Kind { beforeMeeting, until, whenTheyWrite };
    Kind kind = Kind::whenTheyWrite;
    QString meeting;
    Timestamp until;
    friend bool operator==(const LaterChoice&, const LaterChoice&) = default;
};

// One of the panel's buttons. `act` carries one of the card's simple actions;
// the other fifteen carry nothing. Two buttons are equal when they are the
// same case, and for `act` carry equal actions.
class PanelButton {
  public:
    enum class Case {
        act,
        handOff,      // open or close the card's hand-off view
        hold,         // find free time on the calendar for the card
        later,        // opens the later picker; nothing to carry out
        fix,          // opens the coding-agent menu for a fix; nothing to carry out
        draftAgain,   // draft again with times that are free now
        removeHold,   // take the held time off the calendar
        alwaysAllow,  // allow an agent's request now and from now on
        proposeTime,  // draft an e-mail offering two free times
        dropProposal, // drop the offered times and answer the invitation instead
        moveClash,    // find the next free time for a clashing event
        tellInHand,   // tell the reporters it is being worked on
        startAgent,   // opens the coding-agent menu; nothing to carry out
        markAllDone,  // tick off every hand-off step
        openInTerminal,
        openRun,
    };

    // A case without a payload (`act` made here carries "done").
    PanelButton(Case c) : case_(c), act_(c == Case::act ? std::optional<SimpleAction>(SimpleAction::Case::done) : std::nullopt) {}
    static PanelButton act(SimpleAction action) {
        PanelButton b(Case::act);
        b.act_ = std::move(action);
        return b;
    }

    Case which() const { return case_; }
    // The simple action of `act`; none for the other cases.
    const std::optional<SimpleAction>& action() const { return act_; }

    friend bool operator==(const PanelButton&, const PanelButton&) = default;

  private:
    Case case_;
    std::optional<SimpleAction> act_;
};

// The buttons one card offers: the main simple action, those beside it, the
// buttons that do further work, and those that take the card off the list.
struct PanelButtons {
    std::optional<SimpleAction> primary;
    std::vector<SimpleAction> beside;
    std::vector<PanelButton> doing;
    std::vector<PanelButton> closing;
    friend bool operator==(const PanelButtons&, const PanelButtons&) = default;
};

// A touch on a card. Eighteen cases carry a payload, sixteen do not; two
// touches are equal when they are the same case with equal payloads (texts
// exactly, optional folders and answers both none or both equal).
class PanelTouch {
  public:
    enum class Case {
        // with a payload
        button,           // Button
        later,            // LaterChoice
        answer,           // Answer: an agent's question and the option chosen
        fix,              // AgentIn: hand a reported problem to an agent
        rewrite,          // text: the label of a rewrite suggestion
        neverFrom,        // flag: from the sender's whole company
        openItem,         // text: another item's id
        openThread,       // QUuid: an activity-log entry
        startStep,        // StartStep: an agent on a promise card
        useAddress,       // UseAddress: a recipient of an agent's draft
        proposalAnswer,   // optional RSVP: what to answer the invitation
        handOffTo,        // text: an e-mail address
        leaveOutReporter, // Reporter: a reporter key and whether to leave them out
        startIn,          // AgentIn: start an agent on the card
        handOffAgent,     // CodingAgent
        openStepLink,     // number: a hand-off step
        copyStep,         // number
        sendStepDraft,    // number
        // without one
        edit,
        reachAll,
        reachOnly,
        everythingWith,
        openOriginal,
        undoSend,
        fewerFrom,
        inviteAfterSend,
        inThread,
        alsoToChannel,
        confirmMove,
        cancelMove,
        sendHandOff,
        handOffInGmail,
        backToReply,
        tellAgent,
    };

    struct Answer {
        QString question;
        QString option;
        friend bool operator==(const Answer&, const Answer&) = default;
    };
    struct AgentIn {
        CodingAgent agent = CodingAgent::claudeCode;
        std::optional<QString> folder;
        friend bool operator==(const AgentIn&, const AgentIn&) = default;
    };
    struct StartStep {
        QString promise;
        CodingAgent agent = CodingAgent::claudeCode;
        friend bool operator==(const StartStep&, const StartStep&) = default;
    };
    struct UseAddress {
        qint64 index = 0;
        bool known = false;
        friend bool operator==(const UseAddress&, const UseAddress&) = default;
    };
    struct Reporter {
        QString key;
        bool leaveOut = false;
        friend bool operator==(const Reporter&, const Reporter&) = default;
    };
    using Payload = std::variant<std::monostate, PanelButton, LaterChoice, Answer, AgentIn, QString, bool, QUuid,
                                 StartStep, UseAddress, std::optional<RSVP>, Reporter, CodingAgent, qint64>;

    // A case without a payload. A case that needs one gets an empty one.
    PanelTouch(Case c);

    static PanelTouch button(PanelButton b) { return {Case::button, std::move(b)}; }
    static PanelTouch later(LaterChoice choice) { return {Case::later, std::move(choice)}; }
    static PanelTouch answer(QString question, QString option) {
        return {Case::answer, Answer{std::move(question), std::move(option)}};
    }
    static PanelTouch fix(CodingAgent agent, std::optional<QString> folder) {
        return {Case::fix, AgentIn{agent, std::move(folder)}};
    }
    static PanelTouch rewrite(QString label) { return {Case::rewrite, std::move(label)}; }
    static PanelTouch neverFrom(bool company) { return {Case::neverFrom, company}; }
    static PanelTouch openItem(QString id) { return {Case::openItem, std::move(id)}; }
    static PanelTouch openThread(QUuid entry) { return {Case::openThread, entry}; }
    static PanelTouch startStep(QString promise, CodingAgent agent) {
        return {Case::startStep, StartStep{std::move(promise), agent}};
    }
    static PanelTouch useAddress(qint64 index, bool known) { return {Case::useAddress, UseAddress{index, known}}; }
    static PanelTouch proposalAnswer(std::optional<RSVP> answer) { return {Case::proposalAnswer, answer}; }
    static PanelTouch handOffTo(QString email) { return {Case::handOffTo, std::move(email)}; }
    static PanelTouch leaveOutReporter(QString key, bool leaveOut) {
        return {Case::leaveOutReporter, Reporter{std::move(key), leaveOut}};
    }
    static PanelTouch startIn(CodingAgent agent, std::optional<QString> folder) {
        return {Case::startIn, AgentIn{agent, std::move(folder)}};
    }
    static PanelTouch handOffAgent(CodingAgent agent) { return {Case::handOffAgent, agent}; }
    static PanelTouch openStepLink(qint64 step) { return {Case::openStepLink, step}; }
    static PanelTouch copyStep(qint64 step) { return {Case::copyStep, step}; }
    static PanelTouch sendStepDraft(qint64 step) { return {Case::sendStepDraft, step}; }

    Case which() const { return case_; }
    // The payload of the case (std::monostate for the plain cases). Asking
    // for a payload of another case throws std::bad_variant_access.
    template <class T> const T& payload() const { return std::get<T>(payload_); }
    // The payloads by case: the button; the put-off choice; the text of
    // rewrite, openItem and handOffTo; the flag of neverFrom; the number of
    // the three step touches; the agent and folder of fix and startIn.
    const PanelButton& buttonPayload() const { return payload<PanelButton>(); }
    const LaterChoice& laterChoice() const { return payload<LaterChoice>(); }
    const QString& text() const { return payload<QString>(); }
    bool flag() const { return payload<bool>(); }
    qint64 number() const { return payload<qint64>(); }
    const AgentIn& agentIn() const { return payload<AgentIn>(); }

    friend bool operator==(const PanelTouch&, const PanelTouch&) = default;

  private:
    PanelTouch(Case c, Payload p) : case_(c), payload_(std::move(p)) {}
    Case case_;
    Payload payload_;
};

// Whether the card may be put off: not for an approval, a question or a wait.
bool offersLater(const Loop& card);

// What hand-off step number `n` of `card` offers, in this order: open its
// link (a web link, http or https with a host; any other link is not
// offered), copy its text, and send its draft when the card has no agent
// draft of its own. A done step offers nothing.
std::vector<PanelTouch> stepTouches(qint64 n, const HandoffStep& step, const Loop& card);

// True when `link` is a web address with a host: http or https. Links of
// hand-off steps come from agents and mail; nothing else of theirs is opened.
bool isWebLinkWithHost(const QString& link);

} // namespace brx
