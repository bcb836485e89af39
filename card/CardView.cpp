/*
 * Keeps what one card shows as values worked out from the model, and passes its presses on to the
 * functions that act. Model signals lead to refresh(), which copies the item and works out the
 * head, then to refreshSlots(), which rebuilds the detail content and feeds the row lists. Changes
 * of focus, selection or layout go through contextChanged(), which rebuilds the slots only when
 * layout or focus differ. These paths end in tellIfChanged(), which emits changed() only for real
 * news. The edit text and the show-whole flag live in CardViewStates, kept per item id on the
 * model's object.
 */
#include "card/CardView.h"

#include "sending/HandOffPicker.h"

#include "card/AgentAnswerRow.h"
#include "card/RowWorkLabel.h"
#include "card/ItemReasons.h"
#include "card/StillWaiting.h"
#include "card/WorkSlots.h"
#include "ai/StanceReadYes.h"
#include "data/Focus.h"
#include "day/CalendarPreview.h"
#include "agents/HandoffStepsModel.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "list/CardAction.h"
#include "meetings/RecapRecipients.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CardNames.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/LookFirst.h"
#include "model/Loop.h"
#include "model/LoopAsk.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/Toast.h"
#include "model/records/LastLooked.h"
#include "model/records/Person.h"
#include "people/OpenPerson.h"
#include "sending/OpenInSource.h"
#include "sending/PutOff.h"
#include "triage/Answers.h"
#include "triage/LongThreads.h"
#include "triage/TheyPromised.h"
#include "ui/CardLabels.h"
#include "ui/CardReasons.h"
#include "ui/RowMenus.h"

#include "meetings/MeetingNotesFetch.h"
#include "trackers/FixParts.h"
#include "triage/ThreadBriefView.h"
#include "triage/WroteAgainLine.h"
#include "ui/Appearance.h"
#include "ui/CardSources.h"
#include "ui/SourceLogos.h"
#include "ui/Theme.h"
#include <QMetaMethod>
#include <QMetaProperty>
#include <optional>
#include <vector>

