/*
 * Works out what the hand-off, sending and step rows of the item panel show, and carries out their
 * presses. Changes in the item, the day state and the clock all lead to refresh(), which builds a
 * complete new Shown and tells QML when it differs from the last one. Presses take the opposite
 * way: they look up the live item, check that the action is still offered, and pass a PanelTouch
 * to the ItemBody. The functions in `list` supply the texts, and list::panelTouches decides which
 * actions exist.
 */
#include "itempanel/HandOffRows.h"

#include "model/records/RecipientLine.h"
#include "sending/HandOffs.h"

#include "model/records/AgentDraft.h"
#include "agents/HandoffSteps.h"
#include "agents/HandoffStepsModel.h"
#include "card/SendCountdown.h"
#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "itempanel/ItemBody.h"
#include "itempanel/ItemPanelButtons.h"
#include "itempanel/PanelHelp.h"
#include "list/CardOffers.h"
#include "list/HandOffAgentChoices.h"
#include "list/SimpleActions.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/PanelTouch.h"
#include "model/Toast.h"
#include "model/records/CodingAgent.h"
#include "model/records/FirstName.h"
#include "model/records/HandOffNote.h"
#include "model/records/Person.h"
#include "ui/CapsuleLook.h"
#include "ui/TextLineSpacing.h"
#include "ui/Theme.h"

#include <QQuickTextDocument>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx {

QString list::handOffRecipientName(const Person& person) { return sending::handOffReceiverName(person); }

const HandOffNote* list::handOffNoteFor(const AppModel& model, const QString& loopId) {
    const TextMap<HandOffNote>& notes = dayState(model).handOffNotes();
    const auto note = notes.find(loopId);
    // The pointer leads into the stored notes and is no copy, so use it at once and don't keep it
    // past a change to them.
    return note == notes.end() ? nullptr : &note->second;
}

bool list::handOffSendable(const AppModel& model, const Loop& loop) {
    const HandOffNote* note = handOffNoteFor(model, loop.id);
    return note && loop.status == Loop::Status::open && !trimmedText(note->text).isEmpty();
}

QString list::sendingCountdownText(const AppModel& model, const Loop& loop, Timestamp now) {
    const int seconds = loop.sendAt ? countdownSeconds(*loop.sendAt, now) : 0;
    return countdownText(progressLine(loop, model), false, seconds);
}

QString list::stepPageLabel(const HandoffStep& step) {
    QString host = step.link ? QUrl(step.link->text).host() : QString();
    if (host.startsWith(QLatin1StringView("www.")))
        host = host.mid(4);
    return QStringLiteral("Open ") + (host.isEmpty() ? QStringLiteral("page") : host) + QStringLiteral(" \u2197");
}

QString list::stepSendLabel(const HandoffStep& step) {
    if (!step.draft)
        return QStringLiteral("Send to them");
    return QStringLiteral("Send to ") + firstName(recipientLine(*step.draft), QString());
}

QVariantList list::stepButtonRows(const AppModel& model, const Loop& loop) {
    QVariantList rows;
    if (!loop.steps)
        return rows;
    const std::vector<PanelTouch> offered = list::panelTouches(model, loop);
    // Every step gets a row, even one with no message and no buttons, so that a row's position is
    // also the step's index, which setStep and pressStep expect back.
    for (qsizetype n = 0; n < qsizetype(loop.steps->size()); ++n) {
        const HandoffStep& step = (*loop.steps)[std::size_t(n)];
        QVariantMap row;
        // A step ticked off hides its message, but its buttons still follow what the item offers.
        const bool preview = step.draft && !step.doneAt;
        row.insert(QStringLiteral("preview"), preview);
        row.insert(QStringLiteral("to"), preview ? QStringLiteral("To ") + recipientLine(*step.draft) : QString());
        row.insert(QStringLiteral("text"), preview ? step.draft->text : QString());
        QVariantList buttons;
        // The buttons take their order from `offered`, not from the order of these tests.
        // stepTouch filters the same list for the same three actions, so a button's position here
        // is the index it resolves. A new kind of step button must be added in both places, or
        // presses would reach the wrong action.
        for (const PanelTouch& touch : offered) {
            QString label, symbol;
            int kind = CapsuleLook::Quiet;
            if (touch == PanelTouch::openStepLink(n)) {
                label = stepPageLabel(step);
            } else if (touch == PanelTouch::copyStep(n)) {
                label = QStringLiteral("Copy");
                symbol = QStringLiteral("doc.on.doc");
            } else if (touch == PanelTouch::sendStepDraft(n)) {
                label = stepSendLabel(step);
                kind = CapsuleLook::Tint;
            } else {
                continue;
            }
            buttons.append(QVariantMap{{QStringLiteral("label"), label},
                                       {QStringLiteral("symbol"), symbol},
                                       {QStringLiteral("kind"), kind},
                                       {QStringLiteral("help"), list::touchHelp(model, touch, loop)}});
        }
        row.insert(QStringLiteral("buttons"), buttons);
        rows.append(row);
    }
    return rows;
}

