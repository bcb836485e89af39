#pragma once

// The actions offered on an entry in the simple look (send, nudge, done,
// allow and the others), and their button labels.

#include "model/records/CodingAgent.h"
#include "foundation/Url.h"

#include <QString>

namespace brx {

// The agent's name on a button that starts it: "Claude Code", "Codex",
// "Cursor", "Grok Bot", "Copy prompt".
QString codingAgentButtonName(CodingAgent agent);

// One action; four cases carry a value (the agent to start in, the person to
// write to, the place to open in, the pull request to review). Two actions
// are equal when they are the same case with equal values.
class SimpleAction {
  public:
    enum class Case {
        start,
        writeTo,
        open,
        review,
        send,
        nudge,
        sendAgentDraft,
        draftReply,
        done,
        stopWaiting,
        dismiss,
        skip,
        gotIt,
        nextStep,
        notForMe,
        notMine,
        remove,
        allow,
        deny,
        answerInTerminal,
        notNow,
        accept,
        maybe,
        decline,
        sendRecap,
        closeLoop,
    };

    // A case without a value; the four cases with one are made by the
    // functions below (a value-carrying case made here carries an empty one).
    SimpleAction(Case c) : case_(c) {}

    static SimpleAction start(CodingAgent agent);
    // The person's first name.
    static SimpleAction writeTo(QString name);
    // The name of the place the entry opens in ("Gmail").
    static SimpleAction open(QString place);
    // The address of the pull request.
    static SimpleAction review(Url pullRequest);

    Case which() const { return case_; }
    // The agent of `start` (claudeCode for the other cases).
    CodingAgent agent() const { return agent_; }
    // The name of `writeTo` or the place of `open` (empty for the others).
    const QString& text() const { return text_; }
    // The pull request of `review` (empty for the others).
    const Url& url() const { return url_; }

    // The button label: "Start in Claude Code", "Write to Ann", "Send",
    // "Don’t allow" and so on.
    QString title() const;

    // Values are compared exactly, code unit by code unit.
    friend bool operator==(const SimpleAction& a, const SimpleAction& b) {
        return a.case_ == b.case_ && a.agent_ == b.agent_ && a.text_ == b.text_ && a.url_ == b.url_;
    }

  private:
    Case case_;
    CodingAgent agent_ = CodingAgent::claudeCode;
    QString text_;
    Url url_;
};

} // namespace brx
