/*
 * Holds the item panel together: it owns the body, which carries the item, the look and the
 * measured sizes, and the views that read it, and decides which part stands in which slot. Calls
 * from outside pass through to the body, whose signals lead back to refresh, as do those of the
 * day, list and agents states. refresh works out the slots, starts the item's errands, remakes the
 * parts tied to one item and emits changed when its before and after values differ. The functions
 * in list make the layout decisions; the getters turn them into names for QML.
 */
#include "itempanel/ItemPanel.h"

#include "sending/HandOffNoteView.h"
#include "sending/HandOffPicker.h"

#include "agents/AgentQuestionsModel.h"
#include "agents/NextPromptComposer.h"
#include "card/AgentAnswerRow.h"
#include "day/CalendarPreview.h"
#include "day/StanceLines.h"
#include "foundation/APIError.h"
#include "itempanel/HandOffRows.h"
#include "itempanel/ItemBody.h"
#include "itempanel/ItemContextSections.h"
#include "itempanel/ItemPanelButtons.h"
#include "itempanel/KeyFacts.h"
#include "itempanel/LaterPicker.h"
#include "itempanel/PanelActionRow.h"
#include "itempanel/PanelHeadline.h"
#include "itempanel/PanelMessage.h"
#include "itempanel/PanelRecipients.h"
#include "itempanel/ReplyComposer.h"
#include "itempanel/SendNotice.h"
#include "itempanel/ThenTray.h"
#include "meetings/MeetingNotesFetch.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/PanelTouch.h"
#include "sending/InHandNotes.h"
#include "sending/PutOff.h"
#include "triage/InviteClash.h"
#include "triage/WroteAgainLine.h"

#include <optional>
#include <qcoro/qcorotask.h>
#include <tuple>
#include <utility>

