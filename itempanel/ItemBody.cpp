/*
 * Holds the state of one shown item's reply and panel, and turns presses into touches on the
 * model. The item is looked up by id on demand, while the typed text lives in draft_ and, per
 * item, in a store hung on the model that outlives the body. Model signals drop the cached
 * look-first results, bring in a changed stored draft and pick up requests meant for this item.
 * Those results build on one another (entry reasons, entry check, marks in the typed text), so the
 * caches must be dropped before a signal makes the views read again. perform, act and
 * lookFirstPress save the typed reply before the action runs.
 */
#include "itempanel/ItemBody.h"

#include "data/Focus.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "itempanel/PanelHelp.h"
#include "list/CardAction.h"
#include "list/PanelDispatch.h"
#include "list/ReopenIfShown.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/LookFirst.h"
#include "model/LookFirstConfirm.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/PanelTouch.h"
#include "model/SourcesState.h"
#include "model/records/ListKey.h"
#include "sending/LaterChoices.h"
#include "triage/LongThreads.h"

#include <QGuiApplication>
#include <functional>
#include <optional>
#include <vector>

namespace brx::windows {

namespace {

// What was typed in a body and not saved yet, per item: a body made again
// for the item (its pane came back) starts from it.
class TypedReplies : public QObject {
  public:
    using QObject::QObject;
    // The store is a direct child of the model's object, made on first use and found again by its
    // name. All bodies of one model therefore share it, and it goes when the model's object does.
    static TypedReplies& of(AppModel& model) {
        static const QString name = QStringLiteral("brenvix.typedReplies");
        if (auto* typed = modelObject(model)->findChild<TypedReplies*>(name, Qt::FindDirectChildrenOnly))
            return *typed;
        auto* typed = new TypedReplies(modelObject(model));
        typed->setObjectName(name);
        return *typed;
    }
    TextMap<QString> texts;
};

bool isSendOrNudge(const SimpleAction& action) {
    return action.which() == SimpleAction::Case::send || action.which() == SimpleAction::Case::nudge;
}

// The item's stored draft: the agent draft's text when the item has one,
// else its draft, which may be unset.
std::optional<QString> storedDraftValue(const Loop& loop) {
    // An agent draft wins even when its text is empty; the item's own draft is then not looked at.
    if (loop.agentDraft)
        return loop.agentDraft->text;
    return loop.draft;
}

} // namespace

// Unset and empty become the same here. Code that must tell "no draft" from "an empty draft" uses
// storedDraftValue.
QString storedDraft(const Loop& loop) {
    return storedDraftValue(loop).value_or(QString());
}

bool showsComposer(const Loop& loop) {
    // An agent draft shows the composer even with blank text; the blank test below is for the
    // item's own draft only.
    if (loop.agentDraft)
        return true;
    if (!loop.draft || loop.draft->trimmed().isEmpty())
        return false;
    // An unset emailSent says nothing either way and falls through to true; only a set one
    // decides.
    if (loop.recap && loop.recap->emailSent)
        return !*loop.recap->emailSent;
    return true;
}

AgentAnswerSlot agentAnswerSlot(const AppModel& model, const Loop& loop) {
    if (loop.kind == Loop::Kind::question)
        return AgentAnswerSlot::questions;
    // The kind is tested as well as the id, so a held id on an item of another kind gets no
    // composer.
    if (loop.kind == Loop::Kind::waiting && agentsState(model).heldForPrompt().contains(loop.id))
        return AgentAnswerSlot::promptComposer;
    return AgentAnswerSlot::none;
}

std::vector<LaterMenuEntry> laterMenuEntries(const AppModel& model, const Loop& loop) {
    std::vector<LaterMenuEntry> entries;
    for (sending::LaterChoiceEntry& entry : sending::laterChoices(model, loop)) {
        // The help is worked out before the next line moves the choice out of the entry; the other
        // way round it would read a moved-from choice.
        QString help = list::touchHelp(model, PanelTouch::later(entry.choice), loop);
        entries.push_back({std::move(entry.title), std::move(help), std::move(entry.choice)});
    }
    return entries;
}

// A 200 wide menu on a 30 by 24 button opens at (-170, 28): a negative x means it reaches out to
// the left of the button.
QPointF laterMenuOrigin(const QSizeF& button, double menuWidth) {
    return {button.width() - menuWidth, button.height() + 4};
}

// With a pane of 500 and content of 400, a tray of 101 still fits (501 is not more than 501) and
// one of 102 does not.
bool trayOverflows(const ThenFit& fit, bool hasThen) {
    return hasThen && fit.content + fit.tray > fit.pane + 1;
}

// fit.open counts only while the tray overflows, so an unfolding that is kept has no effect on a
// tray that fits.
ThenForm thenForm(const ThenFit& fit, bool hasThen) {
    if (!hasThen)
        return ThenForm::none;
    if (!trayOverflows(fit, hasThen))
        return ThenForm::tray;
    return fit.open ? ThenForm::foldableTray : ThenForm::line;
}

ItemBody::ItemBody(AppModel& model, QObject* parent) : QObject(parent), model_(model), alive_(&model) {
    CoreState& core = coreState(model_);
    // The caches go first, because the steps after them work from the item as it is now, and
    // changed comes last, so that views read the finished state.
    connect(&core, &CoreState::loopsChanged, this, [this] {
        forgetWorkedOut();
        storedDraftMayHaveChanged();
        restartBriefWait();
        emit changed();
    });
    // The look-first reasons read the settings and the accounts too.
    connect(&core, &CoreState::prefsChanged, this, &ItemBody::forgetWorkedOut);
    connect(&sourcesState(model_), &SourcesState::googleAccountsChanged, this, &ItemBody::forgetWorkedOut);
    // The two requests below are single values in the shared core state. Every body hears of them,
    // and the one whose id matches takes the request and clears it.
    connect(&core, &CoreState::lookFirstAskedChanged, this, &ItemBody::takeLookFirstAsk);
    connect(&core, &CoreState::editingLoopIDChanged, this, &ItemBody::takeEditRequest);
    connect(&listState(model_), &ListState::shownLoopIDChanged, this, &ItemBody::changed);
}

ItemBody::~ItemBody() {
    // model_ is a plain reference and may already dangle here; saveTypedDraft tests alive_ before
    // it touches the model.
    saveTypedDraft();
}

const Loop* ItemBody::loop() const {
    return loopId_.isEmpty() ? nullptr : findLoop(model_, loopId_);
}

void ItemBody::setLoopId(const QString& id) {
    if (id == loopId_)
        return;
    // Must run while loopId_ still names the old item, since draft_ is written to whatever item
    // loopId_ names.
    saveTypedDraft();
    // Set directly: setEditing(false) would save once more and ask for the focus to go back to the
    // list.
    editing_ = false;
    loopId_ = id;
    resetForItem();
    restartBriefWait();
    emit loopIdChanged();
    emit editingChanged();
    emit draftChanged();
    emit changed();
    // Last, so that a request already waiting for the new item turns editing on after the reset
    // has been announced.
    takeEditRequest();
}

void ItemBody::restartBriefWait() {
    const Loop* item = loop();
    // The message id is part of the key, so a new message on the same item starts a new wait,
    // while other changes of the item leave the running one alone.
    const QString key = item && item->gmail ? loopId_ + u'|' + item->gmail->messageId : QString();
    if (key == briefKey_)
        return;
    briefKey_ = key;
    // The number marks older waits as stale. If item A starts wait 1 and item B starts wait 2 half
    // a second later, A's call finds 1 against 2 and does nothing. An empty key raises the number
    // too, which cancels a pending wait.
    const quint64 wait = ++briefWait_;
    if (key.isEmpty())
        return;
    // An item left within the second asks for nothing.
    envOf(model_).clock->callAfter(1.0, this, [this, wait] {
        if (wait == briefWait_ && !briefKey_.isEmpty())
            triage::startThreadBrief(model_, loopId_);
    });
}

void ItemBody::forgetWorkedOut() {
    entryReasons_.reset();
    entryCheck_.reset();
    // The reasons for the stored draft do not depend on the typed text, so they are dropped here
    // and not in forgetTyped.
    reasonsStored_.reset();
    forgetTyped();
}

void ItemBody::forgetTyped() {
    flaggedCache_.reset();
    reasonsWithDraft_.reset();
}

// Filled on first use and kept, also as an empty result when there is no item. The reference
// points into the cache and must not be held across forgetWorkedOut.
const LookFirst::EntryReasons& ItemBody::entryReasons() const {
    if (!entryReasons_) {
        const Loop* item = loop();
        entryReasons_ = item ? LookFirst::entryReasons(*item, model_) : LookFirst::EntryReasons{};
    }
    return *entryReasons_;
}

const LookFirst::EntryCheck& ItemBody::entryCheck() const {
    if (!entryCheck_) {
        const Loop* item = loop();
        // Built from the entry reasons, so the two have to be dropped together; forgetWorkedOut
        // does that.
        entryCheck_ = item ? LookFirst::entryCheck(*item, model_, entryReasons()) : LookFirst::EntryCheck{};
    }
    return *entryCheck_;
}

void ItemBody::resetForItem() {
    forgetWorkedOut();
    const Loop* item = loop();
    // Text typed earlier and not saved yet comes before the stored draft.
    const auto typed = TypedReplies::of(model_).texts.find(loopId_);
    if (typed != TypedReplies::of(model_).texts.end())
        draft_ = typed->second;
    else
        draft_ = item ? storedDraft(*item) : QString();
    // Takes the stored value even when draft_ came from the typed store, so that a later change in
    // the model is measured against the model's own text.
    seenStored_ = item ? storedDraftValue(*item) : std::nullopt;
    // Nothing else sets this back to false: once looked at, an item stays so until another one is
    // followed.
    lookedAt_ = false;
    lookPulse_ = 0;
    laterOpen_ = false;
    knownOpen_ = false;
    laterAnchor_.reset();
    refreshFlaggedWords();
}

void ItemBody::setGlassSea(bool on) {
    if (glassSea_ == on)
        return;
    glassSea_ = on;
    emit changed();
}

void ItemBody::setGlassActions(GlassActions place) {
    if (glassActions_ == place)
        return;
    glassActions_ = place;
    emit changed();
}

void ItemBody::setWindowActive(bool active) {
    if (windowActive_ == active)
        return;
    windowActive_ = active;
    emit changed();
    // An edit asked for while another window was in front is taken now.
    if (active)
        takeEditRequest();
}

void ItemBody::setChosen(std::optional<bool> chosen) {
    if (chosen_ == chosen)
        return;
    chosen_ = chosen;
    emit changed();
}

void ItemBody::setPanel(bool on) {
    if (panel_ == on)
        return;
    panel_ = on;
    emit changed();
}

void ItemBody::setMoreAnchor(QObject* view) {
    moreAnchor_ = view;
}

std::vector<LaterMenuEntry> ItemBody::laterMenu() const {
    const Loop* item = loop();
    return item ? laterMenuEntries(model_, *item) : std::vector<LaterMenuEntry>();
}

bool ItemBody::isFront() const {
    // A chosen flag of false also decides: the item is then not in front, even if the list shows
    // it.
    if (chosen_)
        return *chosen_;
    const std::optional<QString>& shown = listState(model_).shownLoopID();
    return shown && !loopId_.isEmpty() && *shown == loopId_;
}

void ItemBody::setDraft(const QString& text) {
    if (text == draft_)
        return;
    draft_ = text;
    // Before draftChanged, or the views would read marks whose offsets belong to the previous
    // text.
    forgetTyped();
    // Stored on each change, not just on leaving, so a body made anew for the item finds the
    // latest text.
    if (!loopId_.isEmpty())
        TypedReplies::of(model_).texts[loopId_] = text;
    // Only the views that read the typed reply follow each key.
    emit draftChanged();
}

void ItemBody::setEditing(bool on) {
    if (editing_ == on)
        return;
    editing_ = on;
    emit editingChanged();
    emit changed();
    if (on) {
        // A host with a chosen flag is asked to set it, whatever the flag's value. Otherwise the
        // list's focus moves only when it already shows this item.
        if (chosen_) {
            emit chosenAsked();
        } else if (listState(model_).shownLoopID() && *listState(model_).shownLoopID() == loopId_) {
            list::focusLoop(model_, loopId_);
        }
        return;
    }
    saveTypedDraft();
    // An open Later picker keeps the focus; closeLater hands it back when the picker closes.
    if (!laterOpen_)
        emit refocusListAsked();
}

void ItemBody::pulseLook() {
    ++lookPulse_;
    emit lookPulsed();
    emit changed();
}

const TextList& ItemBody::lookFirstReasons(bool withDraft) const {
    // Picks the cache slot by reference, so the code below fills and returns the right one of the
    // two.
    std::optional<TextList>& kept = withDraft ? reasonsWithDraft_ : reasonsStored_;
    if (!kept) {
        const Loop* item = loop();
        kept = item ? LookFirst::reasons(entryReasons(), withDraft ? std::optional<QString>(draft_) : item->draft)
                    : TextList();
    }
    return *kept;
}

const FlaggedDraftWords& ItemBody::flaggedDraftWords() const {
    if (!flaggedCache_)
        flaggedCache_ = workOutFlaggedWords();
    return *flaggedCache_;
}

FlaggedDraftWords ItemBody::workOutFlaggedWords() const {
    FlaggedDraftWords words;
    const Loop* item = loop();
    // Once looked at, the recipient and the note go as well as the ranges, so takeLookFirstAsk
    // then shows its toast instead of pulsing.
    if (lookedAt_ || !item)
        return words;
    const LookFirst::EntryCheck& found = entryCheck();
    // The check runs on the text as typed, but a mark stays only if its words were flagged in the
    // stored draft. The end is exclusive: a range from 4 to 7 reads three characters from position
    // 4.
    for (const TextRange& range : LookFirst::marks(found, draft_))
        if (flaggedWords_.contains(draft_.mid(range.start, range.end - range.start)))
            words.ranges.push_back(range);
    // Set even when no range is left, so the recipient and the note can show without a marked
    // word.
    words.recipient = found.check.goesTo;
    words.note = found.check.note;
    return words;
}

void ItemBody::refreshFlaggedWords() {
    forgetWorkedOut();
    flaggedWords_.clear();
    const Loop* item = loop();
    if (!item)
        return;
    const QString stored = item->draft.value_or(QString());
    // Words are kept rather than positions, so a mark follows its words as the text around them is
    // edited. A word flagged twice is stored once and matches at both places.
    for (const TextRange& range : LookFirst::marks(entryCheck(), stored))
        flaggedWords_.insert(stored.mid(range.start, range.end - range.start));
}

void ItemBody::storedDraftMayHaveChanged() {
    const Loop* item = loop();
    // Unset when the item has no draft: words flagged in the draft it had go.
    const std::optional<QString> stored = item ? storedDraftValue(*item) : std::nullopt;
    // The comparison is between optionals, so going from no draft to an empty one counts as a
    // change.
    if (stored == seenStored_)
        return;
    seenStored_ = stored;
    // Text being typed is never replaced.
    if (!editing_ && draft_ != stored.value_or(QString())) {
        // Set without setDraft, which would enter the text as a typed reply. The caches need no
        // dropping here, because the loopsChanged handler has just done it.
        draft_ = stored.value_or(QString());
        TypedReplies::of(model_).texts.erase(loopId_);
        emit draftChanged();
    }
    if (stored && *stored == draft_ && !flaggedWords_.empty())
        return;
    refreshFlaggedWords();
}

void ItemBody::takeLookFirstAsk() {
    const std::optional<LookFirstAsk>& asked = coreState(model_).lookFirstAsked();
    if (!asked || loopId_.isEmpty() || asked->id != loopId_)
        return;
    // Copied before the request is cleared, because asked refers to the very value that the next
    // line unsets.
    const LookFirstAsk ask = *asked;
    coreState(model_).setLookFirstAsked(std::nullopt);
    const FlaggedDraftWords words = flaggedDraftWords();
    if (!words.ranges.empty() || words.recipient || words.note) {
        pulseLook();
        return;
    }
    if (const Loop* item = loop()) {
        const Loop copy = *item;
        // With an agent draft no typed text is handed over; otherwise the reply goes along as it
        // stands in the editor.
        LookFirst::toast(copy, ask.confirmWith, copy.agentDraft ? std::nullopt : std::optional<QString>(draft_),
                         model_);
    }
}

// An inactive body leaves the request in place only while some window of the application has the
// focus. With none focused it takes the request at once.
void ItemBody::takeEditRequest() {
    const std::optional<QString>& asked = coreState(model_).editingLoopID();
    if (!asked || loopId_.isEmpty() || *asked != loopId_)
        return;
    // Another window in front keeps the request for later.
    if (!windowActive_ && QGuiApplication::focusWindow())
        return;
    setEditing(true);
    coreState(model_).setEditingLoopID(std::nullopt);
}

void ItemBody::setLaterOpen(bool open) {
    if (laterOpen_ == open)
        return;
    laterOpen_ = open;
    // Comes before changed, so that the layout change the views make on that signal moves with the
    // panel motion.
    emit motionAsked();
    emit changed();
}

void ItemBody::toggleLater() {
    setLaterOpen(!laterOpen_);
}

// Asks for the focus even when the picker was closed already, unlike setLaterOpen, which does
// nothing then.
void ItemBody::closeLater() {
    setLaterOpen(false);
    emit refocusListAsked();
}

void ItemBody::setKnownOpen(bool open) {
    if (knownOpen_ == open)
        return;
    knownOpen_ = open;
    emit motionAsked();
    emit changed();
}

void ItemBody::setThenFit(const ThenFit& fit) {
    if (thenFit_ == fit)
        return;
    // Only folding or unfolding moves with motion; new measurements alone are taken over without
    // it.
    if (thenFit_.open != fit.open)
        emit motionAsked();
    thenFit_ = fit;
    emit changed();
}

void ItemBody::setLaterAnchor(const QRectF& frame) {
    if (laterAnchor_ == frame)
        return;
    laterAnchor_ = frame;
    emit changed();
}

// This and the setters below return early on an equal value, so a view that measures again after
// changed does not start another round.
void ItemBody::setLaterPickerSize(const QSizeF& size) {
    if (laterPickerSize_ == size)
        return;
    laterPickerSize_ = size;
    emit changed();
}

void ItemBody::setLaterPanelSize(const QSizeF& size) {
    if (laterPanelSize_ == size)
        return;
    laterPanelSize_ = size;
    emit changed();
}

void ItemBody::setClusterWidth(double width) {
    if (clusterWidth_ == width)
        return;
    clusterWidth_ = width;
    emit changed();
}

void ItemBody::saveTypedDraft() {
    if (!alive_)
        return;
    const Loop* item = loop();
    if (!item)
        return;
    auto& typed = TypedReplies::of(model_).texts;
    // Nothing to write: the kept text is dropped too, or it would come back in place of the stored
    // draft. The composer test reads the stored item, so a reply the user emptied over a non-blank
    // draft is still written, as an empty text.
    if (!showsComposer(*item) || item->status != Loop::Status::open || draft_ == storedDraft(*item)) {
        typed.erase(loopId_);
        return;
    }
    // Everything needed is copied first, since the edit changes the model and with it possibly the
    // item and draft_.
    const bool agent = bool(item->agentDraft);
    const QString id = loopId_;
    const QString text = draft_;
    typed.erase(id);
    if (agent)
        list::editAgentDraftText(model_, id, text);
    else
        list::editDraftByHand(model_, id, text);
}

// Saving comes first so that the action finds the typed text in the item. The action runs before
// act returns.
void ItemBody::act(const std::function<void()>& action) {
    saveTypedDraft();
    emit motionAsked();
    action();
}

void ItemBody::send(const PanelTouch& touch) {
    if (!loopId_.isEmpty())
        list::handlePanelTouch(model_, touch, loopId_);
}

void ItemBody::sendWithMotion(const PanelTouch& touch) {
    emit motionAsked();
    send(touch);
}

void ItemBody::actTouch(const PanelTouch& touch) {
    act([this, touch] { send(touch); });
}

void ItemBody::perform(const SimpleAction& action) {
    const Loop* item = loop();
    if (!item)
        return;
    // The status is read before the save and the touch, either of which may change the item.
    if (item->status == Loop::Status::open && isSendOrNudge(action)) {
        lookedAt_ = true;
        forgetWorkedOut();
    }
    // Needed besides the save in setEditing, which returns early when the editor does not have the
    // focus.
    saveTypedDraft();
    // Letting the editor go gives the focus back to the list, as leaving it
    // does.
    setEditing(false);
    emit motionAsked();
    // Sent last, when the typed reply is already in the item and the action can work on it.
    send(PanelTouch::button(PanelButton::act(action)));
    emit changed();
}

void ItemBody::lookFirstPress(const SimpleAction& action, bool isFront) {
    if (!isFront) {
        chooseItem();
        return;
    }
    saveTypedDraft();
    // Looked up after the save, so that the copy handed to the press holds the reply just written.
    const Loop* item = loop();
    if (!item)
        return;
    const Loop copy = *item;
    // False means the press did not act: the marks stay and the editor keeps the focus.
    if (!LookFirst::press(copy, action.title(), model_))
        return;
    if (isSendOrNudge(action)) {
        lookedAt_ = true;
        forgetWorkedOut();
    }
    setEditing(false);
    emit changed();
}

void ItemBody::chooseItem() {
    if (chosen_) {
        emit chosenAsked();
        return;
    }
    reopenIfShown(model_, loopId_);
}

void ItemBody::chooseLater(const LaterChoice& choice) {
    actTouch(PanelTouch::later(choice));
}

const Loop* ItemBody::answerSendCommand(qint64& seen) const {
    const qint64 asked = listState(model_).menu().sendAsked;
    if (asked == seen)
        return nullptr;
    // Follows the count in an inactive window too, so an old command is not answered later. With
    // seen at 3 and the count at 4, an inactive body returns null and moves to 4; once active, it
    // finds nothing new.
    seen = asked;
    return windowActive_ ? loop() : nullptr;
}

void ItemBody::laterAsked() {
    const Loop* item = loop();
    if (!item || !list::cardAction(model_, ListKey::of(ListKey::Kind::later), *item))
        return;
    if (panel_) {
        setLaterOpen(true);
        return;
    }
    // The menu takes over the event loop: it opens after the caller's
    // change has run to its end.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Tested when the queued call runs, since the button can go in between and the pointer
            // then turns null. Should the body itself go first, Qt drops the call.
            if (moreAnchor_)
                emit laterMenuAsked();
        },
        Qt::QueuedConnection);
}

} // namespace brx::windows