namespace brx {

// Looks without adding an entry, so getters can ask freely; null means nothing is kept for this
// id.
const CardViewState* CardViewStates::find(const QString& id) const {
    const auto it = states_.find(id);
    return it == states_.end() ? nullptr : &it->second;
}

// There is one such object per model, made at the first ask and found again by its name among the
// direct children. As a child of the model's object it outlives the card views, so a card made
// anew for the same item finds its kept state.
CardViewStates& CardViewStates::of(AppModel& model) {
    static const QString name = QStringLiteral("brenvix.cardViewStates");
    if (auto* states = modelObject(model)->findChild<CardViewStates*>(name, Qt::FindDirectChildrenOnly))
        return *states;
    auto* states = new CardViewStates(modelObject(model));
    states->setObjectName(name);
    return *states;
}

QString cardDraftText(const Loop& loop) {
    // An agent's draft wins over the item's own draft even when its text is empty. With neither,
    // the text is empty.
    if (loop.agentDraft)
        return loop.agentDraft->text;
    return loop.draft.value_or(QString());
}

namespace {

// The name becomes the slot's kind, and through it part of the row's id in CardSlotRows, so
// renaming one here also changes which view its row keeps. Slots without a case share the kind
// "other" and are told apart by their count alone.
QString slotName(list::DetailSlot slot) {
    using S = list::DetailSlot;
    switch (slot) {
    case S::stillWaiting: return QStringLiteral("stillWaiting");
    case S::message: return QStringLiteral("message");
    case S::threadBrief: return QStringLiteral("threadBrief");
    case S::meetingNotes: return QStringLiteral("meetingNotes");
    case S::paymentWarning: return QStringLiteral("paymentWarning");
    case S::replyTargetNote: return QStringLiteral("replyTargetNote");
    case S::recapRecipients: return QStringLiteral("recapRecipients");
    case S::sendAccountNote: return QStringLiteral("sendAccountNote");
    case S::heldOff: return QStringLiteral("heldOff");
    case S::slackThread: return QStringLiteral("slackThread");
    case S::newerCopy: return QStringLiteral("newerCopy");
    case S::paidHint: return QStringLiteral("paidHint");
    case S::pickedTimes: return QStringLiteral("pickedTimes");
    case S::sectionLabel: return QStringLiteral("sectionLabel");
    case S::agentDraft: return QStringLiteral("agentDraft");
    case S::editingRecipients: return QStringLiteral("editingRecipients");
    case S::draft: return QStringLiteral("draft");
    case S::reasoning: return QStringLiteral("reasoning");
    case S::plan: return QStringLiteral("plan");
    case S::agentDetail: return QStringLiteral("agentDetail");
    case S::meetingRecap: return QStringLiteral("meetingRecap");
    case S::fixParts: return QStringLiteral("fixParts");
    case S::steps: return QStringLiteral("steps");
    case S::holdPreview: return QStringLiteral("holdPreview");
    case S::handOff: return QStringLiteral("handOff");
    default: return QStringLiteral("other");
    }
}

// Which run of the detail a slot is drawn in: the newer-copy note stands
// between the slots before it and those after, on a view of its own that
// fades it in and out; the draft's views stay while the other slots change.
QString slotPart(list::DetailSlot slot) {
    using S = list::DetailSlot;
    // The runs are cut by the order of the enumerators: moving one in DetailSlot can move its slot
    // to another run.
    if (slot < S::newerCopy)
        return QStringLiteral("beforeNewerCopy");
    if (slot == S::newerCopy)
        return QStringLiteral("newerCopy");
    // Asked before the next order test, so a draft slot after the newer-copy note joins the
    // draft's run on whichever side of the section label it stands.
    if (list::isDraftSlot(slot))
        return QStringLiteral("draft");
    if (slot < S::sectionLabel)
        return QStringLiteral("beforeDraft");
    return QStringLiteral("afterDraft");
}

// Flattens an entry for the views. Absent optional texts become empty strings, so a view can't
// tell absent from empty by the text; hasBox and hasQuote say it for the source box and its quote.
QVariantMap slotMap(const list::DetailEntry& entry) {
    QVariantMap map{{QStringLiteral("kind"), slotName(entry.slot)},
                    {QStringLiteral("part"), slotPart(entry.slot)},
                    {QStringLiteral("text"), entry.text},
                    {QStringLiteral("detail"), entry.detail},
                    {QStringLiteral("styled"), entry.styled},
                    {QStringLiteral("folded"), entry.folded.value_or(QString())},
                    {QStringLiteral("label"), entry.label.value_or(QString())},
                    {QStringLiteral("symbol"), entry.symbol},
                    {QStringLiteral("lines"), entry.lines},
                    {QStringLiteral("hasBox"), entry.box.has_value()},
                    // The thread brief, the hold preview and the hand-off
                    // picker leave with a fade.
                    {QStringLiteral("exits"), entry.slot == list::DetailSlot::threadBrief ||
                                                  entry.slot == list::DetailSlot::holdPreview ||
                                                  entry.slot == list::DetailSlot::handOff}};
    // The notes' buttons, help and warning.
    QVariantList buttons;
    for (const list::NoteButton& button : entry.buttons)
        buttons.append(QVariantMap{{QStringLiteral("title"), button.title},
                                   {QStringLiteral("help"), button.help},
                                   {QStringLiteral("address"), button.address}});
    map.insert(QStringLiteral("buttons"), buttons);
    map.insert(QStringLiteral("help"), entry.help);
    map.insert(QStringLiteral("warning"), entry.warning.value_or(QString()));
    // The key is missing, not empty, when the entry carries no work.
    if (entry.work)
        map.insert(QStringLiteral("work"), list::workSlotMap(*entry.work));
    // The box keys exist only with a box, so a view asks hasBox first.
    if (entry.box) {
        const list::SourceBox& box = *entry.box;
        map.insert(QStringLiteral("boxSymbol"), box.symbol);
        map.insert(QStringLiteral("boxLine"), box.line);
        map.insert(QStringLiteral("boxSubject"), box.subject.value_or(QString()));
        // A box with openIn "Slack" gives the title "Open in Slack"; without openIn both the title
        // and its help are empty.
        map.insert(QStringLiteral("openIn"), box.openIn ? QStringLiteral("Open in ") + *box.openIn : QString());
        map.insert(QStringLiteral("openInHelp"),
                   box.openIn ? QStringLiteral("Open it in ") + *box.openIn + QStringLiteral(", with the whole conversation")
                              : QString());
        map.insert(QStringLiteral("hasQuote"), box.quote.has_value());
        map.insert(QStringLiteral("quote"), box.quote.value_or(QString()));
        // Replaces the entry's own value set above, as does "lines" below: when there is a box,
        // its folded text and lines are the ones shown.
        map.insert(QStringLiteral("folded"), box.folded.value_or(QString()));
        map.insert(QStringLiteral("unfoldTitle"), box.unfoldTitle);
        map.insert(QStringLiteral("lines"), box.foldedLines);
    }
    return map;
}

// The newer-copy note while no copy is held: hidden, with empty texts.
QVariantMap noNewerNote() {
    return {{QStringLiteral("shown"), false},
            {QStringLiteral("text"), QString()},
            {QStringLiteral("detail"), QString()},
            {QStringLiteral("symbol"), QString()}};
}

} // namespace

LoopCardView::LoopCardView(AppModel& model, QString loopId, QObject* parent)
    : QObject(parent), model_(model), loopId_(std::move(loopId)) {
    auto again = [this] { refresh(); };
    CoreState& core = coreState(model_);
    // A change of the list goes through a comparison first, since it may concern other cards only;
    // the signals wired to "again" refresh outright.
    connect(&core, &CoreState::loopsChanged, this, [this] { loopsChanged(); });
    connect(&core, &CoreState::prefsChanged, this, again);
    connect(&core, &CoreState::shownNowChanged, this, again);
    connect(&core, &CoreState::deferredIncomingChanged, this, again);
    // The edit text is filled in before the refresh, so what the refresh tells of already includes
    // it.
    connect(&core, &CoreState::editingLoopIDChanged, this, [this] {
        editingMayHaveChanged();
        refresh();
    });
    connect(&listState(model_), &ListState::draftingLoopIDsChanged, this, again);
    connect(&listState(model_), &ListState::rewritingLoopIDChanged, this, again);
    connect(&listState(model_), &ListState::relationshipsChanged, this, again);
    connect(&dayState(model_), &DayState::meetingNotesChanged, this, again);
    connect(&dayState(model_), &DayState::lastLookedAtChanged, this, again);
    connect(&dayState(model_), &DayState::holdPreviewChanged, this, again);
    connect(&dayState(model_), &DayState::handingOffChanged, this, again);
    connect(&sourcesState(model_), &SourcesState::threadBriefsChanged, this, again);
    connect(&sourcesState(model_), &SourcesState::googleAccountsChanged, this, again);
    // A model key added or removed, or a sign-in to the service, decides
    // whether the card can draft: its draft options and its reply row's
    // "Draft a reply" follow it.
    connect(&sourcesState(model_), &SourcesState::secretsChanged, this, again);
    connect(&agentsState(model_), &AgentsState::phoneUnreachableChanged, this, again);
    connect(&agentsState(model_), &AgentsState::linearDueChanged, this, again);
    // The draft and the three row lists must exist before the first refresh() below, because
    // refreshSlots() uses them without a null check. All the objects made here are children of the
    // card and go with it.
    draft_ = new CardDraftView(model_, loopId_, context_, this);
    slotsBeforeNewerCopy_ = new CardSlotRows(this);
    slotsBeforeDraft_ = new CardSlotRows(this);
    slotsAfterDraft_ = new CardSlotRows(this);
    holdPreview_ = new CalendarPreviewView(model_, CalendarPreviewView::Hold, loopId_, this);
    handOffPicker_ = new HandOffPickerView(model_, loopId_, false, this);
    planAsk_ = new AgentPlanAskModel(model_, loopId_, this);
    // The card answers its own signals here, so the code that decides when a brief or notes are
    // due does not start the work itself.
    connect(this, &LoopCardView::threadBriefDue, this,
            [this](const QString& id) { triage::startThreadBrief(model_, id); });
    connect(this, &LoopCardView::meetingNotesDue, this, [this](const QString& id) {
        // The item is looked up again by id, as it may have left the model; then nothing is
        // fetched.
        if (const Loop* card = findLoop(model_, id)) meetings::fetchMeetingNotes(model_, *card);
    });
    refresh();
    // A card shown while its draft is being edited starts from that draft.
    editingMayHaveChanged();
}

void LoopCardView::loopsChanged() {
    // A change of other cards leaves this one as it was: of the other cards
    // it reads only the people they bring (the names table, a new table
    // when they differ). The Graph account, read by a promise's parts, tells
    // of no change itself, so it is compared here too. The objects behind
    // its rows still read again.
    const Loop* stored = findLoop(model_, loopId_);
    // An item that is missing now, or was missing at the last read, also takes the full path,
    // which is what empties or fills the card.
    if (!stored || !loop_ || !(*stored == *loop_) || namesByAddressTable(model_) != names_ ||
        syncState(model_).graph.accountID != graphAccount_) {
        refresh();
        return;
    }
    if (fixParts_)
        fixParts_->refresh();
    draft_->refresh();
    // Only the objects behind the rows need this; the card's own values were just found to be the
    // same, so changed() is not considered.
    emit readAgain();
}

void LoopCardView::refresh() {
    if (fixParts_)
        fixParts_->refresh();
    const Loop* stored = findLoop(model_, loopId_);
    // The slots are emptied by hand here because refreshSlots() works them out only when there is
    // an item. With loop_ reset, the getters that test it return their empty values.
    if (!stored) {
        loop_.reset();
        slots_.clear();
        newerNote_ = noNewerNote();
        names_.reset();
        graphAccount_.reset();
    } else {
        // A copy, not a pointer into the model: loopsChanged() compares the stored item with it
        // later to see whether this card is affected.
        loop_ = *stored;
        const Loop& loop = *loop_;
        // Kept along with the Graph account below as the other half of that comparison, so both
        // must be taken anew at each full read.
        names_ = namesByAddressTable(model_);
        graphAccount_ = syncState(model_).graph.accountID;
        const TextMap<QString>& names = *names_;
        avatar_ = list::cardAvatar(loop, model_);
        name_ = list::cardText(list::headName(loop, names), 500);
        askLine_ = list::cardText(brx::askLine(loop), 2000);
        whereFrom_ = list::whereFrom(loop, model_);
        sourceDetail_ = ui::sourceDetail(model_, loop);
        dueWord_ = list::dueWord(loop, model_);
        isNew_ = shell::isNewSinceLooked(model_, loop);
        const bool classic = coreState(model_).prefs().classicLook;
        // One list of chips feeds both the joined reasons line and the chip maps below, so the two
        // agree. Its length depends on the classic look.
        const std::vector<list::ReasonChip> chips = list::reasonChips(loop, model_, list::reasonChipCount(classic));
        reasonsLine_ = list::reasonsLineText(chips);
        headReason_ = list::reasonLine(model_, loop);
        stance_ = currentStance(loop);
        // Cleared first, because the tests below may leave it unfilled: there may be no work line,
        // or the previous item view may be chosen. An unset choice counts as not chosen.
        work_.clear();
        if (!coreState(model_).prefs().previousItemViewChoice.value_or(false))
            if (const std::optional<PromiseWorkLine> work = promiseWork(model_, loop))
                work_ = list::rowWorkMap(list::rowWorkLook(work->text, work->work));
        chips_.clear();
        // A chip without a tint gets an invalid QVariant, which QML reads as undefined, not as
        // some colour.
        for (const list::ReasonChip& chip : chips)
            chips_.append(QVariantMap{{QStringLiteral("text"), list::cardText(chip.text, 200)},
                                      {QStringLiteral("tint"), chip.tint ? QVariant(*chip.tint) : QVariant()}});
        const TextList lookFirst = LookFirst::reasons(loop, std::nullopt, model_);
        lookFirstLine_ = list::lookFirstLine(loop, lookFirst);
        // A note that goes keeps its words while it fades out.
        if (newerNote_.isEmpty())
            newerNote_ = noNewerNote();
        // Off unless a note is found below, which replaces the whole map and turns it on again.
        newerNote_.insert(QStringLiteral("shown"), false);
        if (const std::optional<list::DetailEntry> note = list::newerMessageNote(loop, model_)) {
            newerNote_ = slotMap(*note);
            newerNote_.insert(QStringLiteral("shown"), true);
        }
        spoken_ = list::cardText(list::spokenSummary(loop, names), 2000);
        row_ = list::kindActionRow(loop, model_);
        // Takes the same look-first reasons as the line above, so the hint and the warning rest on
        // one reading.
        sendKeyHint_ = list::sendKeyHint(model_, lookFirst);
    }
    refreshSlots();
}

void LoopCardView::refreshSlots() {
    // Without an item slots_ stays as refresh() left it, which is empty.
    if (loop_)
        slots_ = list::detailContent(*loop_, model_, context_.layout, context_.isFocused);
    // Remembers for which layout and focus the slots were worked out; contextChanged() compares
    // with it to skip this work when neither moved.
    slotsShown_ = std::pair{context_.layout, context_.isFocused};
    QVariantList maps;
    for (const list::DetailEntry& entry : slots_)
        maps.append(slotMap(entry));
    // Must be stored before the loop below, which reads it back through detailSlots().
    slotMaps_ = std::move(maps);
    // Each run of the detail's views follows its slots.
    // (The newer-copy note has a view of its own.)
    QVariantList beforeNewerCopy, beforeDraft, afterDraft, drafts;
    for (const QVariant& slot : detailSlots()) {
        const QString part = slot.toMap().value(QStringLiteral("part")).toString();
        if (part == u"beforeNewerCopy")
            beforeNewerCopy.append(slot);
        else if (part == u"beforeDraft")
            beforeDraft.append(slot);
        else if (part == u"draft")
            drafts.append(slot);
        else if (part == u"afterDraft")
            afterDraft.append(slot);
    }
    // Each list is handed over even when empty, since that is how a run learns that its last slot
    // has gone.
    slotsBeforeNewerCopy_->followEntries(beforeNewerCopy);
    slotsBeforeDraft_->followEntries(beforeDraft);
    slotsAfterDraft_->followEntries(afterDraft);
    draft_->setEntries(std::move(drafts));
    draft_->refresh();
    // Told after the row lists and the draft are up to date, so a view that reads them on
    // changed() finds the new state.
    tellIfChanged();
    // Only another key restarts the wait. A refresh for the same message leaves the running wait
    // alone, so frequent model changes can't keep putting the brief off.
    if (briefKey() != briefKey_)
        restartBriefWait();
}

void LoopCardView::tellIfChanged() {
    // Goes out on every call, even without news, for the objects that must read the model
    // themselves.
    emit readAgain();
    // The properties that tell of their change through `changed`, found once.
    static const std::vector<QMetaProperty> told =
        propertiesToldBy(LoopCardView::staticMetaObject, LoopCardView::staticMetaObject.propertyOffset(),
                         QMetaMethod::fromSignal(&LoopCardView::changed));
    // The comparison also keeps the new values as the last told ones, so the same news is not told
    // twice. The property list is static because it belongs to the class, not to one card.
    if (shown_.newsOf(*this, told))
        emit changed();
}

bool LoopCardView::classicLook() const {
    return coreState(model_).prefs().classicLook;
}

// Callers store the new context before calling this, since everything below reads context_.
void LoopCardView::contextChanged(bool focusChanged) {
    // Of what the card shows, only its detail content (and its draft's
    // editor) reads how it is shown, and of that only the layout and the
    // focus: a card told the selection, the final list or the glass look
    // keeps what it worked out and tells only of its properties.
    if (wroteAgain_)
        wroteAgain_->setSize(wroteAgainSize());
    // The open part comes and goes in the card's motion whatever moved the
    // focus (the card's own tap, the list's keys, a meeting strip or a
    // timeline row), chosen as the desktop's motion setting is now.
    if (focusChanged)
        chooseMotion();
    // A card that is only selected, say, keeps layout and focus, so its slots stay and just the
    // properties are compared.
    if (slotsShown_ == std::pair{context_.layout, context_.isFocused})
        tellIfChanged();
    else
        refreshSlots();
    // Asked for when focus arrives, not while it lasts: callers pass focusChanged only for a real
    // change.
    if (focusChanged && context_.isFocused)
        emit meetingNotesDue(loopId_);
}

void LoopCardView::setFocused(bool on) {
    if (context_.isFocused == on)
        return;
    context_.isFocused = on;
    contextChanged(true);
}

void LoopCardView::setSelected(bool on) {
    if (context_.isSelected == on)
        return;
    context_.isSelected = on;
    contextChanged(false);
}

// No detail slot reads the hover, so this skips contextChanged() and just compares the properties,
// such as the trailing part with its resting buttons.
void LoopCardView::setHovering(bool on) {
    if (context_.hovering == on)
        return;
    context_.hovering = on;
    tellIfChanged();
}

void LoopCardView::setFinalList(bool on) {
    if (context_.finalList == on)
        return;
    context_.finalList = on;
    contextChanged(false);
}

void LoopCardView::setLayout(Layout layout) {
    // Any layout other than Detail counts as the card layout.
    const CardLayout next = layout == Detail ? CardLayout::detail : CardLayout::card;
    if (context_.layout == next)
        return;
    context_.layout = next;
    contextChanged(false);
}

// Sets the whole context in one step, so the views never see half of a change. A card that gains
// focus and selection together runs contextChanged() once, where the single setters would run it
// twice.
void LoopCardView::setShown(bool focused, bool selected, bool finalList, bool glassSea, Layout layout,
                            bool hovering) {
    // Starts from the present context, so anything in it that is not a parameter here is kept.
    CardContext next = context_;
    next.isFocused = focused;
    next.isSelected = selected;
    next.finalList = finalList;
    next.glassSea = glassSea;
    next.layout = layout == Detail ? CardLayout::detail : CardLayout::card;
    next.hovering = hovering;
    const bool focusChanged = next.isFocused != context_.isFocused;
    // Of these, the hover alone leaves the detail content as it was.
    const bool read = focusChanged || next.isSelected != context_.isSelected ||
                      next.finalList != context_.finalList || next.glassSea != context_.glassSea ||
                      next.layout != context_.layout;
    const bool hover = next.hovering != context_.hovering;
    // Stored only after the differences are taken, and before the calls below, which read it.
    context_ = next;
    if (read)
        contextChanged(focusChanged);
    else if (hover)
        tellIfChanged();
}

// Names the message a thread brief would be for. Empty means none is wanted: there is no item, it
// has no Gmail part, or the card is neither in the detail layout nor focused. A newer message id
// gives another key and so another wait.
QString LoopCardView::briefKey() const {
    if (!loop_ || !loop_->gmail)
        return {};
    if (context_.layout != CardLayout::detail && !context_.isFocused)
        return {};
    return loop_->gmail->messageId;
}

void LoopCardView::restartBriefWait() {
    briefKey_ = briefKey();
    // Numbers each wait so that an older one can tell it was overtaken. If focus starts wait 5 and
    // leaves before it ends, the restart makes it 6 and returns on the empty key; when wait 5
    // fires, it finds 6 and does nothing.
    const quint64 wait = ++briefWait_;
    if (briefKey_.isEmpty())
        return;
    // The delay spares a brief for a card that is merely passed over on the way to another.
    envOf(model_).clock->callAfter(1.0, this, [this, wait] {
        if (wait == briefWait_ && !briefKey_.isEmpty())
            emit threadBriefDue(loopId_);
    });
}

// Acts only when editing starts or stops for this card, so repeated signals don't touch the text.
// It copies the draft from loop_, which is why the constructor calls it after the first refresh.
void LoopCardView::editingMayHaveChanged() {
    const bool editing = coreState(model_).editingLoopID() == loopId_;
    if (editing == editing_)
        return;
    editing_ = editing;
    if (!editing || !loop_)
        return;
    // An edit typed earlier and not saved or cancelled is kept.
    CardViewState& state = CardViewStates::of(model_).at(loopId_);
    if (!state.editText) {
        state.editText = cardDraftText(*loop_);
        emit editTextChanged();
    }
}

LoopCardView::Badge LoopCardView::badge() const {
    // The cast needs Badge to keep the same values, in the same order, as list::HeadBadge.
    return loop_ ? Badge(list::headBadge(*loop_, context_)) : NoBadge;
}

QString LoopCardView::kindSymbol() const { return loop_ ? loop_->kindSymbol() : QString(); }

QString LoopCardView::logo() const {
    const std::optional<LogoAsset> asset = loop_ ? logoAsset(*loop_) : std::nullopt;
    return asset ? asset->asset : QString();
}

bool LoopCardView::logoInk() const {
    const std::optional<LogoAsset> asset = loop_ ? logoAsset(*loop_) : std::nullopt;
    return asset && asset->ink;
}

// The larger size is for names in the final list that are plain text. A focused card there whose
// item has no person keeps 14, because its name is not a button.
double LoopCardView::nameSize() const { return context_.finalList && !nameIsButton() ? 14 : 12.5; }

bool LoopCardView::nameIsButton() const { return loop_ && context_.isFocused && loop_->person(); }

QString LoopCardView::nameHelp() const {
    const std::optional<Person> person = loop_ ? loop_->person() : std::nullopt;
    return person ? QStringLiteral("Everything with ") + list::cardText(list::personWord(*person), 200) : QString();
}

QString LoopCardView::nameHint() const {
    const std::optional<Person> person = loop_ ? loop_->person() : std::nullopt;
    return person ? QStringLiteral("Shows everything between you and ") + list::cardText(list::personWord(*person), 200)
                  : QString();
}

QString LoopCardView::whereFromSpoken() const {
    if (!loop_)
        return {};
    // Without where-from words the source alone is said, so this is empty only when there is no
    // item.
    if (!whereFrom_)
        return QStringLiteral("From ") + loop_->sourceLabel();
    return list::cardText(list::whereFromSpoken(*loop_, *whereFrom_), 500);
}

QString LoopCardView::unseenSource() const {
    // Leaves words only for a resting row that draws no where-from words and is not a coding
    // agent's, so that its source can still be said.
    if (!loop_ || whereFrom_ || loop_->isFromCodingAgent() || context_.isFocused || context_.isSelected)
        return {};
    return whereFromSpoken();
}

bool LoopCardView::showsWhereFrom() const {
    if (!loop_ || !whereFrom_)
        return false;
    // A coding agent's item shows its words in every state, as it never has a source tag. Other
    // items show them only at rest.
    return loop_->isFromCodingAgent() || (!context_.isFocused && !context_.isSelected);
}

bool LoopCardView::showsSourceTag() const {
    if (!loop_ || loop_->isFromCodingAgent())
        return false;
    // Comes down to focused, or selected outside the final list. A row of the final list that is
    // selected but not focused shows no tag.
    return (context_.isFocused || context_.isSelected) && (context_.isFocused || !context_.finalList);
}

QString LoopCardView::sourceSymbol() const { return loop_ ? loop_->sourceSymbol() : QString(); }
QString LoopCardView::sourceLabel() const { return loop_ ? list::cardText(loop_->sourceLabel(), 200) : QString(); }

QString LoopCardView::sourceTagHelp() const {
    return loop_ ? list::cardText(list::sourceTagHelp(*loop_, sourceDetail_), 500) : QString();
}

QString LoopCardView::title() const { return loop_ ? list::cardText(shownTitle(*loop_), 2000) : QString(); }

QString LoopCardView::reasonLine() const {
    // The title block already decides the form: when it shows the title, or while the item is
    // being sent, the line under it is empty. The stance below follows the same rule.
    if (!loop_ || sending() || titleBlock() == ShownTitle)
        return {};
    return headReason_.value_or(QString());
}

QString LoopCardView::headStance() const {
    if (!loop_ || sending() || titleBlock() == ShownTitle || !stance_)
        return {};
    return list::cardText(stance_->text, 500);
}

// A stance text that is not empty implies that stance_ holds a value, so the second half can read
// it.
bool LoopCardView::headStanceCommits() const { return !headStance().isEmpty() && stance_->commits; }

QVariantMap LoopCardView::headWork() const {
    // Narrower than the reason line: only resting rows of the final list show the work, not other
    // resting rows.
    if (!loop_ || sending() || titleBlock() != FinalAsk)
        return {};
    return work_;
}

LoopCardView::Trailing LoopCardView::trailing() const {
    // As with the badge, the cast needs Trailing to match list::HeadTrailing value for value.
    return loop_ ? Trailing(list::headTrailing(*loop_, context_)) : DateArea;
}

QVariantList LoopCardView::restingButtons() const {
    QVariantList out;
    if (!loop_)
        return out;
    // The action words written here come back through rest(), which compares them literally, so
    // both places must change together.
    for (const list::RestingButton& button :
         list::restingButtons(*loop_, context_.glassSea, coreState(model_).prefs().previousItemViewChoice))
        out.append(QVariantMap{
            {QStringLiteral("symbol"), button.symbol},
            {QStringLiteral("help"), button.help},
            {QStringLiteral("action"),
             button.action == list::RestingButton::Action::later ? QStringLiteral("later") : QStringLiteral("done")}});
    return out;
}

int LoopCardView::stepsDone() const { return loop_ ? int(list::stepsCount(*loop_).done) : 0; }
int LoopCardView::stepsTotal() const { return loop_ ? int(list::stepsCount(*loop_).total) : 0; }
QString LoopCardView::stepsRingLabel() const { return agents::stepsRingLabel(stepsDone(), stepsTotal()); }

QString LoopCardView::ageWords() const {
    // Worked out at each read from the model's present time and not stored by refresh(), so an
    // unchanged item can give other words later.
    return loop_ ? list::ageWords(*loop_, coreState(model_).exactNow) : QString();
}

// The due word is the one from the last refresh, while the age in the same sentence is read now.
QString LoopCardView::dueHelp() const { return dueWord_ ? list::dueHelp(*dueWord_, ageWords()) : QString(); }

QString LoopCardView::lookFirstHelp() { return list::lookFirstHelp(); }

QVariantList LoopCardView::chips() const { return chips_; }


QVariantList LoopCardView::detailSlots() const { return slotMaps_; }

QString LoopCardView::editText() const {
    const CardViewState* state = CardViewStates::of(model_).find(loopId_);
    // An edit emptied by the user and no edit at all both read as empty here; the kept optional
    // still tells them apart.
    return state && state->editText ? *state->editText : QString();
}

void LoopCardView::setEditText(const QString& text) {
    CardViewState& state = CardViewStates::of(model_).at(loopId_);
    // An unset text differs from an empty one, so a first empty text is stored too. From then on
    // it counts as an edit, and editingMayHaveChanged() won't put the draft in its place.
    if (state.editText == text)
        return;
    state.editText = text;
    emit editTextChanged();
}

bool LoopCardView::showsWhole() const {
    const CardViewState* state = CardViewStates::of(model_).find(loopId_);
    return state && state->showsWhole;
}

// Called before an action changes the model, so that the views already have the right duration and
// easing when the change reaches them. The reduced-motion setting is read at each call, so a
// change of it holds from the next action on.
void LoopCardView::chooseMotion() {
    const Motion motion = changeAnimation(Appearance::shared().reduceMotion());
    motionMs_ = motion.milliseconds;
    motionEasing_ = int(motion.easing);
    emit motionChanged();
}

void LoopCardView::open() {
    // A tap on the card that is already open neither moves the focus again nor emits opened().
    if (context_.isFocused)
        return;
    chooseMotion();
    list::focusLoop(model_, loopId_);
    emit opened();
}

QObject* LoopCardView::contextMenu() {
    if (!loop_)
        return nullptr;
    // A menu is made at each ask, from the item as it is now. The previous one goes through
    // deleteLater(), so a call still running inside it can finish first.
    if (contextMenu_)
        contextMenu_->deleteLater();
    contextMenu_ = new ItemContextMenu(model_, *loop_, [this] { open(); }, this);
    return contextMenu_;
}

void LoopCardView::rest(const QString& action) {
    if (!loop_)
        return;
    chooseMotion();
    // The time is an absolute moment 3600 seconds from now: pressed at 10:00, the item comes back
    // at 11:00.
    if (action == QLatin1String("later"))
        sending::snoozeLoop(model_, loopId_, coreState(model_).exactNow + 3600);
    else if (action == QLatin1String("done"))
        list::markDone(model_, loopId_);
}

QStringList LoopCardView::restingActionNames() const {
    QStringList names;
    // These names are offered only for a resting row; a focused card or one in the detail layout
    // gives an empty list.
    if (!loop_ || context_.layout == CardLayout::detail || context_.isFocused)
        return names;
    for (const RestingRowAction& action : list::restingRowActions(model_, *loop_))
        names.append(action.title);
    return names;
}

void LoopCardView::runRestingAction(const QString& name) {
    if (!loop_ || context_.layout == CardLayout::detail || context_.isFocused)
        return;
    // The actions are worked out again and matched by title, so one that was offered earlier but
    // no longer applies does nothing. If two shared a title, the first would run.
    for (const RestingRowAction& action : list::restingRowActions(model_, *loop_)) {
        if (action.title != name)
            continue;
        chooseMotion();
        list::performCardAction(model_, action.action, loopId_);
        return;
    }
}

void LoopCardView::openPerson() {
    // The person is copied out before anything else happens, so opening it does not depend on
    // loop_ staying as it is. Without focus the name is no button and the call does nothing.
    const std::optional<Person> person = loop_ && context_.isFocused ? loop_->person() : std::nullopt;
    if (!person)
        return;
    chooseMotion();
    // The namespace is needed: inside the class the plain name means this method, not the function
    // that opens a person.
    brx::openPerson(model_, *person);
}

void LoopCardView::showWhole() {
    chooseMotion();
    // Kept per item outside the card, so it still holds when a new view is made for the same item.
    // No model signal tells of it, hence the explicit call below.
    CardViewStates::of(model_).at(loopId_).showsWhole = true;
    tellIfChanged();
}

void LoopCardView::openInSource() { sending::openInSource(model_, loopId_); }

AgentAnswerRowView* LoopCardView::agentRow() {
    // Made at the first ask and kept, so the connection below is made once and an action of the
    // row chooses the motion a single time.
    if (!agentRow_) {
        agentRow_ = new AgentAnswerRowView(model_, loopId_, this);
        connect(agentRow_, &AgentAnswerRowView::acting, this, &LoopCardView::chooseMotion);
    }
    return agentRow_;
}

CardDraftView* LoopCardView::draft() {
    return draft_;
}

LoopCardChoices* LoopCardView::choices() {
    if (!choices_)
        choices_ = new LoopCardChoices(model_, loopId_, [this] { chooseMotion(); }, this);
    return choices_;
}

ThreadBriefViewModel* LoopCardView::threadBrief() {
    // The card's form: headings in a well, the facts at their own size.
    if (!threadBrief_)
        threadBrief_ = new ThreadBriefViewModel(model_, loopId_, false, 15, this);
    return threadBrief_;
}

triage::WroteAgainLineModel* LoopCardView::wroteAgain() {
    if (!wroteAgain_) {
        // The callback holds the model and a copy of the id instead of the card, so keeping a
        // message aside needs nothing from this view. The size given is the present one;
        // contextChanged() updates it afterwards.
        AppModel* model = &model_;
        const QString id = loopId_;
        wroteAgain_ = triage::WroteAgainLineModel::forCard(
            model_, id, [model, id] { sending::keepAside(*model, id); }, wroteAgainSize(), this);
    }
    return wroteAgain_;
}

trackers::FixPartsModel* LoopCardView::fixParts() {
    // Until a view first asks for it there is nothing to refresh, which is why refresh() and
    // loopsChanged() test the pointer.
    if (!fixParts_)
        fixParts_ = new trackers::FixPartsModel(model_, loopId_, this);
    return fixParts_;
}

// ----- The answers of the card's notes

void LoopCardView::keepWaiting() {
    // The motion is chosen before the model changes, here and in letGo(), because the answer can
    // make the note and its slot go.
    chooseMotion();
    list::keepWaiting(model_, loopId_);
}

void LoopCardView::letGo() {
    chooseMotion();
    list::letGo(model_, loopId_);
}

void LoopCardView::addRecapRecipient(const QString& address) { meetings::addRecapRecipient(model_, address, loopId_); }

// Works by item id alone and, like adding a recap recipient above, chooses no motion first.
void LoopCardView::addressToHeldOff() { triage::addHeldOffAddress(model_, loopId_); }

} // namespace brx
