#pragma once

// The two actions an item offers in front (a primary and a quieter one
// beside it), picked from the item's kind, source and references and from
// a few answers of the model; and carrying one of them out.

#include "model/records/CodingAgent.h"
#include "model/records/SimpleAction.h"
#include "sending/OpenInSource.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::list {

// The pair an item offers; either may be absent.
struct SimpleActions {
    std::optional<SimpleAction> primary;
    std::optional<SimpleAction> secondary;
    friend bool operator==(const SimpleActions&, const SimpleActions&) = default;
};

// What the choice reads of the model besides the item.
struct SimpleActionInputs {
    // The first coding agent offered for the item.
    std::optional<CodingAgent> agent;
    // A reply draft can be asked of the AI for the item now.
    bool canDraft = false;
    // The item is a coding-agent turn held open for the user's next prompt.
    bool held = false;
    // A recap item whose meeting left promises an agent can start now.
    bool recapWork = false;
    // The Google account the item would go from is connected, or none is
    // needed.
    bool accountNoteAbsent = true;
    friend bool operator==(const SimpleActionInputs&, const SimpleActionInputs&) = default;
};

// The pair for `card` given `inputs`: the first rule that matches decides.
SimpleActions chooseSimpleActions(const Loop& card, const SimpleActionInputs& inputs);

// The inputs read from the model for `card`.
SimpleActionInputs simpleActionInputs(const AppModel& model, const Loop& card);

// The pair for `card` as the model stands.
SimpleActions simpleActions(const AppModel& model, const Loop& card);


// Carries out `action` on the item `id`: each case goes to the operation of
// the area that owns the work (sending, closing, agents, invitations). "Write
// to" and "Draft a reply" start tasks that finish later; "Review on GitHub"
// opens only an https page. One press, one action: a send, nudge, agent
// draft, recap, invitation answer or allow/deny goes only from an item that
// is open now, and none of them (nor "Write to") starts while an action on
// the same item is still in flight (model/ActionsInFlight.h).
void performSimpleAction(AppModel& model, const SimpleAction& action, const QString& id);

// The line an item shows in place of its buttons while it is being sent or
// answered, first rule that holds: "Accepting", "Answering maybe",
// "Declining" for an invitation's answer; "Sending to Ana and declining"
// for an answer to proposed times; "Handing to Bo" for a hand-off; "Sending
// to Ana and 2 others" for a fix's note with reporters still to tell;
// "Posting in #design" or "Sending to Bo" for an agent's draft; the recap's
// "Sending the recap and posting in #team"; "Sending to " the introduced
// people, or an introduction's own line; "Nudging"/"Sending" when the reply
// goes elsewhere or to all; "Nudging Ana"; else "Sending to " and the
// reply's names ("Ana and Bo", "all 5").
QString progressLine(const Loop& card, const AppModel& model);

} // namespace brx::list
