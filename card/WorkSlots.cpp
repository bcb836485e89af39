/*
 * Decides which work slots a card's detail has and what each one holds, then flattens that content
 * into a map for the view. The slot builders fill a WorkContent from the loop and the model and
 * pass it to workEntry, which wraps it in a DetailEntry. The chosen view says which other fields
 * count: workSlotMap reads the plan, diff and hold optionals without checking them, so a builder
 * that picks one of those views must also fill its part. Nothing is kept between calls.
 */
#include "card/WorkSlots.h"

#include "agents/AgentAsks.h"
#include "agents/AgentLaunch.h"
#include "agents/HandoffStepsModel.h"
#include "foundation/APIError.h"
#include "list/ReplyRow.h"
#include "model/AgentRefs.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopProperties.h"
#include "model/ModelParts.h"
#include "model/SyncState.h"
#include "model/records/CodingAgent.h"
#include "model/records/SimpleAction.h"
#include "trackers/OthersToTell.h"
#include "triage/WorkingAgent.h"
#include "ui/InlineMarkdown.h"

#include <memory>
#include <optional>
#include <vector>

namespace brx::list {

namespace {

// Rows of a plan or a change list on a focused card, and on a resting one.
constexpr int kPlanLinesFocused = 14;
constexpr int kDiffLinesFocused = 12;
constexpr int kDetailLinesResting = 4;
// The plain detail of a waiting agent shows its last lines, any other its
// first lines.
constexpr int kWaitingLines = 6;
constexpr int kPlainLines = 4;
// The plan waiting for approval folds after this many lines.
constexpr int kPlanAskLines = 6;

// The line count is copied out before work is moved from. The content is shared and const, so
// copies of the entry point at the same WorkContent.
DetailEntry workEntry(DetailSlot slot, WorkContent work) {
    DetailEntry entry;
    entry.slot = slot;
    entry.lines = work.lines;
    entry.work = std::make_shared<const WorkContent>(std::move(work));
    return entry;
}

// The last `count` lines of `text`, "…" standing for the lines before.
QString lastLines(const QString& whole, int count) {
    // Line breaks that end the text open no line of their own.
    qsizetype end = whole.size();
    // For "a\nb\nc\n" and a count of 2, the final break is dropped, the search steps back over the
    // breaks at 3 and 1, and the result is "…b\nc". A text with no more lines than the count comes
    // back without the "…".
    while (end > 0 && whole[end - 1] == u'\n')
        --end;
    const QString text = whole.left(end);
    qsizetype from = text.size();
    for (int seen = 0; seen < count; ++seen) {
        // Needed for empty text and for a break at index 0: from - 1 would then be -1, which
        // lastIndexOf takes as the last character, and the search would start again from the end.
        if (from <= 0)
            return text;
        from = text.lastIndexOf(u'\n', from - 1);
        if (from < 0)
            return text;
    }
    return QChar(0x2026) + text.mid(from + 1);
}

} // namespace

// Gives nothing once work has started, when the plan has no steps text, or when codingAgents finds
// no agent to take it.
std::optional<DetailEntry> planSlot(const Loop& loop, const AppModel& model) {
    if (loop.kind != Loop::Kind::promise || loop.workStartedAt || !loop.agentPlan || !loop.agentPlan->steps)
        return std::nullopt;
    const std::vector<CodingAgent> agents = agents::codingAgents(model, loop);
    if (agents.empty())
        return std::nullopt;
    WorkContent work;
    work.view = WorkContent::View::planAsk;
    // The plan shows as written, no mark read.
    work.plan = styledPlainText(cardText(*loop.agentPlan->steps));
    // A single agent is named in the label; with several the choice is still open, so the wording
    // stays general.
    work.planLabel = QStringLiteral("Plan for ") +
                     (agents.size() == 1 ? codingAgentButtonName(agents.front()) : QStringLiteral("your coding agent"));
    work.lines = kPlanAskLines;
    return workEntry(DetailSlot::plan, std::move(work));
}

std::optional<DetailEntry> agentDetailSlot(const Loop& loop, bool isFocused) {
    if (!loop.agent || !loop.agent->detail)
        return std::nullopt;
    const QString& detail = *loop.agent->detail;
    // A missing tool becomes an empty string, which matches none of the tool names below, so such
    // an approval falls through to plain text.
    const QString tool = loop.agent->tool.value_or(QString());
    // The view starts as plainDetail, and the branches below only move it to a plan or a change
    // list. A loop kind they don't name therefore keeps the plain form.
    WorkContent work;
    if (loop.kind == Loop::Kind::question) {
        if (!agents::isReviewRequest(loop))
            return std::nullopt;
        work.view = WorkContent::View::planDetail;
    } else if (loop.kind == Loop::Kind::approval && tool == u"ExitPlanMode") {
        work.view = WorkContent::View::planDetail;
    } else if (loop.kind == Loop::Kind::approval &&
               (tool == u"Edit" || tool == u"MultiEdit" || tool == u"Write")) {
        work.view = WorkContent::View::diffDetail;
    }
    switch (work.view) {
    case WorkContent::View::planDetail:
        // The row limit is set first because planDetail is given it as an argument; the change
        // list below does the same.
        work.lines = isFocused ? kPlanLinesFocused : kDetailLinesResting;
        work.planDetail = planDetail(detail, work.lines);
        break;
    case WorkContent::View::diffDetail:
        work.lines = isFocused ? kDiffLinesFocused : kDetailLinesResting;
        work.diffDetail = diffDetail(detail, work.lines);
        break;
    default:
        // Only a waiting agent's text is cut at its start. For other kinds the text isn't cut to
        // kPlainLines here; the count goes on to the view in the map.
        work.cutAtStart = loop.kind == Loop::Kind::waiting;
        work.lines = work.cutAtStart ? kWaitingLines : kPlainLines;
        // A waiting agent's last lines are kept whole, however long the
        // text before them.
        work.plainText = work.cutAtStart ? cardText(lastLines(detail, work.lines)) : cardText(detail);
        break;
    }
    return workEntry(DetailSlot::agentDetail, std::move(work));
}

// The checks are independent, so one loop can get several slots, and the order of the blocks is
// the order of the entries.
std::vector<DetailEntry> workSlotsAfterDraft(const Loop& loop, const AppModel& model) {
    std::vector<DetailEntry> out;
    if (loop.kind == Loop::Kind::recap) {
        WorkContent work;
        work.view = WorkContent::View::meetingRecap;
        work.topPadding = 2;
        out.push_back(workEntry(DetailSlot::meetingRecap, std::move(work)));
    }
    if (loop.kind == Loop::Kind::promise && loop.promise) {
        const bool reporters = loop.promise->reporters && !loop.promise->reporters->empty();
        const QString account = syncState(model).graph.accountID.value_or(QString());
        // Either source is enough: reporters on the promise itself, or a count above zero from
        // reportersOnOtherMac. The slot can thus appear while the promise's own list is empty.
        if (reporters || trackers::reportersOnOtherMac(loop, account) > 0) {
            WorkContent work;
            work.view = WorkContent::View::fixParts;
            work.topPadding = 2;
            out.push_back(workEntry(DetailSlot::fixParts, std::move(work)));
        }
    }
    // The test is for a step list being present, not for it having steps, so an empty list still
    // makes a slot with no rows.
    if ((loop.kind == Loop::Kind::promise || loop.kind == Loop::Kind::handoff) && loop.steps) {
        WorkContent work;
        // The steps view has its own room above it, under the label.
        work.view = WorkContent::View::steps;
        // Only a promise gets a label and symbol; for a hand-off both stay unset and reach the
        // view as empty strings.
        if (loop.kind == Loop::Kind::promise) {
            work.stepsLabel = sourceDisplayName(triage::workingAgent(loop)) + QStringLiteral(" needs you for ") +
                              (loop.steps->size() == 1 ? QStringLiteral("this") : QStringLiteral("these"));
            work.stepsSymbol = QStringLiteral("terminal");
        }
        work.handedSteps = *loop.steps;
        const std::optional<qsizetype> next = loop.nextStepIndex();
        for (qsizetype i = 0; i < qsizetype(loop.steps->size()); ++i) {
            const HandoffStep& step = (*loop.steps)[std::size_t(i)];
            StepRow row;
            row.title = cardText(step.title, 2000);
            row.done = step.doneAt.has_value();
            // Comparing the optional with i is false for each row when there is no next step. If
            // nextStepIndex() gives 1 for three steps, only the second row is next and only it can
            // carry a detail.
            row.next = next == i;
            if (row.next && step.detail)
                row.detail = cardText(*step.detail);
            work.steps.push_back(std::move(row));
        }
        out.push_back(workEntry(DetailSlot::steps, std::move(work)));
    }
    // The day state holds at most one preview, so the loop ID decides which card shows it. The
    // hand-off picker below is matched to its card the same way.
    if (const std::optional<HoldPreview>& preview = dayState(model).holdPreview();
        preview && preview->loopID == loop.id) {
        WorkContent work;
        work.view = WorkContent::View::holdPreview;
        work.hold = preview->state;
        out.push_back(workEntry(DetailSlot::holdPreview, std::move(work)));
    }
    if (dayState(model).handingOff() == loop.id) {
        WorkContent work;
        work.view = WorkContent::View::handOff;
        out.push_back(workEntry(DetailSlot::handOff, std::move(work)));
    }
    return out;
}

QVariantMap workSlotMap(const WorkContent& work) {
    using View = WorkContent::View;
    // Indexed by the enum's value, so names must stay in the order of WorkContent::View: steps has
    // the value 6 and finds "steps" at kViews[6]. A view added in the middle of the enum needs its
    // name at the same place here.
    static const char* const kViews[] = {"planAsk", "planDetail", "diffDetail", "plainDetail", "meetingRecap",
                                         "fixParts", "steps", "holdPreview", "handOff"};
    QVariantMap map{{QStringLiteral("view"), QString::fromLatin1(kViews[int(work.view)])},
                    {QStringLiteral("topPadding"), work.topPadding}};
    switch (work.view) {
    case View::planAsk:
        map.insert(QStringLiteral("plan"), work.plan);
        map.insert(QStringLiteral("planLabel"), work.planLabel);
        map.insert(QStringLiteral("lines"), work.lines);
        break;
    case View::planDetail: {
        QVariantList rows;
        for (const PlanRow& row : work.planDetail->rows)
            rows.append(QVariantMap{{QStringLiteral("text"), row.text}, {QStringLiteral("heading"), row.heading}});
        map.insert(QStringLiteral("rows"), rows);
        // An absent remainder is sent as an empty string, so the key is there for the view either
        // way.
        map.insert(QStringLiteral("more"), work.planDetail->more.value_or(QString()));
        break;
    }
    case View::diffDetail: {
        QVariantList rows;
        for (const DiffRow& row : work.diffDetail->rows)
            rows.append(QVariantMap{{QStringLiteral("text"), row.text}, {QStringLiteral("added"), row.added}});
        map.insert(QStringLiteral("header"), work.diffDetail->header);
        map.insert(QStringLiteral("rows"), rows);
        map.insert(QStringLiteral("more"), work.diffDetail->more.value_or(QString()));
        map.insert(QStringLiteral("spoken"), work.diffDetail->spoken);
        break;
    }
    case View::plainDetail:
        map.insert(QStringLiteral("text"), work.plainText);
        map.insert(QStringLiteral("lines"), work.lines);
        map.insert(QStringLiteral("cutAtStart"), work.cutAtStart);
        break;
    case View::steps: {
        // The rows come from the steps as the card holds them, and then only their titles are
        // replaced by the ones already passed through cardText.
        QVariantList steps = agents::stepRows(work.handedSteps);
        // Bounded by both lists, since the two were built separately and are matched only by
        // index.
        for (qsizetype i = 0; i < steps.size() && i < qsizetype(work.steps.size()); ++i) {
            // toMap returns a copy, so the changed row has to be written back into the list.
            QVariantMap row = steps[i].toMap();
            row.insert(QStringLiteral("title"), work.steps[std::size_t(i)].title);
            steps[i] = row;
        }
        map.insert(QStringLiteral("label"), work.stepsLabel.value_or(QString()));
        map.insert(QStringLiteral("symbol"), work.stepsSymbol);
        map.insert(QStringLiteral("steps"), steps);
        break;
    }
    case View::holdPreview:
        map.insert(QStringLiteral("state"), enumText(work.hold->kind));
        map.insert(QStringLiteral("stateText"), work.hold->text.value_or(QString()));
        break;
    // The recap, fix parts and hand-off views get only the view name and top padding set above.
    default: break;
    }
    return map;
}

} // namespace brx::list
