#include "itempanel/HandOffRows.h"

#include "agents/AgentLaunch.h"
#include "agents/TaskPrompt.h"
#include "foundation/Text.h"
#include "model/records/SimpleAction.h"
#include "list/CardOffers.h"
#include "itempanel/ItemPanelButtons.h"
#include "itempanel/PanelHelp.h"
#include "model/PanelTouch.h"
#include "card/SendCountdown.h"
#include "model/AppModel.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/records/FirstName.h"
#include "model/records/HandOffNote.h"
#include "ui/CapsuleLook.h"
#include "ui/Theme.h"
#include "itempanel/ItemBody.h"

#include <algorithm>
#include <vector>

namespace brx {

QString list::handOffRecipientName(const Person& person) {
    if (person.domain)
        return person.name;
    return firstName(person.name, person.email.value_or(QString()));
}

const HandOffNote* list::handOffNoteFor(const AppModel& model, const QString& loopId) {
    const TextMap<HandOffNote>& notes = model.day().handOffNotes();
    const auto note = notes.find(loopId);
    return note == notes.end() ? nullptr : &note->second;
}

bool list::handOffSendable(const AppModel& model, const Loop& loop) {
    const HandOffNote* note = handOffNoteFor(model, loop.id);
    return note && loop.status == Loop::Status::open && !trimmedText(note->text).isEmpty();
}

QString list::sendingCountdownText(const AppModel& model, const Loop& loop, Timestamp now) {
    const int seconds = loop.sendAt ? countdownSeconds(*loop.sendAt, now) : 0;
    return countdownText(sendingWords(loop, model), false, seconds);
}

namespace {

bool offers(const std::vector<PanelTouch>& touches, PanelTouch::Case which) {
    return std::ranges::any_of(touches, [which](const PanelTouch& t) { return t.which() == which; });
}

QString withKey(const QString& help, QStringView key) { return help + list::kKeyGap.toString() + key.toString(); }

// The agents offered for the item, when an agent can take it at all.
std::vector<CodingAgent> agentChoicesOf(const AppModel& model, const Loop& loop) {
    if (!agents::canHandToAgent(loop))
        return {};
    return agents::codingAgents(model, loop);
}

} // namespace

HandOffRowsView::HandOffRowsView(windows::ItemBody& body, QObject* parent) : QObject(parent), body_(body) {
    AppModel& model = body_.model();
    clock_.setRunning(false);
    clock_.setClock(*model.env().clock);
    seenSendAsked_ = model.list().menu().sendAsked;
    const auto again = [this] { refresh(); };
    connect(&body_, &windows::ItemBody::changed, this, again);
    connect(&model.day(), &DayState::handOffNotesChanged, this, again);
    connect(&model.list(), &ListState::menuChanged, this, &HandOffRowsView::menuChanged);
    connect(&clock_, &SecondsClock::ticked, this, again);
    refresh();
}

QString HandOffRowsView::sendKey() { return list::sendKeyText(); }
QString HandOffRowsView::sendShortcut() { return QString::fromLatin1(list::kSendShortcut); }
QString HandOffRowsView::undoKey() { return list::kUndoKeyText.toString(); }
QString HandOffRowsView::undoShortcut() { return QString::fromLatin1(list::kUndoShortcut); }
int HandOffRowsView::keyFont() { return int(GlassType::caption); }
int HandOffRowsView::waitsFont() { return int(GlassType::body); }
int HandOffRowsView::countdownFont() { return int(GlassType::message); }
int HandOffRowsView::sendKind() { return CapsuleLook::Primary; }
int HandOffRowsView::gmailKind() { return CapsuleLook::Quiet; }
int HandOffRowsView::undoKind() { return CapsuleLook::Tint; }
int HandOffRowsView::buttonSize() { return CapsuleLook::Regular; }
int HandOffRowsView::choiceKind() { return CapsuleLook::Tint; }

QVariantList HandOffRowsView::agentChoices() const {
    QVariantList out;
    for (qsizetype i = 0; i < shown_.agentTitles.size(); ++i)
        out.append(QVariantMap{{QStringLiteral("title"), shown_.agentTitles[i]},
                               {QStringLiteral("help"), shown_.agentHelps[i]}});
    return out;
}

void HandOffRowsView::chooseAgent(int index) {
    const Loop* loop = body_.loop();
    if (!loop || index < 0 || size_t(index) >= shown_.agents.size())
        return;
    const CodingAgent agent = shown_.agents[size_t(index)];
    const std::vector<CodingAgent> live = agentChoicesOf(body_.model(), *loop);
    if (std::ranges::find(live, agent) == live.end())
        return;
    body_.sendWithMotion(PanelTouch::handOffAgent(agent));
}

void HandOffRowsView::refresh() {
    const AppModel& model = body_.model();
    const Loop* loop = body_.loop();
    Shown next;
    const HandOffNote* note = loop ? list::handOffNoteFor(model, loop->id) : nullptr;
    const bool sending = loop && loop->status == Loop::Status::sending;
    std::vector<PanelTouch> touches;
    if (note || sending)
        touches = list::panelTouches(model, *loop);
    if (note) {
        const QString name = list::handOffRecipientName(note->person);
        next.handingOff = true;
        next.sendTitle = QStringLiteral("Send to ") + name;
        next.sendEnabled = list::handOffSendable(model, *loop);
        next.sendHelp = withKey(list::touchHelp(model, PanelTouch::Case::sendHandOff, *loop), list::sendKeyText());
        next.sendKeyOn = next.sendEnabled && body_.isFront() && !body_.glassSea();
        next.offersGmail = offers(touches, PanelTouch::Case::handOffInGmail);
        if (next.offersGmail)
            next.gmailHelp = list::touchHelp(model, PanelTouch::Case::handOffInGmail, *loop);
        next.waitsText = QStringLiteral("Brenvix waits on ") + name + QStringLiteral(" after");
    }
    if (sending) {
        next.sending = true;
        next.countdownText = list::sendingCountdownText(model, *loop, model.env().clock->now());
        next.offersUndo = offers(touches, PanelTouch::Case::undoSend);
        if (next.offersUndo)
            next.undoHelp = withKey(list::touchHelp(model, PanelTouch::Case::undoSend, *loop), list::kUndoKeyText);
        next.undoKeyOn = next.offersUndo && !body_.glassSea();
    }
    if (loop && loop->status == Loop::Status::open)
        for (const CodingAgent agent : agentChoicesOf(model, *loop)) {
            next.agents.push_back(agent);
            next.agentTitles.append(codingAgentButtonName(agent));
            next.agentHelps.append(list::touchHelp(model, PanelTouch::handOffAgent(agent), *loop));
        }
    // The countdown ticks only while there are seconds to count.
    if (sending && loop->sendAt)
        clock_.setToward(loop->sendAt->seconds);
    clock_.setRunning(sending && loop->sendAt);
    if (next == shown_)
        return;
    shown_ = std::move(next);
    emit changed();
}

void HandOffRowsView::send() {
    const Loop* loop = body_.loop();
    if (!loop || !list::handOffSendable(body_.model(), *loop))
        return;
    body_.sendWithMotion(PanelTouch::Case::sendHandOff);
}

void HandOffRowsView::writeInGmail() {
    const Loop* loop = body_.loop();
    if (!loop || !list::handOffNoteFor(body_.model(), loop->id) ||
        !offers(list::panelTouches(body_.model(), *loop), PanelTouch::Case::handOffInGmail))
        return;
    body_.actTouch(PanelTouch::Case::handOffInGmail);
}

void HandOffRowsView::undo() {
    const Loop* loop = body_.loop();
    if (!loop || loop->status != Loop::Status::sending ||
        !offers(list::panelTouches(body_.model(), *loop), PanelTouch::Case::undoSend))
        return;
    body_.sendWithMotion(PanelTouch::Case::undoSend);
}

bool HandOffRowsView::sendKeyPressed() {
    const Loop* loop = body_.loop();
    if (body_.glassSea() || !body_.isFront() || !loop || !list::handOffSendable(body_.model(), *loop))
        return false;
    body_.sendWithMotion(PanelTouch::Case::sendHandOff);
    return true;
}

bool HandOffRowsView::undoKeyPressed() {
    const Loop* loop = body_.loop();
    if (body_.glassSea() || !loop || loop->status != Loop::Status::sending ||
        !offers(list::panelTouches(body_.model(), *loop), PanelTouch::Case::undoSend))
        return false;
    body_.sendWithMotion(PanelTouch::Case::undoSend);
    return true;
}

void HandOffRowsView::menuChanged() {
    // The window's Ctrl+Return is this command's key in every look, so the
    // row answers it in every look.
    const Loop* loop = body_.answerSendCommand(seenSendAsked_);
    if (!loop || !list::handOffSendable(body_.model(), *loop))
        return;
    if (body_.isFront())
        body_.sendWithMotion(PanelTouch::Case::sendHandOff);
    else
        body_.chooseItem();
}

} // namespace brx
