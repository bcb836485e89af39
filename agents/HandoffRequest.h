#pragma once

// What a coding agent hands back to the user: a title and the steps left for
// them, posted to the local server's "/handoff" route or through the
// hand_off tool. A request that passes its checks becomes a hand-off card
// (or goes onto the card the agent works on) whose steps the user ticks off.
// A step may carry a message for the user to send, which becomes the step's
// draft.

#include "agents/AgentDraftRequest.h"
#include "foundation/Codec.h"
#include "foundation/Url.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "platform/LocalListener.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <expected>
#include <map>
#include <optional>
#include <vector>

namespace brx {

class AppModel;

struct HandoffRequest {
    struct Step {
#define BRX_HANDOFFREQUEST_STEP_FIELDS(F)                                                                    \
    F(QString, title) F(std::optional<QString>, detail) F(std::optional<QString>, link) F(std::optional<QString>, copy)
        BRX_FIELDS(BRX_HANDOFFREQUEST_STEP_FIELDS)
        // The message the step proposes for the user to send (not a field
        // of the record: the decoder reads it).
        std::optional<agents::AgentDraftRequest> message;

        // The step's link, trimmed, when it is a web address with a host
        // (http or https, in any letter case); none otherwise.
        std::optional<Url> linkURL() const;
    };
    using StepList = std::vector<Step>;

#define BRX_HANDOFFREQUEST_FIELDS(F)                                                                         \
    F(QString, title)                                                                                        \
    F(HandoffRequest::StepList, steps)                                                                       \
    F(std::optional<QString>, project)                                                                       \
    F(std::optional<QString>, id)                                                                            \
    F(std::optional<QString>, agent)                                                                         \
    F(std::optional<QString>, card)
    BRX_FIELDS(BRX_HANDOFFREQUEST_FIELDS)

    // The first check the request fails, as the sentence the agent gets
    // back; none when it may be taken. Titles count trimmed, details and
    // copy texts as given, all in user-perceived characters.
    std::optional<QString> problem() const;
};
BRX_RECORD(HandoffRequest::Step)
BRX_RECORD(HandoffRequest)

// Why a hand-off was refused, in a sentence for the agent.
struct HandoffProblem {
    QString message;
};
using HandoffOutcome = std::expected<Loop, HandoffProblem>;

// A request's JSON, strictly read: the title and the steps, each with its
// title, must be there, and a step's "message" (null reads as none) must
// read as a proposed message; unknown keys are ignored. None for anything
// else.
std::optional<HandoffRequest> decodeHandoffRequest(QByteArrayView json);

// The card id of a hand-off: "handoff:", the agent's source name, ":" and
// the request id lower-cased, every run of characters that are no letter or
// digit made one "-", cut to 64 characters; a new random UUID in place of
// an id that holds no letter or digit.
QString handoffLoopID(const std::optional<QString>& id, LoopSource agent);

namespace agents {

// The "/handoff" route: 405 for a method other than POST, 401 without any
// header, 403 with an "origin" header, 401 without the hook token, 400 with
// {"error": …} for a body that is no request or a refused one; else 200 with
// {"id": the card's id, "steps": its number of steps}. An agent name that
// holds "codex" (any case) is Codex; any other is Claude Code.
QCoro::Task<HTTPResponse> handleHandoff(ModelPointer model, HTTPRequest request);

// Checks the request, makes each step's message into a draft (with the
// request's project when it names none, in the conversation of the card an
// agent was started from, and to the addresses the user knows), and takes
// it for `agent`. Gives the card, or why it was refused (nothing changes
// then).
QCoro::Task<HandoffOutcome> receiveHandoff(ModelPointer model, HandoffRequest request, LoopSource agent);

// Takes a checked request: onto the open card an agent works on that
// `request.card` names, else onto the hand-off card of its id, made or
// refreshed (steps whose title matches a done one stay done while the card
// is open); a new or reopened card is announced. `drafts` are the steps'
// drafts by position.
HandoffOutcome takeHandoff(AppModel& model, const HandoffRequest& request, LoopSource agent,
                           const std::map<qsizetype, AgentDraft>& drafts);

// What the hand_off tool tells the agent about the card its steps are on.
QString handoffToolText(const Loop& card);

} // namespace agents

} // namespace brx