namespace brx {

namespace list {

ItemPanelSlots itemPanelSlots(const windows::ItemBody& body, const Loop& card, const PanelButtons& buttons) {
    const AppModel& model = body.model();
    const DayState& day = dayState(model);
    // A hand-off note changes several slots at once: it can take the reply slot, it hides the
    // recipients and the in-hand notes, and it turns the action into handOff unless the card is
    // being sent.
    const bool note = day.handOffNotes().contains(card.id);
    ItemPanelSlots shown;
    shown.agentAnswer = windows::agentAnswerSlot(model, card);
    // The order of these tests is the priority. A card that is being handed off and already has a
    // note shows the picker, and a draft being written hides the composer.
    if (day.handingOff() && *day.handingOff() == card.id)
        shown.reply = ReplySlot::handOffPicker;
    else if (note)
        shown.reply = ReplySlot::handOffNote;
    else if (listState(model).draftingLoopIDs().contains(card.id))
        shown.reply = ReplySlot::writing;
    else if (windows::showsComposer(card))
        shown.reply = ReplySlot::composer;
    // Sending comes before the note, so a card on its way out shows that even while its note still
    // exists. With neither, the slot keeps its default.
    if (card.status == Loop::Status::sending)
        shown.action = ActionSlot::sending;
    else if (note)
        shown.action = ActionSlot::handOff;
    shown.recipients = !note;
    shown.inHandNotes = !note && !sending::inHandReporters(card).empty();
    // The day state holds one hold preview and one move offer, each naming its loop. One that
    // belongs to another card leaves the flag false here.
    shown.holdPreview = day.holdPreview() && day.holdPreview()->loopID == card.id;
    shown.movePreview = day.moveOffer() && day.moveOffer()->loopID == card.id;
    // Asks whether steps are set, not what they hold, and just for promises and hand-offs.
    shown.steps = (card.kind == Loop::Kind::promise || card.kind == Loop::Kind::handoff) && card.steps.has_value();
    shown.context = body.glassSea();
    // The closing buttons form a cluster when there are some and they do not sit on the page.
    // laterPickerPlace takes this flag to choose between the bar and the page.
    shown.cluster = !buttons.closing.empty() && body.glassActions() != GlassActions::onPage;
    return shown;
}

// A closing action titled "Done" followed by Later gives "Done, Later". Other kinds of button, and
// an act button without an action, add nothing; with no closing buttons the label is empty.
QString clusterLabel(const PanelButtons& buttons) {
    QStringList titles;
    for (const PanelButton& button : buttons.closing) {
        if (button.which() == PanelButton::Case::act && button.action())
            titles.append(button.action()->title());
        else if (button.which() == PanelButton::Case::later)
            titles.append(QStringLiteral("Later"));
    }
    return titles.join(QStringLiteral(", "));
}

LaterPickerPlace laterPickerPlace(bool open, bool cluster, GlassActions place, const std::optional<QRectF>& anchor,
                                  const QSizeF& picker, const QSizeF& panel) {
    // An empty placement means the picker is not shown; refresh tests for exactly that.
    if (!open)
        return {};
    // The bar needs no origin, so the cluster is settled before the anchor is looked at.
    if (cluster)
        return {QStringLiteral("bar"), QPointF(), QStringLiteral("topTrailing")};
    // On the page the picker is placed by its anchor, so without one it stays hidden even though
    // Later is open.
    if (place != GlassActions::onPage || !anchor)
        return {};
    // With the anchor's top at 400 and an origin at y 150, the picker starts above the anchor and
    // gets bottomLeading; an origin at y 430 gives topLeading.
    const QPointF origin = laterPickerOrigin(*anchor, picker, panel);
    return {QStringLiteral("onPage"), origin,
            anchor->top() > origin.y() ? QStringLiteral("bottomLeading") : QStringLiteral("topLeading")};
}

} // namespace list

// Members are initialised in the order the class declares them, not in the order written here.
// body_ must therefore stay declared ahead of the views that are given *body_.
ItemPanelModel::ItemPanelModel(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), body_(new windows::ItemBody(model, this)),
      headline_(new PanelHeadlineView(*body_, this)), message_(new PanelMessageView(*body_, this)),
      keyFacts_(new KeyFactsView(*body_, this)), handOffRows_(new HandOffRowsView(*body_, this)),
      actionRow_(new PanelActionRowView(*body_, this)), composer_(new ReplyComposerView(*body_, this)),
      recipients_(new PanelRecipientsView(*body_, this)), context_(new ItemContextSectionsView(*body_, this)),
      thenTray_(new ThenTrayView(*body_, this)),
      holdPreview_(new CalendarPreviewView(model, CalendarPreviewView::Hold, QString(), this)),
      movePreview_(new CalendarPreviewView(model, CalendarPreviewView::Move, QString(), this)),
      handOffPicker_(new HandOffPickerView(model, QString(), true, this)),
      handOffNote_(new HandOffNoteView(model, QString(), this)),
      inHandNotes_(new InHandNotesView(model, QString(), this)) {
    // Qt calls slots in the order they were connected, and context_ connected to this signal in
    // its constructor, so it has been brought up to date before the panel refreshes.
    connect(body_, &windows::ItemBody::changed, this, &ItemPanelModel::refresh);
    // The send notice names what to look at in the reply as it is typed.
    connect(body_, &windows::ItemBody::draftChanged, this, [this] {
        // Typing updates the reason alone and does not go through refresh; without an item the
        // reason is cleared.
        actionRow_->setReason(body_->loop() ? list::lookFirstNote(*body_) : std::nullopt);
    });
    // The picker's choices are worked out when it first opens for the item.
    connect(body_, &windows::ItemBody::loopIdChanged, this, &ItemPanelModel::dropPicker);
    // These views were made with an empty id and know the item just through setLoopId, unlike the
    // views that read it from the body. A further view of this kind has to be added here.
    connect(body_, &windows::ItemBody::loopIdChanged, this, [this] {
        holdPreview_->setLoopId(body_->loopId());
        movePreview_->setLoopId(body_->loopId());
        handOffPicker_->setLoopId(body_->loopId());
        handOffNote_->setLoopId(body_->loopId());
        inHandNotes_->setLoopId(body_->loopId());
    });
    connect(body_, &windows::ItemBody::motionAsked, this, [this] {
        // Later opens with the motion: its picker is there before the panel
        // places it.
        if (body_->laterOpen() && !picker_)
            remakePicker();
        emit motionAsked();
    });
    connect(body_, &windows::ItemBody::refocusListAsked, this, &ItemPanelModel::refocusListAsked);
    connect(body_, &windows::ItemBody::chosenAsked, this, &ItemPanelModel::chosenAsked);
    // itemPanelSlots and refresh read these states directly, so a change in one of them needs its
    // own way into refresh. New state read there needs a connection here as well.
    DayState& day = dayState(model_);
    connect(&day, &DayState::handOffNotesChanged, this, &ItemPanelModel::refresh);
    connect(&day, &DayState::handingOffChanged, this, &ItemPanelModel::refresh);
    connect(&day, &DayState::holdPreviewChanged, this, &ItemPanelModel::refresh);
    connect(&day, &DayState::moveOfferChanged, this, &ItemPanelModel::refresh);
    connect(&day, &DayState::inviteClashesChanged, this, &ItemPanelModel::refresh);
    connect(&listState(model_), &ListState::draftingLoopIDsChanged, this, &ItemPanelModel::refresh);
    // A waiting item shows its composer only while its agent is held.
    connect(&agentsState(model_), &AgentsState::heldForPromptChanged, this, &ItemPanelModel::refresh);
    // Works out the first state, since no signal has done so yet.
    refresh();
}

ItemPanelModel::~ItemPanelModel() {
    // What was typed is kept while every view still stands; the views go
    // before the body they read.
    body_->saveTypedDraft();
    // body_ is missing from the list on purpose: it is a child of this object, and QObject's
    // destructor deletes it after the views are gone. A deleted child leaves its parent's list, so
    // no view is deleted twice. A new view that reads the body belongs in this list.
    for (QObject* view : std::initializer_list<QObject*>{headline_, message_, keyFacts_, handOffRows_, actionRow_,
                                                         composer_, recipients_, context_, thenTray_,
                                                         holdPreview_, movePreview_, handOffPicker_, handOffNote_,
                                                         inHandNotes_})
        delete view;
}

void ItemPanelModel::setLoopId(const QString& id) {
    body_->setLoopId(id);
}

void ItemPanelModel::setGlassSea(bool on) {
    body_->setGlassSea(on);
}

void ItemPanelModel::setGlassActions(GlassActions place) {
    body_->setGlassActions(place);
}

void ItemPanelModel::setWindowActive(bool active) {
    body_->setWindowActive(active);
}

void ItemPanelModel::askLater() {
    body_->laterAsked();
}

QString ItemPanelModel::loopId() const {
    return body_->loopId();
}

bool ItemPanelModel::glassSea() const {
    return body_->glassSea();
}

bool ItemPanelModel::onPage() const {
    return body_->glassActions() == GlassActions::onPage;
}

bool ItemPanelModel::windowActive() const {
    return body_->windowActive();
}

QString ItemPanelModel::agentAnswer() const {
    // With no default label the compiler can warn about a slot that lacks a name here. The none
    // case falls out to the empty string, which tells QML to show nothing.
    switch (shown_.agentAnswer) {
    case windows::AgentAnswerSlot::questions: return QStringLiteral("questions");
    case windows::AgentAnswerSlot::promptComposer: return QStringLiteral("promptComposer");
    case windows::AgentAnswerSlot::none: break;
    }
    return {};
}

void ItemPanelModel::remakeAgentParts() {
    const Loop* card = body_->loop();
    // Records the item the parts belong to, with an empty id for no item, so that refresh comes
    // here when the item changes and not at each call.
    partsFor_ = card ? card->id : QString();
    // The members are cleared before new parts are made. Without a card they stay null, and the
    // old parts are still released below.
    QObject* oldQuestions = std::exchange(questions_, nullptr);
    QObject* oldComposer = std::exchange(promptComposer_, nullptr);
    QObject* oldStance = std::exchange(stance_, nullptr);
    QObject* oldWroteAgain = std::exchange(wroteAgain_, nullptr);
    if (card) {
        const ItemAgentParts parts = makeItemAgentParts(model_, *card, this);
        questions_ = parts.questions;
        promptComposer_ = parts.promptComposer;
        // The callback given to the wrote-again line may run long after this function has
        // returned, so it holds its own copy of the id and the model's address, not the card
        // pointer or a reference to a local.
        const QString id = card->id;
        AppModel* model = &model_;
        stance_ = new DraftStanceView(model_, id, this);
        wroteAgain_ = triage::WroteAgainLineModel::forCard(
            model_, id, [model, id] { sending::keepAside(*model, id); }, list::ItemPanelLayout::wroteAgainSize, this);
    }
    emit partsChanged();
    // The old ones go once the view has let go of them.
    for (QObject* old : {oldQuestions, oldComposer, oldStance, oldWroteAgain})
        if (old)
            old->deleteLater();
}

QString ItemPanelModel::replySlot() const {
    switch (shown_.reply) {
    case list::ReplySlot::handOffPicker: return QStringLiteral("handOffPicker");
    case list::ReplySlot::handOffNote: return QStringLiteral("handOffNote");
    case list::ReplySlot::writing: return QStringLiteral("writing");
    case list::ReplySlot::composer: return QStringLiteral("composer");
    case list::ReplySlot::none: break;
    }
    return {};
}

// Unlike the reply slot this one is never blank: main, the ordinary case, falls through to its own
// name.
QString ItemPanelModel::actionSlot() const {
    switch (shown_.action) {
    case list::ActionSlot::sending: return QStringLiteral("sending");
    case list::ActionSlot::handOff: return QStringLiteral("handOff");
    case list::ActionSlot::main: break;
    }
    return QStringLiteral("main");
}

// The fade takes up height just while QML has reported, through setMoreBelow, that content lies
// below the visible part.
double ItemPanelModel::fadeHeight() const {
    return body_->thenFit().moreBelow ? list::ItemPanelLayout::fadeHeight : 0;
}

bool ItemPanelModel::laterOpen() const {
    return body_->laterOpen();
}

void ItemPanelModel::setPanelSize(double width, double height) {
    body_->setLaterPanelSize(QSizeF(width, height));
    // The fit is read, changed in one field and written back whole, so the values reported by
    // setContentHeight and setMoreBelow are kept. Those two do the same for their own fields. The
    // panel's height serves twice, for placing the Later picker and as the pane of the fit.
    windows::ThenFit fit = body_->thenFit();
    fit.pane = height;
    body_->setThenFit(fit);
}

void ItemPanelModel::setContentHeight(double height) {
    windows::ThenFit fit = body_->thenFit();
    fit.content = height;
    body_->setThenFit(fit);
}

void ItemPanelModel::setMoreBelow(bool more) {
    windows::ThenFit fit = body_->thenFit();
    fit.moreBelow = more;
    body_->setThenFit(fit);
}

void ItemPanelModel::setPickerSize(double width, double height) {
    body_->setLaterPickerSize(QSizeF(width, height));
}

void ItemPanelModel::setClusterWidth(double width) {
    body_->setClusterWidth(width);
}

void ItemPanelModel::closeLater() {
    body_->closeLater();
}

void ItemPanelModel::runErrands(const Loop& card) {
    // refresh calls this whenever there is an item, so both errands remember what they last ran
    // for. The id is stored before the call, so a refresh set off by the fetch does not start it
    // again. One id is remembered: going from A to B and back to A fetches three times.
    if (notesFor_ != card.id) {
        notesFor_ = card.id;
        meetings::fetchMeetingNotes(model_, card);
    }
    // The key joins the item with the invitation's start and length: item a1 starting at
    // 1700000000 for 1800 seconds gives a1|1700000000.000|1800.000. A moved or resized meeting is
    // thus checked again, while other changes to the card are not.
    const QString clashKey =
        card.invitedFor ? card.id + u'|' + QString::number(card.invitedFor->start.seconds, 'f', 3) + u'|' +
                              QString::number(card.invitedFor->duration, 'f', 3)
                        : QString();
    if (clashKey != clashFor_) {
        // An empty key is stored too, so an invitation that goes away and returns with the same
        // times gets a fresh check.
        clashFor_ = clashKey;
        if (card.invitedFor) {
            QCoro::Task<void> check = triage::checkInviteClash(model_, card.id);
            Q_UNUSED(check); // runs on; its answer lands in the model's clashes
        }
    }
}

void ItemPanelModel::dropPicker() {
    LaterPickerModel* old = picker_;
    if (!old)
        return;
    // The member is cleared and QML told while the old picker still exists; deleteLater then
    // removes it once control is back in the event loop, so a picker whose own code led here is
    // not destroyed under it.
    picker_ = nullptr;
    emit pickerChanged();
    old->deleteLater();
}

void ItemPanelModel::remakePicker() {
    LaterPickerModel* old = picker_;
    picker_ = nullptr;
    // Without an item the old picker is dropped and no new one is made.
    if (!body_->loopId().isEmpty()) {
        LaterPickerModel::Callbacks callbacks;
        // The callbacks keep a bare pointer to this object, which holds because the picker is its
        // child and goes with it. Later is closed first, then the choice is carried out.
        callbacks.choose = [this](const LaterChoice& choice) {
            body_->closeLater();
            body_->chooseLater(choice);
        };
        callbacks.close = [this] { body_->closeLater(); };
        picker_ = new LaterPickerModel(model_, body_->loopId(), std::move(callbacks), this);
    }
    emit pickerChanged();
    if (old)
        old->deleteLater();
}

void ItemPanelModel::refresh() {
    const Loop* card = body_->loop();
    // Copies taken before the members are overwritten, to be compared with the new values at the
    // end.
    const auto seen = std::make_tuple(hasItem_, shown_, clusterLabel_, place_, pickerShown_, loopId(), glassSea(),
                                      onPage(), windowActive(), fadeHeight(), laterOpen());
    hasItem_ = card != nullptr;
    // With no item these keep their defaults and the label stays empty, which clears the previous
    // item's slots.
    list::ItemPanelSlots shown;
    QString label;
    if (card) {
        const PanelButtons buttons = list::shownPanelButtons(model_, *card);
        shown = list::itemPanelSlots(*body_, *card, buttons);
        label = list::clusterLabel(buttons);
    }
    // The send notice names what to look at in the reply as it is typed, or
    // what on the calendar an open invitation clashes with.
    actionRow_->setReason(card ? list::lookFirstNote(*body_) : std::nullopt);
    // Filled just for an open item with a recorded clash. The empty value is passed to the notice
    // as well, which takes an earlier item's clash off it.
    std::optional<InviteClash> clash;
    if (card && card->status == Loop::Status::open)
        if (const auto found = dayState(model_).inviteClashes().find(card->id);
            found != dayState(model_).inviteClashes().end())
            clash = found->second;
    actionRow_->notice()->setClash(clash);
    // The clash read above may not be there yet on the first pass. When the check's answer reaches
    // the day state, inviteClashesChanged brings refresh round again.
    if (card)
        runErrands(*card);
    // Compared by id, so the parts and whatever they hold survive a refresh of the same item.
    if (partsFor_ != (card ? card->id : QString()))
        remakeAgentParts();
    // The picker has to exist before it is placed. Later can be open with none made, for example
    // after dropPicker has run for a new item.
    if (card && body_->laterOpen() && !picker_)
        remakePicker();
    // Uses the cluster flag just worked out, not the one in shown_, which is still the previous
    // pass's until the next assignment.
    const list::LaterPickerPlace place =
        list::laterPickerPlace(body_->laterOpen(), shown.cluster, body_->glassActions(), body_->laterAnchor(),
                               body_->laterPickerSize(), body_->laterPanelSize());
    shown_ = shown;
    clusterLabel_ = label;
    // A closing picker stays where it stood while it fades out.
    pickerShown_ = !place.placement.isEmpty();
    if (pickerShown_)
        place_ = place;
    // Must list the same values in the same order as seen. Comparing once at the end means that
    // several changes in one pass reach QML as one signal.
    if (seen != std::make_tuple(hasItem_, shown_, clusterLabel_, place_, pickerShown_, loopId(), glassSea(),
                                onPage(), windowActive(), fadeHeight(), laterOpen()))
        emit changed();
}

} // namespace brx
