/*
 * Gathers what the reply bubble shows into one comparable state and hands the editor's writes and
 * the presses back to the item's body. Signals from the body and the model lead to refresh, or to
 * refreshTyped for a changed draft; both end in take, which stores the new state and signals only
 * the parts that differ. The setters never touch that state: they write to the body, and the view
 * reads the result from there. The mark rectangles are kept apart from it, because they depend on
 * how the editor has laid out its text.
 */
#include "itempanel/ReplyComposer.h"

#include "foundation/APIError.h"
#include "itempanel/ItemBody.h"
#include "itempanel/ItemPanelButtons.h"
#include "itempanel/PanelHelp.h"
#include "list/CardAction.h"
#include "list/CardOffers.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/PanelTouch.h"
#include "model/records/ListKey.h"
#include "ui/TextLineSpacing.h"

#include <QAbstractTextDocumentLayout>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

namespace list {

// Looks at one line at a time and stops at the first with 160 or more characters, so the cost is
// bounded by where that line is. Otherwise the whole draft counts: "Hi\n" gives "Hi\n " and an
// empty draft gives a single space.
QString composerSizingText(const QString& draft) {
    constexpr qsizetype kWiderThanTheBubble = 160;
    qsizetype start = 0;
    // The equal case gives a pass to an empty draft and to the empty line after a trailing line
    // feed. The last pass leaves start at size + 1, which ends the loop.
    while (start <= draft.size()) {
        qsizetype end = draft.indexOf(u'\n', start);
        if (end < 0)
            end = draft.size();
        if (end - start >= kWiderThanTheBubble)
            return draft.mid(start, kWiderThanTheBubble);
        start = end + 1;
    }
    return draft + u' ';
}

QString sendingEditHelp() { return QStringLiteral("It's going out as it is. Undo to change it"); }

namespace {

// Clears first because refreshTyped passes a copy that still holds the old marks. Both lists grow
// together: marks() and layOutMarks count by markStarts and read markEnds at the same index.
void takeMarks(ReplyComposerState& s, const windows::ItemBody& body) {
    s.markStarts.clear();
    s.markEnds.clear();
    for (const TextRange& range : body.flaggedDraftWords().ranges) {
        s.markStarts.push_back(int(range.start));
        s.markEnds.push_back(int(range.end));
    }
}

} // namespace

ReplyComposerState replyComposerState(const AppModel& model, const Loop& loop, const windows::ItemBody& body) {
    ReplyComposerState s;
    s.shown = true;
    s.draft = body.draft();
    s.editing = body.editing();
    s.sending = loop.status == Loop::Status::sending;
    const std::optional<QString>& rewritingId = listState(model).rewritingLoopID();
    s.rewriting = rewritingId && *rewritingId == loop.id;
    // Sending is covered too, as it is a status other than open.
    s.locked = loop.status != Loop::Status::open || s.rewriting;

    const ListKey edit = ListKey::of(ListKey::Kind::edit);
    // Tested before the card's action, so a sending item shows the pencil with its help but leaves
    // editEnabled false, and pressEdit then does nothing. With neither case the pencil stays
    // hidden.
    if (s.sending) {
        s.editShown = true;
        s.editHelp = sendingEditHelp();
    } else if (cardAction(model, edit, loop)) {
        // The edit key has work on the card's row.
        s.editShown = true;
        s.editEnabled = true;
        s.editHelp = touchHelp(model, PanelTouch(PanelTouch::Case::edit), loop) + kKeyGap.toString() +
                     edit.letter().toUpper();
    }

    // Title and help are pushed as a pair, since chips() joins them by index. The title is also
    // the chip's identity: pressChip looks it up here and sends it back as the rewrite to make.
    for (const RewriteOffer& offer : rewriteOffers(model, loop)) {
        s.chipTitles.push_back(offer.label);
        s.chipHelps.push_back(touchHelp(model, PanelTouch::rewrite(offer.label), loop));
    }

    takeMarks(s, body);
    s.lookPulse = body.lookPulse();
    return s;
}

} // namespace list

ReplyComposerView::ReplyComposerView(windows::ItemBody& body, QObject* parent) : QObject(parent), body_(body) {
    auto again = [this] { refresh(); };
    connect(&body_, &windows::ItemBody::changed, this, again);
    // A changed draft takes the short way, which doesn't ask the model for the edit action, the
    // rewrite offers and their tool tips again.
    connect(&body_, &windows::ItemBody::draftChanged, this, [this] { refreshTyped(); });
    CoreState& core = coreState(body_.model());
    connect(&core, &CoreState::loopsChanged, this, again);
    connect(&core, &CoreState::prefsChanged, this, again);
    connect(&listState(body_.model()), &ListState::rewritingLoopIDChanged, this, again);
    connect(&listState(body_.model()), &ListState::draftingLoopIDsChanged, this, again);
    refresh();
}

// Without a loop the state is the default one: not shown, no chips, edit disabled. The guards in
// setDraft, setEditing and the press methods then refuse input.
void ReplyComposerView::refresh() {
    const Loop* loop = body_.loop();
    take(loop ? list::replyComposerState(body_.model(), *loop, body_) : list::ReplyComposerState{});
}

