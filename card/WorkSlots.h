#pragma once

// The work slots of a card's detail content: a coding agent's plan waiting
// for approval, what an agent asks about, the parts of a meeting recap and
// of a customer fix, hand-off steps, the preview of a calendar hold and the
// hand-off picker. Each is present or absent by the loop and the model;
// most place a view of another area, given what it shows here.

#include "model/Loop.h"
#include "model/records/HoldPreview.h"
#include "card/CardDetail.h"
#include "card/DiffDetail.h"
#include "card/PlanDetail.h"

#include <QString>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace brx {

class AppModel;
struct Loop;

namespace list {

// One hand-off step as the steps view shows it.
struct StepRow {
    QString title;
    // Shown under the next step only.
    std::optional<QString> detail;
    bool done = false;
    // The first step not done.
    bool next = false;
};

// What a work slot shows; only the part of its view is set.
struct WorkContent {
    enum class View { planAsk, planDetail, diffDetail, plainDetail, meetingRecap, fixParts, steps, holdPreview, handOff };
    View view = View::plainDetail;
    // The plan waiting for approval (styled text of it as written) and its
    // quote's label.
    QString plan;
    QString planLabel;
    // An agent's detail read as a plan or a change list, and the most rows
    // it shows.
    std::optional<PlanDetail> planDetail;
    std::optional<DiffDetail> diffDetail;
    int lines = 0;
    // The agent's detail as plain text: at most `lines` lines, the first
    // ones, or the last ones when `cutAtStart`.
    QString plainText;
    bool cutAtStart = false;
    // The steps and the label above them (a promise's only).
    std::optional<QString> stepsLabel;
    QString stepsSymbol;
    std::vector<StepRow> steps;
    // The same steps as the card holds them (their marks, rails and the
    // next step's detail parts come from them).
    HandoffStepList handedSteps;
    // The hold preview's state.
    std::optional<HoldPreview::State> hold;
    // Room above the view.
    double topPadding = 0;
};

// Slot 5: a promise's plan, before work started, when a coding agent can
// take it.
std::optional<DetailEntry> planSlot(const Loop& loop, const AppModel& model);

// Slot 15: the agent's detail, by kind and tool: a plan, a change list, the
// plain text, or nothing (a question that is no review request).
std::optional<DetailEntry> agentDetailSlot(const Loop& loop, bool isFocused);

// Slots 20 to 24, in order: meeting-recap parts, fix parts, steps, hold
// preview, hand-off picker.
std::vector<DetailEntry> workSlotsAfterDraft(const Loop& loop, const AppModel& model);

// The work slot's part of the map a view reads.
QVariantMap workSlotMap(const WorkContent& work);

} // namespace list
} // namespace brx
