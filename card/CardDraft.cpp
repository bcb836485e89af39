/*
 * Decides what the draft part of a card shows and serves it to the view. The free functions read
 * the loop and the model: draftState settles on a single state, and draftSlots turns that, the
 * title, an agent's draft and the recipients into ordered entries. CardDraftView keeps the loop's
 * id and looks the loop up on each read, so a card that is gone reads as empty text in the state
 * "note". Its signature, reply target and pill motion are cached by refresh(), which has to run
 * after a model change for them to follow and for changed() to tell the view.
 */
#include "card/CardDraft.h"

#include "agents/HandoffSteps.h"
#include "card/CardView.h"
#include "card/DraftBubble.h"
#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "google/GoogleAccounts.h"
#include "list/DraftOptions.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "triage/ReplyRecipients.h"
#include "ui/Appearance.h"
#include <optional>
#include <vector>

namespace brx::list {

bool isEditingDraft(const Loop& loop, const AppModel& model) {
    return coreState(model).editingLoopID() == loop.id;
}

// This looks in a set of ids, while editing and rewriting each compare with a single id: several
// cards can be written at once, but one at most is edited or rewritten.
bool isWritingDraft(const Loop& loop, const AppModel& model) {
    return listState(model).draftingLoopIDs().contains(loop.id);
}

bool isRewritingDraft(const Loop& loop, const AppModel& model) {
    return listState(model).rewritingLoopID() == loop.id;
}

// The order of the tests is the priority. A card that is edited while the AI writes its draft
// stays "editor", so the pill does not take the place of the open editor. An agent draft rules out
// the editor and the display but not the writing pill.
DraftState draftState(const Loop& loop, const AppModel& model) {
    if (isEditingDraft(loop, model) && !loop.agentDraft)
        return DraftState::editor;
    if (isWritingDraft(loop, model))
        return DraftState::writing;
    // A recap whose email is sent falls through to the note state although its draft is still
    // there. Without recap data, or with emailSent anything but true, the draft is displayed.
    if (!loop.agentDraft && loop.draft && !(loop.recap && loop.recap->emailSent == true))
        return DraftState::display;
    return DraftState::note;
}

std::optional<QString> draftSectionTitle(const Loop& loop, const AppModel& model, CardLayout layout) {
    if (layout != CardLayout::detail || !coreState(model).prefs().classicLook || loop.agentDraft)
        return std::nullopt;
    // Writing counts as well as a draft, so the title already stands over the pill: a follow-up
    // with no draft yet but its id in draftingLoopIDs gets "Your nudge".
    if (!isEditingDraft(loop, model) && !loop.draft && !isWritingDraft(loop, model))
        return std::nullopt;
    switch (loop.kind) {
    case Loop::Kind::followUp: return QStringLiteral("Your nudge");
    case Loop::Kind::recap: return QStringLiteral("The recap");
    case Loop::Kind::promise: return QStringLiteral("Your email");
    default: return QStringLiteral("Your reply");
    }
}

std::optional<QString> signatureLine(const AppModel& model, const Loop& loop) {
    const std::optional<QString> signature = google::signatureForDraft(model, loop);
    // A signature of only white space counts as none; otherwise the delimiter would stand alone
    // under the draft.
    if (!signature || signature->trimmed().isEmpty())
        return std::nullopt;
    return QStringLiteral("-- \n") + cardText(*signature, 4000);
}

QString signatureHelp() {
    return QStringLiteral("Your Gmail signature, added when it's sent. Turn this off in Settings \u2192 General.");
}

bool startsEditing(const Loop& loop, bool locked) { return loop.status == Loop::Status::open && !locked; }

void startEditing(AppModel& model, const QString& id) {
    const Loop* loop = findLoop(model, id);
    // The loop is looked up and checked at the moment of the click, so nothing happens for an id
    // that is gone, a card that is not open or a draft under rewrite.
    if (loop && startsEditing(*loop, isRewritingDraft(*loop, model))) coreState(model).setEditingLoopID(id);
}

namespace {

// The draft slot's note in the new look: a blank Reply-To of a mail reply,
// or a reply to a no-reply address. The classic look shows them with the
// message instead.
std::optional<DetailEntry> draftNote(const Loop& loop, const AppModel& model) {
    // Past this line loop.gmail is set, which both notes below rely on when they read replyTo.
    if (coreState(model).prefs().classicLook || !loop.gmail) return std::nullopt;
    DetailEntry entry;
    entry.slot = DetailSlot::draft;
    // The same word draftStateName gives for the note state, so the slot's label names the state
    // whichever way the entry was made.
    entry.label = QStringLiteral("note");
    if (loop.kind == Loop::Kind::reply && trimmedText(loop.gmail->replyTo).isEmpty()) {
        entry.text = QStringLiteral("A reply would only go to you, so nothing is sent.");
        return entry;
    }
    if (loop.repliesToNoReply()) {
        entry.text = QStringLiteral("Replies to ") + cardText(loop.gmail->replyTo, 500) + QStringLiteral(" go nowhere");
        entry.lines = 1;
        return entry;
    }
    return std::nullopt;
}

} // namespace

QString draftStateName(DraftState state) {
    switch (state) {
    case DraftState::editor: return QStringLiteral("editor");
    case DraftState::writing: return QStringLiteral("writing");
    case DraftState::display: return QStringLiteral("display");
    case DraftState::note: return QStringLiteral("note");
    }
    return {};
}

// Keep this in step with the slots draftSlots adds.
bool isDraftSlot(DetailSlot slot) {
    return slot == DetailSlot::sectionLabel || slot == DetailSlot::agentDraft || slot == DetailSlot::editingRecipients ||
           slot == DetailSlot::draft;
}

// Entries are added in the order of the DetailSlot values. A reply edited on the classic item page
// with one recipient gives sectionLabel, editingRecipients and draft labelled "editor". With an
// agent draft and no writing under way, the state is note, so agentDraft is followed by a note
// entry or by nothing.
std::vector<DetailEntry> draftSlots(const Loop& loop, const AppModel& model, CardLayout layout) {
    std::vector<DetailEntry> out;
    auto entry = [](DetailSlot slot, QString text = {}) {
        DetailEntry e;
        e.slot = slot;
        e.text = std::move(text);
        return e;
    };
    if (const std::optional<QString> title = draftSectionTitle(loop, model, layout))
        out.push_back(entry(DetailSlot::sectionLabel, *title));
    if (loop.agentDraft)
        out.push_back(entry(DetailSlot::agentDraft, cardText(loop.agentDraft->text)));
    if (isEditingDraft(loop, model) && !loop.agentDraft) {
        const ReplyRecipients recipients = replyRecipients(loop, true, model);
        // With nobody in To or Cc the block is left out. Its entry carries no text, as the
        // recipients have their own view object.
        if (!recipients.to.empty() || !recipients.cc.empty())
            out.push_back(entry(DetailSlot::editingRecipients));
    }
    const DraftState state = draftState(loop, model);
    if (state != DraftState::note) {
        DetailEntry e = entry(DetailSlot::draft);
        // The entry holds the state's name and not the draft; CardDraftView::text() serves that.
        e.label = draftStateName(state);
        out.push_back(std::move(e));
    } else if (std::optional<DetailEntry> note = draftNote(loop, model)) {
        out.push_back(std::move(*note));
    }
    return out;
}

} // namespace brx::list