namespace {

// The step action that button `button` of step `step` was drawn for, when
// the item offers it still.
std::optional<PanelTouch> stepTouch(const AppModel& model, const Loop& loop, int step, int button) {
    if (!loop.steps || step < 0 || step >= int(loop.steps->size()) || button < 0)
        return std::nullopt;
    // Rebuilds the button list of this one step as stepButtonRows drew it. If the item offers
    // opening the page and sending but no copying, the list is {open, send}: button 1 is the send,
    // and button 2 gives nothing.
    std::vector<PanelTouch> ofStep;
    for (const PanelTouch& touch : list::panelTouches(model, loop))
        if (touch == PanelTouch::openStepLink(step) || touch == PanelTouch::copyStep(step) ||
            touch == PanelTouch::sendStepDraft(step))
            ofStep.push_back(touch);
    if (button >= int(ofStep.size()))
        return std::nullopt;
    return ofStep[std::size_t(button)];
}

bool offers(const std::vector<PanelTouch>& touches, PanelTouch::Case which) {
    return std::ranges::any_of(touches, [which](const PanelTouch& t) { return t.which() == which; });
}

QString withKey(const QString& help, QStringView key) { return help + list::kKeyGap.toString() + key.toString(); }

} // namespace

HandOffRowsView::HandOffRowsView(windows::ItemBody& body, QObject* parent) : QObject(parent), body_(body) {
    AppModel& model = body_.model();
    clock_.setRunning(false);
    clock_.setClock(*envOf(model).clock);
    // Starts from the present count of send commands, so that one asked for before this panel
    // existed isn't taken for a new one in menuChanged.
    seenSendAsked_ = listState(model).menu().sendAsked;
    const auto again = [this] { refresh(); };
    // `again` captures `this`, and passing `this` as the context ends these connections together
    // with the view.
    connect(&body_, &windows::ItemBody::changed, this, again);
    connect(&dayState(model), &DayState::handOffNotesChanged, this, again);
    // The actions offered (a step's, the send's) follow a hand-off under way
    // and a move to another tracker on offer.
    connect(&dayState(model), &DayState::handingOffChanged, this, again);
    connect(&dayState(model), &DayState::moveOfferChanged, this, again);
    connect(&listState(model), &ListState::menuChanged, this, &HandOffRowsView::menuChanged);
    connect(&clock_, &SecondsClock::ticked, this, again);
    // Fills the rows for the first time; without it they would stay empty until one of the signals
    // above came.
    refresh();
}

QString HandOffRowsView::sendKey() { return list::sendKeyText(); }
QString HandOffRowsView::undoKey() { return list::kUndoKeyText.toString(); }
int HandOffRowsView::keyFont() { return int(GlassType::caption); }
int HandOffRowsView::waitsFont() { return int(GlassType::body); }
int HandOffRowsView::countdownFont() { return int(GlassType::message); }
int HandOffRowsView::sendKind() { return CapsuleLook::Primary; }
int HandOffRowsView::gmailKind() { return CapsuleLook::Quiet; }
int HandOffRowsView::undoKind() { return CapsuleLook::Tint; }
int HandOffRowsView::buttonSize() { return CapsuleLook::Regular; }
double HandOffRowsView::choicesSpacing() { return HandOffAgentChoicesView::choicesSpacing(); }
int HandOffRowsView::choiceKind() { return HandOffAgentChoicesView::choiceKind(); }

