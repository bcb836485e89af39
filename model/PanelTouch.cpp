/*
 * Builds touches and decides which of them a card or a hand-off step offers. A touch pairs a case
 * with a variant payload, and its typed accessors throw when the variant holds another type, so
 * emptyPayload gives a touch made from a bare case the type its readers expect.
 */
#include "model/PanelTouch.h"

#include "model/AgentRefs.h"
#include "model/Loop.h"

#include <QUrl>

namespace brx {

namespace {

// A new case with a payload needs its line here, or it falls to the default and holds
// std::monostate.
PanelTouch::Payload emptyPayload(PanelTouch::Case c) {
    using C = PanelTouch::Case;
    switch (c) {
    case C::button: return PanelButton(PanelButton::Case::later);
    case C::later: return LaterChoice{};
    case C::answer: return PanelTouch::Answer{};
    case C::fix:
    case C::startIn: return PanelTouch::AgentIn{};
    case C::rewrite:
    case C::openItem:
    case C::handOffTo: return QString();
    case C::neverFrom: return false;
    case C::openThread: return QUuid();
    case C::startStep: return PanelTouch::StartStep{};
    case C::useAddress: return PanelTouch::UseAddress{};
    case C::proposalAnswer: return std::optional<RSVP>();
    case C::leaveOutReporter: return PanelTouch::Reporter{};
    case C::handOffAgent: return CodingAgent::claudeCode;
    case C::openStepLink:
    case C::copyStep:
    // The cast picks the variant's qint64 alternative, which number() reads.
    case C::sendStepDraft: return qint64(0);
    default: return std::monostate{};
    }
}

} // namespace

PanelTouch::PanelTouch(Case c) : case_(c), payload_(emptyPayload(c)) {}

bool offersLater(const Loop& card) {
    return card.kind != LoopKind::approval && card.kind != LoopKind::question && card.kind != LoopKind::waiting;
}

bool isWebLinkWithHost(const QString& link) {
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    // QUrl gives the scheme in lower case, so a link typed with "HTTPS" passes too.
    const QString scheme = url.scheme();
    return (scheme == QLatin1String("https") || scheme == QLatin1String("http")) && !url.host().isEmpty();
}

std::vector<PanelTouch> stepTouches(qint64 n, const HandoffStep& step, const Loop& card) {
    std::vector<PanelTouch> touches;
    if (step.doneAt)
        return touches;
    // The link is tested before the touch is made, since the touch carries only the step number.
    if (step.link && isWebLinkWithHost(step.link->text))
        touches.push_back(PanelTouch::openStepLink(n));
    if (step.copy)
        touches.push_back(PanelTouch::copyStep(n));
    if (step.draft && !card.agentDraft)
        touches.push_back(PanelTouch::sendStepDraft(n));
    return touches;
}

} // namespace brx
