/*
 * Turns the state of the app's model and of the item body into the values QML draws for one
 * compact card, and turns presses on that card back into calls on the body. Signals from the body
 * and from the list and source states lead to refresh, which rebuilds the sections, header,
 * actions and menu in one pass, while typing goes through the lighter refreshTyped and the hint
 * label through refreshLabel. The child views are tied to one item id and are remade when another
 * item is shown. The typed reply, the editing flag and the look-first marks are not stored here
 * but read from the body, so the card keeps no second copy that could drift. Refresh must have run
 * before the getters mean anything, so the constructor ends with it.
 */
#include "windows/SimpleItemCard.h"

#include "agents/AgentGlance.h"
#include "agents/AgentQuestionsModel.h"
#include "agents/HandoffSteps.h"
#include "agents/HandoffStepsModel.h"
#include "agents/NextPromptComposer.h"
#include "card/AgentAnswerRow.h"
#include "card/DiffDetail.h"
#include "card/PlanDetail.h"
#include "day/StanceLines.h"
#include "foundation/Timestamp.h"
#include "itempanel/HandOffRows.h"
#include "itempanel/ItemBody.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/Person.h"
#include "people/OpenPerson.h"
#include "sending/OpenInSource.h"
#include "sending/PutAway.h"
#include "sending/PutOff.h"
#include "triage/Answers.h"
#include "triage/ThreadBriefView.h"
#include "triage/WroteAgainLine.h"
#include "ui/Appearance.h"
#include "ui/PaperColors.h"
#include "ui/TextLineSpacing.h"
#include "ui/TextRangeInk.h"
#include "ui/Theme.h"
#include "card/AgentWorkLine.h"
#include "windows/SimpleReply.h"

#include <QPointer>
#include <QQuickTextDocument>
#include <optional>
#include <vector>