QVariantList HandOffRowsView::agentChoices() const { return list::handOffAgentChoiceMaps(shown_.agents); }

void HandOffRowsView::chooseAgent(int index) {
    const Loop* loop = body_.loop();
    if (!loop || index < 0 || size_t(index) >= shown_.agents.size())
        return;
    // The agents stand in the open picker and beside the hand-off note being
    // written; once both are gone (a picker cancelled and fading out), a
    // press hands nothing over.
    const DayState& day = dayState(body_.model());
    const bool offered = day.handingOff() == loop->id ||
                         (day.handOffNotes().contains(loop->id) && loop->status != Loop::Status::sending);
    if (!offered)
        return;
    // The index belongs to the list last drawn, so the agent is taken from there and then checked
    // against the live item, whose offers may have changed since.
    const CodingAgent agent = shown_.agents[size_t(index)].agent;
    if (!list::offersHandOffAgent(body_.model(), *loop, agent))
        return;
    body_.sendWithMotion(PanelTouch::handOffAgent(agent));
}

int HandOffRowsView::previewToFont() { return int(GlassType::caption); }
int HandOffRowsView::previewTextFont() { return int(GlassType::message); }
int HandOffRowsView::stepButtonSize() { return CapsuleLook::Small; }

void HandOffRowsView::spacePreviewLines(QQuickTextDocument* document) {
    spaceTextLines(document ? document->textDocument() : nullptr, previewLineSpacing, this);
}

void HandOffRowsView::setStep(int index, bool done) {
    const Loop* loop = body_.loop();
    // The item may have changed since the row was drawn, so the index is checked against its
    // present steps.
    if (!loop || !loop->steps || index < 0 || index >= int(loop->steps->size()))
        return;
    agents::setHandoffStep(body_.model(), loop->id, index, done);
}

void HandOffRowsView::pressStep(int step, int button) {
    const Loop* loop = body_.loop();
    if (!loop)
        return;
    const std::optional<PanelTouch> touch = stepTouch(body_.model(), *loop, step, button);
    if (!touch)
        return;
    // A send goes out with the panel motion; opening a page or copying a text goes through
    // actTouch.
    if (touch->which() == PanelTouch::Case::sendStepDraft)
        body_.sendWithMotion(*touch);
    else
        body_.actTouch(*touch);
}