namespace brx {

// The model and the context are kept by reference, so both must outlive this object. The refresh()
// here fills the cached values before the first read; its changed() reaches nobody, since nothing
// can be connected yet.
CardDraftView::CardDraftView(AppModel& model, QString loopId, const CardContext& context, QObject* parent)
    : QObject(parent), model_(model), loopId_(std::move(loopId)), context_(context),
      entries_(new CardSlotRows(this)) {
    refresh();
}

// Null once the card is gone. Callers ask anew each time and do not keep the pointer.
const Loop* CardDraftView::loop() const {
    return findLoop(model_, loopId_);
}

void CardDraftView::refresh() {
    const Loop* l = loop();
    signature_ = l ? list::signatureLine(model_, *l) : std::nullopt;
    replyTarget_ = l ? list::replyTarget(*l, model_) : std::nullopt;
    replyTargetWraps_ = l && list::replyTargetWraps(*l, model_);
    replyTargetHelp_ = l ? list::replyTargetHelp(*l, model_) : std::nullopt;
    // Only the step from not rewriting to rewriting reads the motion setting. Over refreshes that
    // see false, true, true it is read once, at the second, so a change of the setting midway
    // leaves the running pill alone. wasRewriting_ starts false, so a view made during a rewrite
    // reads it at once.
    const bool now = rewriting();
    // The desktop's motion setting counts as it is when the rewrite starts.
    if (now && !wasRewriting_)
        pillScales_ = !Appearance::shared().reduceMotion();
    wasRewriting_ = now;
    emit changed();
}

bool CardDraftView::newLook() const {
    return !coreState(model_).prefs().classicLook;
}

QString CardDraftView::state() const {
    const Loop* l = loop();
    if (!l)
        return QStringLiteral("note");
    return list::draftStateName(list::draftState(*l, model_));
}

QString CardDraftView::text() const {
    const Loop* l = loop();
    return l && l->draft ? list::cardText(*l->draft) : QString();
}

QString CardDraftView::agentText() const {
    const Loop* l = loop();
    return l && l->agentDraft ? list::cardText(l->agentDraft->text) : QString();
}

bool CardDraftView::editable() const {
    const Loop* l = loop();
    return l && l->status == Loop::Status::open;
}

bool CardDraftView::rewriting() const {
    return listState(model_).rewritingLoopID() == loopId_;
}

bool CardDraftView::showsOptions() const {
    const Loop* l = loop();
    return l && list::offersDraftOptions(*l, model_);
}

QVariantList CardDraftView::options() const {
    QVariantList out;
    const Loop* l = loop();
    if (!l)
        return out;
    // The title doubles as the option's key: pressOption hands it back to name the chosen one.
    for (const list::DraftOption& option : list::draftOptions(*l, coreState(model_).exactNow))
        out.append(QVariantMap{{QStringLiteral("title"), option.title}, {QStringLiteral("help"), option.help}});
    return out;
}

// Made on the first read and kept, so the constant property returns the same object each time. As
// a child of this view it is deleted with it.
ReplyAllSwitchView* CardDraftView::replyAll() {
    if (!replyAll_)
        replyAll_ = new ReplyAllSwitchView(model_, loopId_, this);
    return replyAll_;
}

ReplyRecipientsView* CardDraftView::recipients() {
    if (!recipients_)
        recipients_ = new ReplyRecipientsView(model_, loopId_, this);
    return recipients_;
}

QVariantMap CardDraftView::look() {
    return {
        // The draft box and the writing pill's box.
        {QStringLiteral("boxPadX"), 11},
        {QStringLiteral("boxPadY"), 9},
        {QStringLiteral("boxRadius"), 10},
        {QStringLiteral("boxSpacing"), 4},
        {QStringLiteral("pillMinHeight"), 64},
        {QStringLiteral("editorPad"), 6},
        {QStringLiteral("editorBorderOpacity"), 0.5},
        {QStringLiteral("bodySize"), 13.5},
        {QStringLiteral("lineGap"), 2},
        {QStringLiteral("sectionTop"), 2},
        // The option row and its chips.
        {QStringLiteral("optionSpacing"), 6},
        {QStringLiteral("chipPadX"), 9},
        {QStringLiteral("chipPadY"), 3.5},
        {QStringLiteral("chipTextSize"), 11.5},
        {QStringLiteral("chipOutlineOpacity"), 0.12},
        // The bubble: its column, paddings and corners (the small one marks
        // an outgoing message).
        {QStringLiteral("areaLead"), 24},
        {QStringLiteral("areaSpacing"), 5},
        {QStringLiteral("bubblePadX"), 13},
        {QStringLiteral("bubblePadY"), 10},
        {QStringLiteral("bubbleRadius"), 16},
        {QStringLiteral("bubbleTailRadius"), 5},
        {QStringLiteral("signatureOpacity"), 0.75},
        {QStringLiteral("pillFromScale"), 0.9},
    };
}

void CardDraftView::setEntries(const QVariantList& entries) { entries_->followEntries(entries); }

void CardDraftView::startEditing() { list::startEditing(model_, loopId_); }

void CardDraftView::pressOption(const QString& title) { list::pressDraftOption(model_, loopId_, title); }

// The motion is chosen before the step changes. When the parent is not a LoopCardView the cast
// gives null and the step is set without it.
void CardDraftView::setStep(int index, bool done) {
    // The card's motion for the change, chosen as the desktop asks now.
    if (auto* card = qobject_cast<LoopCardView*>(parent()))
        card->chooseMotion();
    // A step the card does not have is left alone there.
    agents::setHandoffStep(model_, loopId_, index, done);
}

} // namespace brx