namespace brx::windows {

namespace {

// QML can't read LookSpan, so each span becomes a map with its two offsets. Order is kept and
// nothing is clipped here; callers pass spans that already fit their text.
QVariantList spanList(const std::vector<LookSpan>& spans) {
    QVariantList out;
    for (const LookSpan& span : spans)
        out.append(QVariantMap{{QStringLiteral("start"), span.start}, {QStringLiteral("end"), span.end}});
    return out;
}

// How often the label is read again while a second press can still act:
// the hint drops off within a quarter second of the window's end.
constexpr int kLabelTickMs = 250;

} // namespace

// The body and model are held by reference and must outlive the card. The timer gets its interval
// before the closing refresh, because that refresh may already start it.
SimpleItemCardModel::SimpleItemCardModel(AppModel& model, ItemBody& body, QObject* parent)
    : QObject(parent), model_(model), body_(body) {
    // A new item and a change within the same item take the same path; refresh tells them apart by
    // comparing the item's id with partsFor_.
    connect(&body_, &ItemBody::changed, this, &SimpleItemCardModel::refresh);
    connect(&body_, &ItemBody::loopIdChanged, this, &SimpleItemCardModel::refresh);
    // The editing getter reads the body directly, so announcing the change is enough and nothing
    // is rebuilt. Focus is asked for only when editing begins, not when it ends.
    connect(&body_, &ItemBody::editingChanged, this, [this] {
        emit changed();
        if (body_.editing())
            emit editAsked();
    });
    // A typed key takes the short path: the recipients line, the marks and the label are worked
    // out again, while the header, actions and child views stay as they are.
    connect(&body_, &ItemBody::draftChanged, this, &SimpleItemCardModel::refreshTyped);
    connect(&body_, &ItemBody::laterMenuAsked, this, &SimpleItemCardModel::laterMenuAsked);
    CoreState& core = coreState(model_);
    connect(&core, &CoreState::lookFirstPressedChanged, this, &SimpleItemCardModel::refreshLabel);
    ListState& list = listState(model_);
    connect(&list, &ListState::rewritingLoopIDChanged, this, &SimpleItemCardModel::refresh);
    connect(&list, &ListState::draftingLoopIDsChanged, this, &SimpleItemCardModel::refresh);
    // The thread's brief loads a second after the item shows.
    connect(&sourcesState(model_), &SourcesState::threadBriefsChanged, this, &SimpleItemCardModel::refresh);
    // The menu's Send (Ctrl+Return, which the menu bar takes first) is the
    // card's Ctrl+Return while the card shows.
    seenSendAsked_ = list.menu().sendAsked;
    // A hand-off's note is sent by the hand-off rows, which answer the
    // command in every look: one press, one action.
    connect(&list, &ListState::menuChanged, this, [this] {
        // The answer is null when there is nothing for this card to do, so the pointer is tested
        // before it is used. With the panel layout on, or for a hand-off that can be sent, the
        // card leaves the command to others, otherwise one press could act twice.
        const Loop* loop = body_.answerSendCommand(seenSendAsked_);
        if (loop && !body_.panel() && !list::handOffSendable(model_, *loop))
            ctrlReturn();
    });
    tick_.setInterval(kLabelTickMs);
    connect(&tick_, &QTimer::timeout, this, &SimpleItemCardModel::refreshLabel);
    refresh();
}

SimpleItemCardModel::~SimpleItemCardModel() = default;

QString SimpleItemCardModel::loopId() const { return body_.loopId(); }

// The strings are what QML compares against, so they must stay in step with the property's comment
// in the header. No section gives an empty string.
QString SimpleItemCardModel::replySection() const {
    switch (sections_.reply) {
    case ReplySection::drafting:
        return QStringLiteral("drafting");
    case ReplySection::reply:
        return QStringLiteral("reply");
    case ReplySection::none:
        break;
    }
    return {};
}

QVariantList SimpleItemCardModel::messageSpans() const {
    return header_.message ? spanList(header_.message->questions) : QVariantList();
}

QString SimpleItemCardModel::detailForm() const {
    switch (header_.detail.form) {
    case AgentDetailForm::plan:
        return QStringLiteral("plan");
    case AgentDetailForm::diff:
        return QStringLiteral("diff");
    case AgentDetailForm::command:
        return QStringLiteral("command");
    case AgentDetailForm::none:
        break;
    }
    return {};
}

QString SimpleItemCardModel::draft() const { return body_.draft(); }

// The flagged ranges are matched against sizingText, which is the draft with one space added, and
// not against the bare draft: "Hi Bob" has 6 characters, but the text passed here has 7.
QVariantList SimpleItemCardModel::draftSpans() const {
    std::vector<LookSpan> spans;
    for (const TextRange& range : body_.flaggedDraftWords().ranges)
        spans.push_back({int(range.start), int(range.end)});
    return spanList(keptLookSpans(sizingText(), spans));
}

bool SimpleItemCardModel::editing() const { return body_.editing(); }

int SimpleItemCardModel::lookPulse() const { return body_.lookPulse(); }

// Works from the line and mark that refreshTyped stored together, so the span always belongs to
// the line currently shown.
QVariantList SimpleItemCardModel::recipientSpans() const {
    return spanList(windows::recipientSpans(recipientsLine_, recipientMark_));
}

// One map per entry in the order of more_, because pickMore takes an index into this list. A
// separator is therefore a flag on the entry below it and not a row of its own, which would shift
// the later indexes.
QVariantList SimpleItemCardModel::moreEntries() const {
    QVariantList out;
    for (const MoreMenuEntry& entry : more_)
        out.append(QVariantMap{{QStringLiteral("title"), entry.title},
                               {QStringLiteral("key"), entry.key},
                               {QStringLiteral("separatorBefore"), entry.separatorBefore}});
    return out;
}

// The keys are the names QML looks up at run time. A number added to SimpleCardLayout reaches QML
// only once it is listed here, and a renamed key reads as undefined there without a compile error.
QVariantMap SimpleItemCardModel::layout() {
    using L = SimpleCardLayout;
    return {{QStringLiteral("sectionSpacing"), L::sectionSpacing}, {QStringLiteral("padX"), L::padX},
            {QStringLiteral("padTop"), L::padTop},                 {QStringLiteral("padBottom"), L::padBottom},
            {QStringLiteral("maxWidth"), L::maxWidth},             {QStringLiteral("titleSize"), L::titleSize},
            {QStringLiteral("headerSpacing"), L::headerSpacing},   {QStringLiteral("draftingMinHeight"), L::draftingMinHeight},
            {QStringLiteral("replySpacing"), L::replySpacing},     {QStringLiteral("briefSpacing"), L::briefSpacing},
            {QStringLiteral("barSpacing"), L::barSpacing},         {QStringLiteral("barPadY"), L::barPadY},
            {QStringLiteral("moreSide"), L::moreSide},
            {QStringLiteral("moreSymbolSize"), L::moreSymbolSize}, {QStringLiteral("avatarSize"), L::avatarSize},
            {QStringLiteral("textColumnSpacing"), L::textColumnSpacing}, {QStringLiteral("bodySize"), L::bodySize},
            {QStringLiteral("messageLineSpacing"), L::messageLineSpacing},
            {QStringLiteral("questionWash"), L::questionWash},
            {QStringLiteral("messageLines"), L::messageLines},     {QStringLiteral("taskLines"), L::taskLines},
            {QStringLiteral("detailGap"), L::detailGap},           {QStringLiteral("commandSize"), L::commandSize},
            {QStringLiteral("commandPadX"), L::commandPadX},       {QStringLiteral("commandPadY"), L::commandPadY},
            {QStringLiteral("commandRadius"), L::commandRadius},   {QStringLiteral("commandSpacing"), L::commandSpacing},
            {QStringLiteral("riskSize"), L::riskSize},             {QStringLiteral("replyRowSpacing"), L::replyRowSpacing},
            {QStringLiteral("lineSpacing"), L::lineSpacing},       {QStringLiteral("replyMinHeight"), L::replyMinHeight},
            {QStringLiteral("replyPadX"), L::replyPadX},           {QStringLiteral("replyPadY"), L::replyPadY},
            {QStringLiteral("replyRadius"), L::replyRadius},       {QStringLiteral("editorSize"), L::editorSize},
            {QStringLiteral("editorLineSpacing"), L::editorLineSpacing},
            {QStringLiteral("editShadowOpacity"), L::editShadowOpacity},
            {QStringLiteral("editShadowRadius"), L::editShadowRadius},
            {QStringLiteral("textInsetX"), L::textInsetX},         {QStringLiteral("textInsetBottom"), L::textInsetBottom},
            {QStringLiteral("lookLabelSize"), L::lookLabelSize},   {QStringLiteral("lookLabelPadX"), L::lookLabelPadX},
            {QStringLiteral("lookLabelPadY"), L::lookLabelPadY},   {QStringLiteral("lookPulseRadius"), L::lookPulseRadius},
            {QStringLiteral("lookPulsePeak"), L::lookPulsePeak},   {QStringLiteral("pulseMs"), L::pulseMs},
            {QStringLiteral("fadeMs"), L::fadeMs},                 {QStringLiteral("reducedMs"), L::reducedMs}};
}

// The order matters: the actions are stored before refreshLabel reads the primary one, and changed
// is emitted last, so QML never reads a half-built card through it.
void SimpleItemCardModel::refresh() {
    const Loop* item = body_.loop();
    hasItem_ = item != nullptr;
    // Without an item the actions are emptied before refreshLabel runs, and remakeParts only drops
    // the old child views, since it finds no item to make new ones for.
    if (!item) {
        sections_ = {};
        header_ = {};
        steps_.clear();
        actions_ = {};
        more_.clear();
        remakeParts();
        refreshTyped();
        refreshLabel();
        emit changed();
        return;
    }
    sections_ = simpleCardSections(model_, *item);
    const std::optional<AgentGlance> glance = agentGlance(model_, *item);
    header_ = simpleHeader(model_, *item, glance);
    // Cleared for every form, because each fills only some of these: a plan sets no header or
    // spoken text, and a command sets none of the four. Otherwise the last item's diff header
    // could stay above a plan.
    detailRows_.clear();
    detailHeader_.clear();
    detailMore_.clear();
    detailSpoken_.clear();
    if (header_.detail.form == AgentDetailForm::plan) {
        const list::PlanDetail plan = list::planDetail(header_.detail.text, header_.detail.lines);
        for (const list::PlanRow& row : plan.rows)
            detailRows_.append(QVariantMap{{QStringLiteral("text"), row.text}, {QStringLiteral("heading"), row.heading}});
        detailMore_ = plan.more.value_or(QString());
    } else if (header_.detail.form == AgentDetailForm::diff) {
        const list::DiffDetail diff = list::diffDetail(header_.detail.text, header_.detail.lines);
        for (const list::DiffRow& row : diff.rows)
            detailRows_.append(QVariantMap{{QStringLiteral("text"), row.text}, {QStringLiteral("added"), row.added}});
        detailHeader_ = diff.header;
        detailMore_ = diff.more.value_or(QString());
        detailSpoken_ = diff.spoken;
    }
    // The section can apply while the item has no steps; the list is then empty but showsSteps
    // stays true, so QML still draws the section.
    steps_ = sections_.steps && item->steps ? agents::stepRows(*item->steps) : QVariantList();
    actions_ = list::simpleActions(model_, *item);
    more_ = moreMenu(model_, *item);
    primaryEnabled_ = windows::primaryEnabled(model_, *item);
    secondaryEnabled_ = item->status == Loop::Status::open;
    const std::optional<QString>& rewriting = listState(model_).rewritingLoopID();
    // While this item's draft is being rewritten, the reply box is disabled and drawn at 0.4
    // opacity, even though the item is open. A rewrite of another item changes nothing here.
    rewriting_ = rewriting && *rewriting == item->id;
    replyEnabled_ = item->status == Loop::Status::open && !rewriting_;
    recipientsWrap_ = offersReplyAll(*item);
    // For the same item the child views are kept, so a refresh caused by some unrelated change
    // does not replace them under the user's hands.
    if (partsFor_ != item->id)
        remakeParts();
    // A work line is built from one glance, so a changed glance means a new object. Clearing the
    // pointer lets the next step make it, provided the header still asks for a work line.
    if (workLine_ && glance && workLine_->glance() != *glance) {
        workLine_->deleteLater();
        workLine_ = nullptr;
    }
    if (!workLine_ && glance && header_.workLine) {
        workLine_ = new AgentWorkLineModel(*glance, this);
        emit partsChanged();
    }
    refreshTyped();
    refreshLabel();
    emit changed();
}

// The old views go through deleteLater because QML bindings may still point at them until
// partsChanged is emitted, and the call may even come from one of them. The work line is dropped
// here but made in refresh, which has the glance it needs.
void SimpleItemCardModel::remakeParts() {
    for (QObject* part : std::initializer_list<QObject*>{workLine_, questions_, promptComposer_, brief_, stance_, wroteAgain_})
        if (part)
            part->deleteLater();
    workLine_ = nullptr;
    questions_ = nullptr;
    promptComposer_ = nullptr;
    brief_ = nullptr;
    stance_ = nullptr;
    wroteAgain_ = nullptr;
    const Loop* item = body_.loop();
    // Emptied when there is no item, so the same item coming back later counts as new and gets
    // fresh views.
    partsFor_ = item ? item->id : QString();
    if (item) {
        // The views and the callback below get the id and not the Loop pointer, since they outlive
        // this call and the pointer is only good for the moment.
        const QString id = item->id;
        AppModel* model = &model_;
        const ItemAgentParts parts = makeItemAgentParts(model_, *item, this);
        questions_ = parts.questions;
        promptComposer_ = parts.promptComposer;
        brief_ = new ThreadBriefViewModel(model_, id, /*plain=*/true, 15, this);
        stance_ = new DraftStanceView(model_, id, this);
        wroteAgain_ = triage::WroteAgainLineModel::forCard(
            model_, id, [model, id] { sending::keepAside(*model, id); }, 13, this);
    }
    emit partsChanged();
}

// Both recipient values are stored before draftChanged goes out, as recipientSpans combines them.
// The label follows because it depends on the note flagged in the typed words.
void SimpleItemCardModel::refreshTyped() {
    const Loop* item = body_.loop();
    const std::optional<QString> line = item ? windows::recipientsLine(*item, model_) : std::nullopt;
    recipientsLine_ = line.value_or(QString());
    recipientMark_ = item ? body_.flaggedDraftWords().recipient : std::nullopt;
    emit draftChanged();
    refreshLabel();
}

// Also decides whether the timer runs: it ticks only while a confirm deadline exists. If the
// window ends 100 ms after a tick, the hint goes at the next one, 150 ms later. Starting a running
// timer restarts its 250 ms, which does no harm during typing, since each key refreshes the label
// itself.
void SimpleItemCardModel::refreshLabel() {
    const Loop* item = body_.loop();
    QString label;
    if (item) {
        const std::optional<QString>& note = body_.flaggedDraftWords().note;
        const Timestamp now = coreState(model_).exactNow;
        label = windows::replyLabel(*item, note, actions_.primary, now, model_);
        if (confirmDeadline(*item, actions_.primary, model_))
            tick_.start();
        else
            tick_.stop();
    } else {
        tick_.stop();
    }
    // The timer calls this four times a second, so an unchanged label must not wake the bindings
    // that read it.
    if (label == lookLabel_)
        return;
    lookLabel_ = label;
    emit labelChanged();
}

// Changes nothing, so it can be asked at any time; ctrlReturn acts on the same answer.
CtrlReturnPress SimpleItemCardModel::ctrlReturnTarget() const {
    const Loop* item = body_.loop();
    if (!item)
        return CtrlReturnPress::none;
    const bool direct = ctrlReturnDirect(model_, *item, actions_.primary);
    const bool active = barActive(model_, *item, body_.chosen());
    return ctrlReturnPress(direct, active, *item, actions_.primary);
}

void SimpleItemCardModel::spaceLines(QQuickTextDocument* document, double spacing) {
    spaceTextLines(document ? document->textDocument() : nullptr, spacing, this);
}

// The ink is handed the document and not this card as its owner, so its callback may run after the
// card is gone; the guarded pointer then yields no spans. Each call makes another ink, so call it
// once per document.
void SimpleItemCardModel::inkQuestions(QQuickTextDocument* document) {
    if (!document || !document->textDocument())
        return;
    const QPointer<SimpleItemCardModel> card(this);
    auto* ink = new TextRangeInk(
        document->textDocument(),
        [card] { return card && card->header_.message ? card->header_.message->questions : std::vector<LookSpan>(); },
        &SimpleItemCardModel::questionInk);
    connect(this, &SimpleItemCardModel::changed, ink, &TextRangeInk::refresh);
    connect(&Appearance::shared(), &Appearance::changed, ink, &TextRangeInk::refresh);
}

// Looks the colour up on every call, which is why refreshing the ink is enough to follow a change
// of appearance.
QColor SimpleItemCardModel::questionInk() { return toQColor(themeColor(ThemeColor::primary, appearanceLook())); }

void SimpleItemCardModel::setDraft(const QString& text) { body_.setDraft(text); }

void SimpleItemCardModel::setEditing(bool on) { body_.setEditing(on); }

void SimpleItemCardModel::leave() { body_.setEditing(false); }

void SimpleItemCardModel::perform(const SimpleAction& action) { body_.perform(action); }

// The action and its enabled flag are both tested here, so a press that arrives after the item has
// gone does nothing.
void SimpleItemCardModel::pressPrimary() {
    if (actions_.primary && primaryEnabled_)
        perform(*actions_.primary);
}

void SimpleItemCardModel::pressSecondary() {
    if (actions_.secondary && secondaryEnabled_)
        perform(*actions_.secondary);
}

// True means the key is used up, even when the primary button is disabled and nothing is
// performed; false lets the window pass the key on.
bool SimpleItemCardModel::ctrlReturn() {
    const Loop* item = body_.loop();
    if (!item || !actions_.primary)
        return false;
    // Copied because the calls below can change the model and so trigger refresh, which overwrites
    // actions_ while the action is still in use.
    const SimpleAction primary = *actions_.primary;
    const bool active = barActive(model_, *item, body_.chosen());
    switch (ctrlReturnTarget()) {
    case CtrlReturnPress::primary:
        // A disabled button takes no key either.
        if (primaryEnabled_)
            perform(primary);
        return true;
    // This press does not perform the primary action; it only asks the body to choose the item.
    case CtrlReturnPress::choose:
        body_.chooseItem();
        return true;
    case CtrlReturnPress::lookFirst:
        body_.lookFirstPress(primary, active);
        return true;
    case CtrlReturnPress::none:
        break;
    }
    return false;
}

// Every entry except the shortcuts one needs an item, so with an empty id only that one goes
// through.
void SimpleItemCardModel::pick(const MoreMenuEntry& entry) {
    const QString id = body_.loopId();
    if (id.isEmpty() && entry.what != MoreEntry::shortcuts)
        return;
    // The closures capture this reference and a copy of the id, so they depend neither on the card
    // nor on a Loop pointer that could go stale.
    AppModel& model = model_;
    switch (entry.what) {
    case MoreEntry::editDraft:
        coreState(model).setEditingLoopID(id);
        break;
    case MoreEntry::done:
        body_.act([&model, id] { list::markDone(model, id); });
        break;
    case MoreEntry::later:
        // The Later menu opens after this one has closed.
        QMetaObject::invokeMethod(this, [this] { emit laterMenuAsked(); }, Qt::QueuedConnection);
        break;
    case MoreEntry::putAway:
        body_.act([&model, id] { sending::putAway(model, id); });
        break;
    case MoreEntry::person:
        // The item is looked up again when the closure runs. If it has left the model or names no
        // person, nothing opens.
        body_.act([&model, id] {
            if (const Loop* item = findLoop(model, id))
                if (const std::optional<Person> person = item->person())
                    openPerson(model, *person);
        });
        break;
    case MoreEntry::openInSource:
        sending::openInSource(model, id);
        break;
    case MoreEntry::shortcuts:
        if (showShortcuts)
            showShortcuts();
        break;
    }
}

void SimpleItemCardModel::pickMore(int index) {
    if (index < 0 || index >= int(more_.size()))
        return;
    // Copied before the pick, since acting on it can refresh the card and rebuild more_ under a
    // reference.
    const MoreMenuEntry entry = more_[std::size_t(index)];
    pick(entry);
}

// Empty text is refused first, as it would otherwise match an entry that has no key. The
// comparison is exact, so "D" does not find "d", and the first match wins.
int SimpleItemCardModel::moreKeyIndex(const QString& text) const {
    if (text.isEmpty())
        return -1;
    for (std::size_t i = 0; i < more_.size(); ++i)
        if (more_[i].key == text)
            return int(i);
    return -1;
}

void SimpleItemCardModel::setMoreAnchor(QObject* view) { body_.setMoreAnchor(view); }

// The index is checked against the rows last built by refresh. That list is empty when the section
// does not apply, so every index is then turned down.
void SimpleItemCardModel::setStep(int index, bool done) {
    const QString id = body_.loopId();
    if (id.isEmpty() || index < 0 || index >= steps_.size())
        return;
    agents::setHandoffStep(model_, id, index, done);
}

QPointF SimpleItemCardModel::menuOrigin(double buttonWidth, double buttonHeight, double menuWidth) {
    return windows::laterMenuOrigin(QSizeF(buttonWidth, buttonHeight), menuWidth);
}

// A call and not a property, so nothing announces a change: QML has to ask again each time it
// opens the menu.
QVariantList SimpleItemCardModel::laterEntries() const {
    QVariantList out;
    for (const LaterMenuEntry& entry : body_.laterMenu())
        out.append(QVariantMap{{QStringLiteral("title"), entry.title}, {QStringLiteral("help"), entry.help}});
    return out;
}

// Fetches the entries afresh instead of keeping those handed to QML, and checks the index against
// that list. With 3 entries, 0 to 2 are accepted, while -1 and 3 are ignored.
void SimpleItemCardModel::pickLater(int index) {
    const std::vector<LaterMenuEntry> entries = body_.laterMenu();
    if (index < 0 || index >= int(entries.size()))
        return;
    body_.chooseLater(entries[std::size_t(index)].choice);
}

} // namespace brx::windows
