// The where-you-are card's lists, texts and actions.

#include "capture/WhereYouAreCardModel.h"

#include "capture/WhereYouAreActions.h"
#include "capture/WhereYouAreLines.h"
#include "data/TrackUsage.h"
#include "day/UndoLast.h"
#include "foundation/Clock.h"
#include "foundation/Enum.h"
#include "foundation/SystemZone.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/ModelLife.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/Moment.h"
#include "model/records/SlackIdentity.h"
#include "sending/PutOff.h"
#include "sending/SendLoop.h"
#include "triage/Answers.h"
#include "triage/ReplyRecipients.h"

#include "data/ListSource.h"
#include "foundation/Observation.h"
#include "model/ListState.h"
#include "model/records/DemoDay.h"
#include "model/records/ShortLabels.h"
#include "model/records/WidgetSnapshot.h"
#include "people/OpenPerson.h"
#include "platform/DesktopBus.h"
#include "platform/KnownApps.h"
#include "platform/LinkOpener.h"
#include "sending/OpenInSource.h"
#include "state/Preferences.h"
#include "ui/SkyInk.h"
#include "ui/SourceLogos.h"
#include "ui/Theme.h"

#include <QFontMetricsF>
#include <QPointer>
#include <QQmlEngine>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace brx::windows {

// The staged argument wins over the card's own staged items. These initializers read card_,
// because the card parameter has been moved from by then, so card_ has to stay declared ahead of
// staged_, opened_ and settled_.
WhereYouAreCardModel::WhereYouAreCardModel(AppModel& model, Clock& clock, WhereYouAreCard card, quint64 cardID,
                                           std::optional<std::vector<Loop>> staged, QObject* parent)
    : QObject(parent), model_(model), clock_(clock), card_(std::move(card)), cardID_(cardID),
      staged_(staged ? std::move(staged) : card_.staged), opened_(card_.opened), settled_(card_.settled),
      screenReader_(desktopBus::screenReaderMayListen()) {
    // These starting values are what refresh compares against. A card that begins with nothing
    // left is therefore not hidden by its first refresh, because refresh hides on the change from
    // something to nothing.
    wasNothingLeft_ = nothingLeft();
    wasSendPending_ = sendPending();
    settleKey_ = {hovering_, draftOpen(), settled_};
    restartSettle();
    follow();
}

WhereYouAreCardModel::~WhereYouAreCardModel() = default;

// Reads the values the card depends on inside withTracking, so that a change to one of them asks
// for a refresh. Since refresh calls this again, the tracked reads keep up with sentHere_ and
// doneHere_, which decide what sendingItems and undoToast look at. A new source of card content
// has to be read here as well, or the card will not notice its changes.
void WhereYouAreCardModel::follow() {
    tracking_ = withTracking(
        [this] {
            (void)items();
            (void)sendingItems();
            (void)undoToast();
            // The tint follows the sky while the card is up.
            (void)coreState(model_).shownNow();
        },
        [this] { refreshSoon_.ask(); });
}

// Restarts the countdown when hovering, the open draft or the settled state has really changed.
// Without the comparison, each refresh caused by unrelated model changes would push the settling
// further back.
void WhereYouAreCardModel::settleKeyChanged() {
    const std::tuple<bool, bool, bool> key{hovering_, draftOpen(), settled_};
    if (key != settleKey_) {
        settleKey_ = key;
        restartSettle();
    }
}

