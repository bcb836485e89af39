/*
 * Builds the actions that carry a value and gives an action its button label. Each factory sets
 * the case and then only the field that case uses; the rest stay at their defaults, which matters
 * because equality compares every field. The label is worked out from the case on each call and is
 * not stored.
 */
#include "model/records/SimpleAction.h"

namespace brx {

SimpleAction SimpleAction::start(CodingAgent agent) {
    SimpleAction a(Case::start);
    a.agent_ = agent;
    return a;
}

SimpleAction SimpleAction::writeTo(QString name) {
    SimpleAction a(Case::writeTo);
    a.text_ = std::move(name);
    return a;
}

SimpleAction SimpleAction::open(QString place) {
    SimpleAction a(Case::open);
    a.text_ = std::move(place);
    return a;
}

SimpleAction SimpleAction::review(Url pullRequest) {
    SimpleAction a(Case::review);
    a.url_ = std::move(pullRequest);
    return a;
}

QString codingAgentButtonName(CodingAgent agent) { return codingAgentName(agent, QStringLiteral("Copy prompt")); }

QString SimpleAction::title() const {
    // Labels are not unique: send, sendAgentDraft and sendRecap share "Send", done and nextStep
    // share "Done". Code that must tell actions apart has to use which().
    switch (case_) {
    case Case::start: return QStringLiteral("Start in ") + codingAgentButtonName(agent_);
    // An action made from the bare case has an empty name, which leaves the label as "Write to "
    // with nothing after it.
    case Case::writeTo: return QStringLiteral("Write to ") + text_;
    case Case::open: return QStringLiteral("Open in ") + text_;
    case Case::review: return QStringLiteral("Review on GitHub");
    case Case::send: return QStringLiteral("Send");
    case Case::nudge: return QStringLiteral("Nudge");
    case Case::sendAgentDraft: return QStringLiteral("Send");
    case Case::draftReply: return QStringLiteral("Draft a reply");
    case Case::done: return QStringLiteral("Done");
    case Case::stopWaiting: return QStringLiteral("Stop waiting");
    case Case::dismiss: return QStringLiteral("Dismiss");
    case Case::skip: return QStringLiteral("Skip");
    case Case::gotIt: return QStringLiteral("Got it");
    case Case::nextStep: return QStringLiteral("Done");
    case Case::notForMe: return QStringLiteral("Not for me");
    case Case::notMine: return QStringLiteral("Not mine");
    case Case::remove: return QStringLiteral("Remove");
    case Case::allow: return QStringLiteral("Allow");
    case Case::deny: return QStringLiteral("Don\u2019t allow");
    case Case::answerInTerminal: return QStringLiteral("Answer in terminal");
    case Case::notNow: return QStringLiteral("Not now");
    case Case::accept: return QStringLiteral("Accept");
    case Case::maybe: return QStringLiteral("Maybe");
    case Case::decline: return QStringLiteral("Decline");
    case Case::sendRecap: return QStringLiteral("Send");
    case Case::closeLoop: return QStringLiteral("Close this loop");
    }
    // The switch has no default, so a compiler that warns about unhandled enum values can point
    // out a new case; this line is reached only when no case matched.
    return {};
}

} // namespace brx
