/*
 * Picks what the message area of the panel shows for the current item and exposes the result to
 * QML. messageSlot() tries the cases in a fixed order: a coding agent's turn, the glass look with
 * the message in the item's context, a follow-up, the message text, and last the gist. The choice
 * is a plain MessageSlot value, so the view can compare the new one with the one it holds and stay
 * silent when they are equal. PanelMessageView builds it again on each signal it listens to, and
 * emits changed() only after its state is replaced.
 */
#include "itempanel/PanelMessage.h"

#include "agents/AgentAsks.h"
#include "agents/AgentGlance.h"
#include "card/AgentWorkLine.h"
#include "card/CardDetail.h"
#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "itempanel/ItemBody.h"
#include "itempanel/PanelHeadline.h"
#include "itempanel/PanelMessageText.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/PullDetails.h"
#include "people/ItemContext.h"
#include "trackers/PullSummary.h"
#include "ui/GistLine.h"
#include <optional>

namespace brx {

namespace list {

namespace {

// The context has a message or lines of its own to show.
bool contextHasMessage(const std::optional<ItemSource>& source) {
    return source && (source->message || !source->lines.empty());
}

// Blank text counts as absent, but text that passes is returned untrimmed.
std::optional<QString> present(const std::optional<QString>& text) {
    if (!text || trimmedText(*text).isEmpty())
        return std::nullopt;
    return text;
}

// A coding agent's own words on its item, from the item's message, as the
// agent wrote them (Markdown, drawn escaped by the view).
std::optional<QString> agentMessageText(const Loop& loop) { return loop.snippet(); }

void addPullRequest(MessageSlot& slot, const Loop& loop) {
    slot.pullRequest = pullDetailsLine(loop);
    // Without a line the flag stays false, even if the checks failed, so it never stands alone.
    slot.pullRequestFailed = slot.pullRequest && loop.pullDetails && loop.pullDetails->checks &&
                             *loop.pullDetails->checks == PullDetails::Checks::failed;
}

MessageSlot agentCard(const windows::ItemBody& body, const Loop& loop) {
    MessageSlot slot;
    const std::optional<AgentGlance> glance = agentGlance(body.model(), loop);
    if (glance)
        slot.task = present(glance->task);
    // A question that is not a review request leaves its detail out of the card.
    if (loop.agent && (loop.kind != Loop::Kind::question || agents::isReviewRequest(loop)))
        slot.detail = present(loop.agent->detail);
    slot.agentText = present(agentMessageText(loop));
    if (glance && windows::showsWorkLine(*glance))
        slot.work = glance;
    // With none of the four parts the kind stays none and form() is empty.
    if (slot.task || slot.agentText || slot.detail || slot.work)
        slot.kind = MessageSlot::Kind::agent;
    return slot;
}

// The pull-request line depends on the gist: without a gist the slot stays empty, whatever the
// pull request says.
MessageSlot gistCard(const windows::ItemBody& body, const Loop& loop) {
    MessageSlot slot;
    if (const std::optional<QString> gist = gistCardText(body)) {
        slot.kind = MessageSlot::Kind::gist;
        slot.gist = *gist;
        addPullRequest(slot, loop);
    }
    return slot;
}

} // namespace

std::optional<QString> messageSubject(const windows::ItemBody& body) {
    const Loop* loop = body.loop();
    if (!loop || loop->status != Loop::Status::open)
        return std::nullopt;
    // The subject is compared with both the headline and the item's own title, since the two can
    // differ.
    return subjectWorthShowing(loop->gmail ? std::optional<QString>(loop->gmail->subject) : std::nullopt,
                               headlineTitle(*loop), loop->title);
}

std::optional<QString> gistCardText(const windows::ItemBody& body) {
    const Loop* loop = body.loop();
    if (!loop)
        return std::nullopt;
    // The item's one-line gist, which every item has (its stored gist or
    // the wording of its kind); a blank one makes no card.
    const QString gist = gist::gistText(*loop);
    if (trimmedText(gist).isEmpty() || gist == shortAsk(*loop))
        return std::nullopt;
    // From here on only a repeated title matters, and only where the context shows the message: a
    // gist equal to the title is still returned outside the glass look, beside the composer, or
    // when the context has nothing.
    if (!body.glassSea() || windows::showsComposer(*loop))
        return gist;
    if (!contextHasMessage(itemSource(body.model(), *loop)))
        return gist;
    return gist == headlineTitle(*loop) ? std::nullopt : std::optional<QString>(gist);
}

// Does not test for the glass look itself, so the answer means something only there. No item
// counts as above.
bool messageAbove(const windows::ItemBody& body) {
    const Loop* loop = body.loop();
    if (!loop)
        return true;
    return windows::showsComposer(*loop) || !contextHasMessage(itemSource(body.model(), *loop));
}

QString pullRequestHelp() {
    return QStringLiteral("What the pull request changes, and how its checks stand on its newest commit, from GitHub");
}

MessageSlot messageSlot(const windows::ItemBody& body) {
    const Loop* loop = body.loop();
    if (!loop)
        return {};
    if (loop->isCodingAgentTurn())
        return agentCard(body, *loop);
    const bool composer = windows::showsComposer(*loop);
    // The last two tests are the negation of messageAbove(); change both together, or the message
    // could show twice or not at all.
    if (body.glassSea() && !composer && contextHasMessage(itemSource(body.model(), *loop)))
        return gistCard(body, *loop);
    // Comes before the snippet is read, so a follow-up shows its gist even when it has message
    // text.
    if (loop->kind == Loop::Kind::followUp)
        return gistCard(body, *loop);
    std::optional<QString> text = loop->snippet();
    // A Slack item without a snippet falls back to its title, unless the short ask already says
    // the same.
    if (!text && loop->source == Loop::Source::slack && !loop->title.isEmpty() && loop->title != shortAsk(*loop))
        text = loop->title;
    if (!text)
        return gistCard(body, *loop);
    MessageSlot slot;
    slot.kind = MessageSlot::Kind::text;
    MessageTextInputs inputs = messageTextInputs(*text, loop->source);
    slot.whole = std::move(inputs.whole);
    slot.cleaned = std::move(inputs.cleaned);
    slot.markdown = inputs.markdown;
    slot.more = std::move(inputs.more);
    slot.subject = messageSubject(body);
    if (!body.glassSea()) slot.time = whenShort(loop->receivedAt, coreState(body.model()).exactNow);
    // Half the usual lines while the composer shows in the glass look. The number also sets how
    // many paragraph ends the fold looks at: 4 gives two, 8 gives four.
    slot.foldLines = body.glassSea() && composer ? 4 : 8;
    addPullRequest(slot, *loop);
    return slot;
}

} // namespace list

// The body is held by reference and read on each refresh, so it must outlive this view. The last
// call fills the slot at once instead of waiting for a first signal.
PanelMessageView::PanelMessageView(windows::ItemBody& body, QObject* parent) : QObject(parent), body_(body) {
    const auto again = [this] { refresh(); };
    AppModel& model = body.model();
    connect(&body, &windows::ItemBody::changed, this, again);
    list::onContextChange(model, this, again);
    connect(&sourcesState(model), &SourcesState::googleAccountsChanged, this, again);
    refresh();
}

QString PanelMessageView::form() const {
    switch (slot_.kind) {
    case list::MessageSlot::Kind::agent: return QStringLiteral("agent");
    case list::MessageSlot::Kind::text: return QStringLiteral("text");
    case list::MessageSlot::Kind::gist: return QStringLiteral("gist");
    case list::MessageSlot::Kind::none: break;
    }
    return {};
}

void PanelMessageView::refresh() {
    list::MessageSlot next = list::messageSlot(body_);
    if (next == slot_)
        return;
    // Must run before slot_ is replaced, since it compares with the old glance. A differing glance
    // also makes the slots differ, so changed() always follows a new model.
    if (next.work != slot_.work) {
        if (workLine_)
            workLine_->deleteLater();
        workLine_ = next.work ? new windows::AgentWorkLineModel(*next.work, this) : nullptr;
    }
    slot_ = std::move(next);
    emit changed();
}

} // namespace brx