// Picks one of three targets: Slack's desktop application, the item's own source, or this app's
// page for the item. A cardID of 0 means that no card is to be hidden afterwards.
void openFromPanel(AppModel& model, const Loop& loop, const std::function<void(const QString&)>& openAppLink,
                   quint64 cardID) {
    HeadsUpMemory::of(model).markEngaged();
    WhereYouArePanel& panel = WhereYouArePanel::shared();
    // With Slack's desktop application in front, a message opens there.
    std::optional<QUrl> inSlack;
    const std::optional<SlackIdentity>& identity = sourcesState(model).slackIdentity;
    // Sample items are left out, and the identity is needed because the team id in the link comes
    // from it. If slackLink turns the ids down, inSlack stays empty and the next branches decide.
    if (panel.frontApp() && appKind(*panel.frontApp()) == AppKind::slack && !loop.isDemo && loop.slack && identity) {
        inSlack = slackLink(identity->teamId, *loop.slack);
    }
    if (inSlack) {
        // Built here from Slack's own ids, so its scheme is safe to hand on.
        if (const LinkHandler& open = linkHandler()) {
            (void)open(*inSlack);
        }
    } else if (loop.link || loop.gmail || (loop.slack && list::slackUserToken(model))) {
        // A link or a Gmail reference is enough to get here, while an item with just a Slack
        // reference also needs a user token. Other items fall through to the app's own link.
        sending::openInSource(model, loop.id);
    } else if (openAppLink) {
        openAppLink(WidgetSnapshot::link(loop.id));
    }
    data::trackUsage(model, QStringLiteral("where_you_are_opened"), {{QStringLiteral("source"), enumText(loop.source)}});
    panel.frontTab().opened = true;
    // The panel may be showing another card by now, so it is hidden only while the card that asked
    // is still the one up.
    if (cardID != 0 && panel.isUp() && panel.cardID() == cardID) {
        panel.hide();
    }
}

void showGmailWhereYouAre(AppModel& model) {
    const std::vector<Loop> samples = openLoops(
        LoopSource::gmail, demoDayLoops(coreState(model).exactNow, coreState(model).prefs().firstName));
    WhereYouArePanel& panel = WhereYouArePanel::shared();
    // The marks are copied, changed in one place and set back, so that the other marks keep their
    // values.
    WhereYouArePanel::Marks marks = panel.marks();
    marks.meetingBrief = false;
    panel.setMarks(marks);
    WhereYouAreCard card;
    card.title = QStringLiteral("What needs you in Gmail");
    card.source = LoopSource::gmail;
    for (const Loop& l : samples) {
        card.items.push_back(l.id);
    }
    // With staged set, items returns these samples instead of the model's loops, and actions such
    // as send, later and markDone return before touching the model.
    card.staged = samples;
    panel.show(std::move(card));
}

std::vector<WindowMenuEntry> WhereYouAreRowMenu::entries(const Loop& loop) {
    std::vector<WindowMenuEntry> list = {
        WindowMenuEntry::item(QStringLiteral("Later: tomorrow morning"), QStringLiteral("clock"), later),
        WindowMenuEntry::item(QStringLiteral("Done"), QStringLiteral("checkmark"), done),
    };
    // The numbers given to the entries come back to the handler in rowMenu, so a new entry needs a
    // case in the switch there.
    if (loop.draft) {
        list.push_back(WindowMenuEntry::line());
        list.push_back(WindowMenuEntry::item(QStringLiteral("Copy Draft"), QStringLiteral("doc.on.doc"), copyDraft));
    }
    return list;
}

// A model can outlive its time on the panel. Callers check this before they hide, resize or mark
// the shared panel, which may already belong to another card.
bool WhereYouAreCardModel::isCurrent() const {
    const WhereYouArePanel& panel = WhereYouArePanel::shared();
    return panel.card() && panel.cardID() == cardID_;
}

// Staged samples replace everything else. Otherwise the list holds the open loops of the card's
// source, with the item of the current page moved to the front: A, B, C with C as the page's item
// becomes C, A, B.
std::vector<Loop> WhereYouAreCardModel::items() const {
    if (staged_) {
        return *staged_;
    }
    const std::vector<Loop> active = activeLoops(model_);
    std::vector<Loop> list = openLoops(card_.source, active);
    if (card_.here) {
        // The search covers the active loops of all sources, so the page's item is put first even
        // when openLoops did not return it for this source.
        const auto it = std::find_if(active.begin(), active.end(), [&](const Loop& l) { return l.id == *card_.here; });
        if (it != active.end()) {
            const Loop first = *it;
            // Removing the item before inserting it keeps it from appearing twice.
            std::erase_if(list, [&](const Loop& l) { return l.id == first.id; });
            list.insert(list.begin(), first);
        }
    }
    return list;
}

