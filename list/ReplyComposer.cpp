/*
 * Works out what a card's reply editor shows (the draft, its locks, the edit button, rewrite chips
 * and flagged words) and passes the user's input on. Signals from the body, the core and the list
 * each rebuild the whole state, and `changed` is emitted only when the result differs. Input goes
 * the other way: most handlers check the state last built before they call the body.
 */
#include "list/ReplyComposer.h"

#include "list/CardAction.h"
#include "list/CardOffers.h"
#include "list/ItemPanelButtons.h"
#include "list/PanelHelp.h"
#include "list/PanelTouch.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/records/ListKey.h"
#include "windows/ItemBody.h"

#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace brx {

namespace list {

// Returns the first 160 characters of the first line that long, else the whole draft. Lines are
// measured one by one, so two lines of 100 stay under the limit while one of 200 is cut to 160.
QString composerSizingText(const QString& draft) {
    constexpr qsizetype kWiderThanTheBubble = 160;
    qsizetype start = 0;
    while (start <= draft.size()) {
        qsizetype end = draft.indexOf(u'\n', start);
        if (end < 0)
            end = draft.size();
        if (end - start >= kWiderThanTheBubble)
            return draft.mid(start, kWiderThanTheBubble);
        start = end + 1;
    }
    // The extra space gives an empty draft some text to measure, and a draft ending in a line feed
    // a character on its last line.
    return draft + u' ';
}

QString sendingEditHelp() { return QStringLiteral("It's going out as it is. Undo to change it"); }

ReplyComposerState replyComposerState(const AppModel& model, const Loop& loop, const windows::ItemBody& body) {
    ReplyComposerState s;
    s.shown = true;
    s.draft = body.draft();
    s.editing = body.editing();
    s.sending = loop.status == Loop::Status::sending;
    const std::optional<QString>& rewritingId = model.list().rewritingLoopID();
    s.rewriting = rewritingId && *rewritingId == loop.id;
    // Wider than `sending`: any status but open locks the editor, and so does a rewrite of this
    // very card. setDraft and setEditing go by it.
    s.locked = loop.status != Loop::Status::open || s.rewriting;

    const ListKey edit = ListKey::of(ListKey::Kind::edit);
    // Sending is tested first: the button then shows with a help that says why it can't be used,
    // and editEnabled, which pressEdit tests, is not set.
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

    for (const RewriteOffer& offer : rewriteOffers(model, loop)) {
        // Titles and helps are pushed in pairs, as are the mark starts and ends below; chips() and
        // marks() read both lists at one index.
        s.chipTitles.push_back(offer.label);
        s.chipHelps.push_back(touchHelp(model, PanelTouch::rewrite(offer.label), loop));
    }

    for (const TextRange& range : body.flaggedDraftWords().ranges) {
        s.markStarts.push_back(int(range.start));
        s.markEnds.push_back(int(range.end));
    }
    s.lookPulse = body.lookPulse();
    return s;
}

} // namespace list

ReplyComposerView::ReplyComposerView(windows::ItemBody& body, QObject* parent) : QObject(parent), body_(body) {
    auto again = [this] { refresh(); };
    connect(&body_, &windows::ItemBody::changed, this, again);
    connect(&body_, &windows::ItemBody::draftChanged, this, again);
    CoreState& core = body_.model().core();
    connect(&core, &CoreState::loopsChanged, this, again);
    connect(&core, &CoreState::prefsChanged, this, again);
    connect(&body_.model().list(), &ListState::rewritingLoopIDChanged, this, again);
    connect(&body_.model().list(), &ListState::draftingLoopIDsChanged, this, again);
    // Builds the first state at once, as no signal need come before the view reads it.
    refresh();
}

void ReplyComposerView::refresh() {
    const Loop* loop = body_.loop();
    list::ReplyComposerState next =
        loop ? list::replyComposerState(body_.model(), *loop, body_) : list::ReplyComposerState{};
    if (next == state_)
        return;
    state_ = std::move(next);
    emit changed();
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
    QTextDocument* text = document ? document->textDocument() : nullptr;
    if (!text)
        return;
    const auto apply = [text] {
        for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
            QTextBlockFormat format = block.blockFormat();
            if (format.lineHeightType() == QTextBlockFormat::LineDistanceHeight &&
                format.lineHeight() == list::ReplyComposerLayout::lineSpacing)
                continue;
            format.setLineHeight(list::ReplyComposerLayout::lineSpacing, QTextBlockFormat::LineDistanceHeight);
            // Part of the edit that made the line, so undoing takes both.
            QTextCursor cursor(block);
            cursor.joinPreviousEditBlock();
            cursor.setBlockFormat(format);
            cursor.endEditBlock();
        }
    };
    // Setting a format changes the text again: the second pass finds
    // nothing to do.
    connect(text, &QTextDocument::contentsChanged, this, apply);
    // Lines already in the document get the spacing now; later edits reach it through the
    // connection, which Qt drops when the document or this object goes, so `text` is not used
    // after its end.
    apply();
}

void ReplyComposerView::setDraft(const QString& text) {
    // A locked bubble takes no typing (the editor is read-only then too).
    if (state_.locked || !state_.shown)
        return;
    body_.setDraft(text);
}

void ReplyComposerView::setEditing(bool on) {
    // Only turning editing on is checked: a card that locks while being edited can still be left.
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

void ReplyComposerView::pressChip(const QString& title) {
    // The title must still be among the chips last built, since the offers may change between
    // drawing and press.
    if (state_.rewriting || std::ranges::find(state_.chipTitles, title) == state_.chipTitles.end())
        return;
    body_.send(PanelTouch::rewrite(title));
}

} // namespace brx