// Everything but the draft and its marks is carried over from the last full refresh. That only
// holds while there is a shown item, so otherwise a full refresh is made.
void ReplyComposerView::refreshTyped() {
    if (!state_.shown || !body_.loop())
        return refresh();
    list::ReplyComposerState next = state_;
    next.draft = body_.draft();
    list::takeMarks(next, body_);
    take(std::move(next));
}

void ReplyComposerView::take(list::ReplyComposerState next) {
    if (next == state_)
        return;
    const bool text = next.draft != state_.draft;
    const bool marks = next.markStarts != state_.markStarts || next.markEnds != state_.markEnds;
    // A copy of the new state with the old draft and marks put back, so whatever still differs is
    // something else. A field added to the state is thereby reported through changed() with no
    // edit here. Typing a letter into an unmarked draft leaves rest equal to state_, and only
    // textChanged goes out.
    list::ReplyComposerState rest = next;
    rest.draft = state_.draft;
    rest.markStarts = state_.markStarts;
    rest.markEnds = state_.markEnds;
    const bool others = rest != state_;
    // The differences are worked out before this line, as it overwrites the old state. The signals
    // come after it, so that a property read in answer to one gives the new value.
    state_ = std::move(next);
    if (text)
        emit textChanged();
    if (marks)
        emit marksChanged();
    if (others)
        emit changed();
}

QVariantList ReplyComposerView::markRects() const {
    QVariantList out;
    out.reserve(qsizetype(markRects_.size()));
    for (const QRectF& r : markRects_)
        out.append(r);
    return out;
}

// Without a document or a layout the list stays empty, which removes the washes of an earlier
// call.
void ReplyComposerView::layOutMarks(QQuickTextDocument* document, double dx, double dy) {
    QTextDocument* text = document ? document->textDocument() : nullptr;
    std::vector<QRectF> rects;
    if (text && text->documentLayout()) {
        QAbstractTextDocumentLayout* layout = text->documentLayout();
        for (std::size_t i = 0; i < state_.markStarts.size(); ++i) {
            const int start = state_.markStarts[i];
            const int end = state_.markEnds[i];
            // A range may run over a line feed, so each block it reaches is visited until one
            // begins at or after its end.
            for (QTextBlock block = text->findBlock(start); block.isValid() && block.position() < end;
                 block = block.next()) {
                // Asking for the block's place lays it out first.
                const QPointF at = layout->blockBoundingRect(block).topLeft();
                const QTextLayout* lines = block.layout();
                if (!lines)
                    continue;
                for (int n = 0; n < lines->lineCount(); ++n) {
                    const QTextLine line = lines->lineAt(n);
                    // Marks count from the start of the document, text lines from the start of
                    // their block. With a block at 10, a mark from 14 to 22 and lines of 8
                    // characters, the first line gives 4 to 8 and the second 8 to 12: two
                    // rectangles.
                    const int from = std::max(start - block.position(), line.textStart());
                    const int to = std::min(end - block.position(), line.textStart() + line.textLength());
                    // The line lies wholly before or after the mark.
                    if (from >= to)
                        continue;
                    const double left = line.cursorToX(from);
                    const double right = line.cursorToX(to);
                    rects.emplace_back(at.x() + dx + left, at.y() + dy + line.y(), right - left, line.height());
                }
            }
        }
    }
    if (rects == markRects_)
        return;
    markRects_ = std::move(rects);
    emit markRectsChanged();
}

QString ReplyComposerView::pencil() { return QStringLiteral("pencil"); }

QVariantList ReplyComposerView::chips() const {
    QVariantList out;
    for (std::size_t i = 0; i < state_.chipTitles.size(); ++i)
        out.append(QVariantMap{{QStringLiteral("title"), state_.chipTitles[i]},
                               {QStringLiteral("help"), state_.chipHelps[i]}});
    return out;
}

QVariantList ReplyComposerView::marks() const {
    QVariantList out;
    for (std::size_t i = 0; i < state_.markStarts.size(); ++i)
        out.append(QVariantMap{{QStringLiteral("start"), state_.markStarts[i]},
                               {QStringLiteral("end"), state_.markEnds[i]}});
    return out;
}

void ReplyComposerView::spaceLines(QQuickTextDocument* document) {
    spaceTextLines(document ? document->textDocument() : nullptr, list::ReplyComposerLayout::lineSpacing, this);
}

void ReplyComposerView::setDraft(const QString& text) {
    // A locked bubble takes no typing (the editor is read-only then too).
    if (state_.locked || !state_.shown)
        return;
    body_.setDraft(text);
}

// Only starting is refused. Ending always goes through, so an editor that loses the focus after
// the bubble was locked can still report it.
void ReplyComposerView::setEditing(bool on) {
    if (on && (state_.locked || !state_.shown))
        return;
    body_.setEditing(on);
}

void ReplyComposerView::leave() { body_.setEditing(false); }

void ReplyComposerView::pressEdit() {
    if (!state_.editEnabled)
        return;
    body_.send(PanelTouch(PanelTouch::Case::edit));
}

// The title must be among the chips shown now, so one that has gone since the press was made is
// dropped.
void ReplyComposerView::pressChip(const QString& title) {
    if (state_.rewriting || std::ranges::find(state_.chipTitles, title) == state_.chipTitles.end())
        return;
    body_.send(PanelTouch::rewrite(title));
}

} // namespace brx