std::optional<Loop> WhereYouAreCardModel::hereItem() const {
    if (!card_.here) {
        return std::nullopt;
    }
    for (const Loop& l : items()) {
        if (l.id == *card_.here) {
            // The page's item gets the card to itself only if there is something to show for it, a
            // note or a draft. If not, shownItems falls back to the first items of the list.
            if (!whereYouAreNotes(model_, l).empty() || l.draft) {
                return l;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Goes through the ids sent from this card, in the order they were pressed. An id may stay in
// sentHere_ after its send has finished; it simply stops matching once the loop's status is no
// longer sending.
std::vector<Loop> WhereYouAreCardModel::sendingItems() const {
    std::vector<Loop> sending;
    const std::vector<Loop>& loops = coreState(model_).loops();
    for (const QString& id : sentHere_) {
        const auto it = std::find_if(loops.begin(), loops.end(),
                                     [&](const Loop& l) { return l.id == id && l.status == LoopStatus::sending; });
        if (it != loops.end()) {
            sending.push_back(*it);
        }
    }
    return sending;
}

std::optional<QString> WhereYouAreCardModel::undoToast() const {
    const std::optional<Toast>& toast = coreState(model_).toast();
    // A toast can come from an action elsewhere in the app. Matching its undo id against doneHere_
    // limits the card to items that were put off or marked done here.
    if (toast && toast->undo && doneHere_.contains(toast->undo->id)) {
        return toast->text;
    }
    return std::nullopt;
}

// A send under way and an undo on offer count as an open draft, which keeps restartSettle from
// folding the card while they last.
bool WhereYouAreCardModel::draftOpen() const { return opened_ || !sendingItems().empty() || undoToast(); }

// An empty list alone is not enough: the last item's sending line or undo toast still keeps the
// card up, so that Undo can be reached.
bool WhereYouAreCardModel::nothingLeft() const { return items().empty() && sendingItems().empty() && !undoToast(); }

bool WhereYouAreCardModel::sendPending() const { return !sendingItems().empty() || undoToast(); }

std::vector<Loop> WhereYouAreCardModel::shownItems() const {
    if (std::optional<Loop> here = hereItem()) {
        return {*here};
    }
    std::vector<Loop> list = items();
    if (list.size() > 3) {
        list.resize(3);
    }
    return list;
}

// Must agree with shownItems, which shows either the page's item alone or up to three. With five
// items this gives 4 beside a page's item and 2 otherwise; with two items and no page's item it
// gives 0.
qsizetype WhereYouAreCardModel::remaining() const {
    const qsizetype n = qsizetype(items().size());
    return hereItem() ? n - 1 : n - std::min<qsizetype>(3, n);
}

QString WhereYouAreCardModel::moreText() const {
    const qsizetype more = remaining();
    if (more < 1) {
        return {};
    }
    return QString::number(more) + (hereItem() ? QStringLiteral(" more waiting in ") : QStringLiteral(" more in ")) +
           sourceDisplayName(card_.source) + QStringLiteral(" \u203A");
}

QString WhereYouAreCardModel::accessibilityLabel() const {
    const std::vector<Loop> list = items();
    QString label = needYouTitle(int(list.size()), card_.source);
    if (const std::optional<QString> fresh = newCount(list, card_.since)) {
        label += QStringLiteral(", ") + *fresh;
    }
    return label;
}

std::optional<QString> WhereYouAreCardModel::summary() const {
    if (hereItem()) {
        return std::nullopt;
    }
    return subline(items(), coreState(model_).exactNow, model_);
}

// A name appears only when there is a single counterpart to name: a reply to all, or an item with
// an empty counterpart, gets the bare word.
QString WhereYouAreCardModel::sendingLine(const Loop& loop) {
    return offersReplyAll(loop) || loop.counterpart.isEmpty() ? QStringLiteral("Sending")
                                                               : QStringLiteral("Sending to ") + loop.counterpart;
}

// Opening a draft stops the countdown to the settled pill, and closing it with no value starts a
// new one, both through the changed settle key.
void WhereYouAreCardModel::setOpened(std::optional<QString> id) {
    opened_ = std::move(id);
    settleKeyChanged();
    emit changed();
}

void WhereYouAreCardModel::engaged() { HeadsUpMemory::of(model_).markEngaged(); }

void WhereYouAreCardModel::track(const char* event) {
    data::trackUsage(model_, QString::fromLatin1(event), {{QStringLiteral("source"), enumText(card_.source)}});
}

void WhereYouAreCardModel::send(const QString& id) {
    // A preview's items are samples: nothing is sent.
    if (staged_) {
        return;
    }
    engaged();
    // The id is recorded once, so a second press does not give two sending lines. It goes in
    // before sendLoop, so that sendingItems recognises the loop as soon as its status changes.
    if (std::find(sentHere_.begin(), sentHere_.end(), id) == sentHere_.end()) {
        sentHere_.push_back(id);
    }
    // Set directly instead of through setOpened, as the refresh at the end updates the settle key
    // and emits changed.
    opened_.reset();
    // The send path takes only an open item, so a second press sends nothing;
    // only a send that was taken up is reported.
    const Loop* before = findLoop(model_, id);
    // The status is copied out before the send and the loop is looked up again afterwards, so
    // nothing depends on this pointer surviving sendLoop.
    const bool wasOpen = before && before->status == Loop::Status::open;
    sending::sendLoop(model_, id);
    const Loop* after = findLoop(model_, id);
    // A loop that is gone from the model after the call counts as taken up too.
    if (wasOpen && (!after || after->status != Loop::Status::open)) {
        track("where_you_are_sent");
    }
    refresh();
}

void WhereYouAreCardModel::undoSend(const QString& id) {
    if (staged_) {
        return;
    }
    data::trackUsage(model_, QStringLiteral("undone"),
                     {{QStringLiteral("what"), QStringLiteral("sent")}, {QStringLiteral("via"), QStringLiteral("send")}});
    sending::undoSend(model_, id);
    // Once the id is out, a later send of the same loop from another place does not show up as
    // this card's own.
    std::erase(sentHere_, id);
    refresh();
}

void WhereYouAreCardModel::later(const QString& id) {
    if (staged_) {
        return;
    }
    engaged();
    // Recorded before the snooze, so that the toast it may raise is already recognised by
    // undoToast. The same order holds in markDone.
    doneHere_.insert(id);
    sending::snoozeLoop(model_, id,
                        nextWorkMorning(coreState(model_).exactNow, coreState(model_).prefs(), systemZone()));
    refresh();
}

void WhereYouAreCardModel::markDone(const QString& id) {
    if (staged_) {
        return;
    }
    engaged();
    doneHere_.insert(id);
    list::markDone(model_, id);
    track("where_you_are_done");
    refresh();
}

void WhereYouAreCardModel::undoToastAction() {
    if (staged_) {
        return;
    }
    sending::undoLast(model_);
    refresh();
}

void WhereYouAreCardModel::close() {
    track("where_you_are_closed");
    WhereYouArePanel& panel = WhereYouArePanel::shared();
    panel.frontTab().opened = true;
    if (isCurrent()) {
        panel.hide();
    }
}

void WhereYouAreCardModel::setHovering(bool on) {
    if (hovering_ == on) {
        return;
    }
    hovering_ = on;
    // Moving the pointer onto the settled pill opens the card again. Moving it away changes the
    // settle key, which starts a fresh countdown unless a draft is open.
    if (on && settled_) {
        settled_ = false;
        engaged();
        track("where_you_are_pill_reopened");
    }
    settleKeyChanged();
    emit changed();
}

// Opens the pill without hovering. The changed key starts a new countdown, so the card folds again
// after kSettleSeconds if nobody hovers over it or opens a draft.
void WhereYouAreCardModel::tap() {
    if (!settled_) {
        return;
    }
    engaged();
    settled_ = false;
    settleKeyChanged();
    emit changed();
}

// Brings the card in line with the model after an action or a tracked change. It acts on changes
// against the remembered values: the panel is hidden when the last content goes, and its marks are
// written when a pending send or undo begins or ends. Both steps require that this card is still
// the current one, while the remembered values are updated regardless.
void WhereYouAreCardModel::refresh() {
    const bool left = nothingLeft();
    if (left && !wasNothingLeft_ && isCurrent()) {
        WhereYouArePanel::shared().hide();
    }
    wasNothingLeft_ = left;
    const bool pending = sendPending();
    if (pending != wasSendPending_ && isCurrent()) {
        WhereYouArePanel& panel = WhereYouArePanel::shared();
        WhereYouArePanel::Marks marks = panel.marks();
        // Tells the panel whether the card now holds content of its own, a sending line or an undo
        // toast.
        marks.ownContent = pending;
        panel.setMarks(marks);
    }
    wasSendPending_ = pending;
    settleKeyChanged();
    follow();
    emit changed();
}

void WhereYouAreCardModel::restartSettle() {
    // Raising the number comes before the early return, so that hovering or opening a draft also
    // cancels a countdown already running: its callback finds a newer run and does nothing.
    const quint64 run = ++settleRun_;
    if (hovering_ || draftOpen() || settled_) {
        return;
    }
    // The callback can come after the model is gone, hence the guarded pointer beside the run
    // number.
    const QPointer<WhereYouAreCardModel> self(this);
    clock_.callAfter(kSettleSeconds, this, [self, run] {
        if (!self || self->settleRun_ != run) {
            return;
        }
        self->settled_ = true;
        // The key is stored by hand so that the next settleKeyChanged compares against the settled
        // state and does not take it for a new change.
        self->settleKey_ = {self->hovering_, self->draftOpen(), true};
        emit self->changed();
    });
}

// ---- what QML draws ---------------------------------------------------------

QString WhereYouAreCardModel::sourceName() const { return sourceDisplayName(card_.source); }

QString WhereYouAreCardModel::logo() const {
    const std::optional<LogoAsset> asset = logoAsset(card_.source);
    return asset ? asset->asset : QString();
}

bool WhereYouAreCardModel::logoInk() const {
    const std::optional<LogoAsset> asset = logoAsset(card_.source);
    return asset && asset->ink;
}

QString WhereYouAreCardModel::pillLabel() const { return needYouTitle(int(items().size()), card_.source); }

QVariantList WhereYouAreCardModel::rows() const {
    QVariantList out;
    const std::vector<Loop> shown = shownItems();
    const std::optional<Loop> here = hereItem();
    const Timestamp now = coreState(model_).exactNow;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Loop& l = shown[i];
        const auto [who, what] = rowLine(l);
        QVariantList notes;
        // Notes go to the page's item alone, and only when hereItem accepted it; other rows carry
        // an empty list.
        if (here && here->id == l.id) {
            for (const WhereYouAreNote& note : whereYouAreNotes(model_, l)) {
                notes.push_back(QVariantMap{{QStringLiteral("symbol"), note.symbol}, {QStringLiteral("text"), note.text}});
            }
        }
        // Missing optional texts become empty strings. An item is new when it arrived strictly
        // after the card's since time, and without such a time no row is new. An item without a
        // counterpart takes the user's first name for its avatar.
        out.push_back(QVariantMap{
            {QStringLiteral("id"), l.id},
            {QStringLiteral("who"), who},
            {QStringLiteral("what"), what.value_or(QString())},
            {QStringLiteral("age"), shortAgo(l.receivedAt, now)},
            {QStringLiteral("isHere"), card_.here == l.id},
            {QStringLiteral("isNew"), card_.since && l.receivedAt > *card_.since},
            {QStringLiteral("isFirst"), i == 0},
            {QStringLiteral("notes"), notes},
            {QStringLiteral("draft"), l.draft.value_or(QString())},
            {QStringLiteral("hasDraft"), l.hasDraft()},
            {QStringLiteral("canSend"), canSendFromPanel(model_, l)},
            {QStringLiteral("why"), l.why},
            {QStringLiteral("avatarName"),
             l.counterpart.isEmpty() ? coreState(model_).prefs().firstName : l.counterpart},
            {QStringLiteral("photo"), l.photo ? l.photo->text : QString()},
        });
    }
    return out;
}

// The toast comes first, with an empty id and sending false. Lines for sends carry their loop's
// id, which undoSend needs.
QVariantList WhereYouAreCardModel::statusLines() const {
    QVariantList out;
    if (const std::optional<QString> toast = undoToast()) {
        out.push_back(QVariantMap{{QStringLiteral("id"), QString()}, {QStringLiteral("text"), *toast},
                                  {QStringLiteral("sending"), false}});
    }
    for (const Loop& l : sendingItems()) {
        out.push_back(QVariantMap{{QStringLiteral("id"), l.id}, {QStringLiteral("text"), sendingLine(l)},
                                  {QStringLiteral("sending"), true}});
    }
    return out;
}

bool WhereYouAreCardModel::skyDark() const { return darkSkyAt(coreState(model_).exactNow); }

QVariantMap WhereYouAreCardModel::words() {
    return {
        {QStringLiteral("close"), QStringLiteral("Close")},
        {QStringLiteral("undo"), QStringLiteral("Undo")},
        {QStringLiteral("later"), QStringLiteral("Later: tomorrow morning")},
        {QStringLiteral("done"), QStringLiteral("Done")},
        {QStringLiteral("draft"), QStringLiteral("Draft")},
        {QStringLiteral("send"), QStringLiteral("Send")},
        {QStringLiteral("review"), QStringLiteral("Review")},
        {QStringLiteral("thisPage"), QStringLiteral("This page")},
        {QStringLiteral("fresh"), QStringLiteral("New")},
        {QStringLiteral("copyDraft"), QStringLiteral("Copy Draft")},
    };
}

// rowAction compares against these exact words, so a change here has to be made there too.
QStringList WhereYouAreCardModel::rowActionNames() { return {QStringLiteral("Later"), QStringLiteral("Done")}; }

QFont WhereYouAreCardModel::countFont() {
    return toQFont(FontLook{.size = 13, .weight = QFont::DemiBold, .design = FontDesign::rounded, .monospacedDigits = true},
                   Theme().pointScale());
}

// Measures all ten digits and rounds the widest up to a whole unit, so 8.3 gives 9 and a digit of
// any value fits in the same width.
double WhereYouAreCardModel::digitWidth() {
    const QFontMetricsF metrics(countFont());
    double widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    }
    return std::ceil(widest);
}

void WhereYouAreCardModel::rowAction(const QString& id, const QString& name) {
    if (name == QLatin1String("Later")) {
        later(id);
    } else if (name == QLatin1String("Done")) {
        markDone(id);
    }
}

// Builds a menu for a row that is on show; an id that shownItems does not return gives null. The
// caller must not keep the result, because the next call that finds its row deletes the previous
// menu.
WindowMenu* WhereYouAreCardModel::rowMenu(const QString& id) {
    const std::vector<Loop> shown = shownItems();
    const auto it = std::find_if(shown.begin(), shown.end(), [&](const Loop& l) { return l.id == id; });
    if (it == shown.end()) {
        return nullptr;
    }
    delete menu_.data();
    const QPointer<WhereYouAreCardModel> self(this);
    menu_ = new WindowMenu(WhereYouAreRowMenu::entries(*it),
                           [self, id](int action) {
                               if (!self) {
                                   return;
                               }
                               switch (action) {
                               case WhereYouAreRowMenu::later: self->later(id); break;
                               case WhereYouAreRowMenu::done: self->markDone(id); break;
                               case WhereYouAreRowMenu::copyDraft: self->copyDraft(id); break;
                               default: break;
                               }
                           },
                           this);
    // Objects handed to QML from a method can end up owned by its engine. Stating C++ ownership
    // keeps the garbage collector away from a menu that this class deletes itself.
    QQmlEngine::setObjectOwnership(menu_, QQmlEngine::CppOwnership);
    return menu_;
}

void WhereYouAreCardModel::setOpaque(bool on) {
    if (opaque_ == on) {
        return;
    }
    opaque_ = on;
    emit changed();
}

void WhereYouAreCardModel::openItem(const QString& id) {
    // Activating an item whose draft is open closes the draft instead of opening the item. This
    // comes before the staged check, so it works in a preview too.
    if (opened_ == id) {
        setOpened(std::nullopt);
        return;
    }
    if (staged_) {
        return;
    }
    const std::vector<Loop> list = items();
    const auto it = std::find_if(list.begin(), list.end(), [&](const Loop& l) { return l.id == id; });
    if (it == list.end()) {
        return;
    }
    // Passing 0 when the card is no longer current keeps openFromPanel from hiding a panel that
    // shows something else.
    openFromPanel(model_, *it, openAppLink, isCurrent() ? cardID_ : 0);
}

void WhereYouAreCardModel::openList() {
    if (staged_) {
        return;
    }
    engaged();
    if (openAppLink) {
        openAppLink(WidgetSnapshot::link(std::nullopt));
    }
    shell::returnToHome(model_);
    const std::optional<ListSource> list = listSourceFor(card_.source);
    // Items added by hand have no list source, so the main list then keeps its choice. A list
    // already on the right source is not chosen again.
    if (list && listState(model_).listSource() != list) {
        data::chooseListSource(model_, list);
    }
    WhereYouArePanel& panel = WhereYouArePanel::shared();
    panel.frontTab().opened = true;
    if (isCurrent()) {
        panel.hide();
    }
}

void WhereYouAreCardModel::viewDraft(const QString& id) {
    // Runs before the staged check, so that a preview can show its sample drafts; just the
    // engagement and the usage count are skipped there.
    setOpened(id);
    if (staged_) {
        return;
    }
    engaged();
    const std::vector<Loop> list = items();
    const auto it = std::find_if(list.begin(), list.end(), [&](const Loop& l) { return l.id == id; });
    if (it != list.end()) {
        data::trackUsage(model_, QStringLiteral("where_you_are_draft_viewed"),
                         {{QStringLiteral("source"), enumText(it->source)}});
    }
}

void WhereYouAreCardModel::copyDraft(const QString& id) {
    // Searches items rather than the rows on show, and works for staged samples as well. Nothing
    // is copied until copyText has been set.
    for (const Loop& l : items()) {
        if (l.id == id && l.draft && copyText) {
            copyText(*l.draft);
        }
    }
}

void WhereYouAreCardModel::review(const QString& id) {
    if (!staged_ && openAppLink) {
        openAppLink(WidgetSnapshot::link(id));
    }
}

void WhereYouAreCardModel::sized(double width, double height) {
    // A late size report from a replaced card must not resize the panel around its successor.
    if (isCurrent()) {
        WhereYouArePanel::shared().fit(width, height);
    }
}

} // namespace brx::windows