// Builds the whole state anew instead of patching single fields: whatever no longer applies falls
// back to Shown's defaults, so a row disappears when its condition ends and no old text is left
// behind.
void HandOffRowsView::refresh() {
    const AppModel& model = body_.model();
    const Loop* loop = body_.loop();
    Shown next;
    const HandOffNote* note = loop ? list::handOffNoteFor(model, loop->id) : nullptr;
    const bool sending = loop && loop->status == Loop::Status::sending;
    std::vector<PanelTouch> touches;
    // Either condition implies that there is a loop, which is what makes `*loop` valid here and in
    // the two blocks below.
    if (note || sending)
        touches = list::panelTouches(model, *loop);
    // The note and the sending state are tested separately, because an item can keep its note
    // while it is being sent. Then both blocks fill their part, but sendEnabled is false, since
    // handOffSendable asks for an open item.
    if (note) {
        const QString name = list::handOffRecipientName(note->person);
        next.handingOff = true;
        next.sendTitle = QStringLiteral("Send to ") + name;
        next.sendEnabled = list::handOffSendable(model, *loop);
        next.sendHelp = withKey(list::touchHelp(model, PanelTouch::Case::sendHandOff, *loop), list::sendKeyText());
        next.offersGmail = offers(touches, PanelTouch::Case::handOffInGmail);
        // Filled when the button is offered and otherwise left empty, so a help text nobody sees
        // can't cause a change signal.
        if (next.offersGmail)
            next.gmailHelp = list::touchHelp(model, PanelTouch::Case::handOffInGmail, *loop);
        next.waitsText = QStringLiteral("Brenvix waits on ") + name + QStringLiteral(" after");
    }
    if (sending) {
        next.sending = true;
        next.countdownText = list::sendingCountdownText(model, *loop, envOf(model).clock->now());
        next.offersUndo = offers(touches, PanelTouch::Case::undoSend);
        if (next.offersUndo)
            next.undoHelp = withKey(list::touchHelp(model, PanelTouch::Case::undoSend, *loop), list::kUndoKeyText);
    }
    if (loop)
        next.agents = list::handOffAgentChoices(model, *loop);
    // Any other item keeps the empty list, and with it showsSteps is false.
    if (loop && loop->kind == Loop::Kind::handoff && loop->steps && !loop->steps->empty()) {
        next.steps = agents::stepRows(*loop->steps);
        // Counts the steps that carry a `doneAt`: with 2 of 3 ticked off this is 2, and the ring's
        // label is made from 2 and 3.
        next.stepsDone = int(std::ranges::count_if(*loop->steps, [](const HandoffStep& s) { return s.doneAt.has_value(); }));
        next.stepsRingLabel = agents::stepsRingLabel(next.stepsDone, qsizetype(loop->steps->size()));
        next.stepButtons = list::stepButtonRows(model, *loop);
    }
    // The countdown ticks only while there are seconds to count.
    if (sending && loop->sendAt)
        clock_.setToward(loop->sendAt->seconds);
    // The clock is set before the comparison below, which may return early: a new `sendAt` can
    // leave the visible text the same and must still reach the clock.
    clock_.setRunning(sending && loop->sendAt);
    // Clock ticks and unrelated model changes come through here as well. Stopping when nothing
    // differs spares QML from reading every property again, as they all share the one `changed`
    // signal. A new visible value therefore belongs in Shown, or its change would go unnoticed.
    if (next == shown_)
        return;
    shown_ = std::move(next);
    emit changed();
}

void HandOffRowsView::send() {
    const Loop* loop = body_.loop();
    // Asks the live item instead of `shown_.sendEnabled`, which is only as fresh as the last
    // refresh.
    if (!loop || !list::handOffSendable(body_.model(), *loop))
        return;
    body_.sendWithMotion(PanelTouch::Case::sendHandOff);
}

void HandOffRowsView::writeInGmail() {
    const Loop* loop = body_.loop();
    // Having a note isn't enough: Gmail must still be among the item's actions, the same test that
    // decides whether refresh() shows the button.
    if (!loop || !list::handOffNoteFor(body_.model(), loop->id) ||
        !offers(list::panelTouches(body_.model(), *loop), PanelTouch::Case::handOffInGmail))
        return;
    body_.actTouch(PanelTouch::Case::handOffInGmail);
}

void HandOffRowsView::undo() {
    const Loop* loop = body_.loop();
    // The send may have gone out between drawing and press; the item is then no longer sending and
    // there is nothing to take back.
    if (!loop || loop->status != Loop::Status::sending ||
        !offers(list::panelTouches(body_.model(), *loop), PanelTouch::Case::undoSend))
        return;
    body_.sendWithMotion(PanelTouch::Case::undoSend);
}

void HandOffRowsView::menuChanged() {
    // The window's Ctrl+Return is this command's key in every look, so the
    // row answers it in every look.
    const Loop* loop = body_.answerSendCommand(seenSendAsked_);
    // menuChanged runs on any change of the menu state, so most calls may have no send command for
    // this panel; a null loop ends them here.
    if (!loop || !list::handOffSendable(body_.model(), *loop))
        return;
    // With the item not in front, the command just brings it there and sends nothing; sending it
    // takes another command.
    if (body_.isFront())
        body_.sendWithMotion(PanelTouch::Case::sendHandOff);
    else
        body_.chooseItem();
}

} // namespace brx
