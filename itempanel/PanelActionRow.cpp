/*
 * Decides which buttons the item panel's action row shows, how each looks, and what a press does.
 * nextState reads the body and the model into one State, refresh compares it with the last one
 * and, on a difference, rebuilds the lists and menus for the view and emits changed. Entries carry
 * a group and an index, which the view gives back on a press; the press methods then look the
 * button up afresh and check the card again before they act through the body. A send from the
 * app's menu comes in through takeMenuSend and follows the same rules as the main button. The free
 * functions in list hold those rules.
 */
#include "itempanel/PanelActionRow.h"

#include "card/PanelMenu.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Observation.h"
#include "itempanel/ItemBody.h"
#include "itempanel/ItemPanelButtons.h"
#include "itempanel/PanelHelp.h"
#include "itempanel/SendNotice.h"
#include "list/ReplyRow.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/LookFirst.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/records/CardWork.h"
#include "model/records/PeopleBook.h"
#include "triage/NeverFrom.h"

#include <QVariantMap>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace brx {

namespace list {

// These actions are never set off by Return and need a press of their own. An action not listed
// here is left to the further tests in returnSendsWith.
bool keepsOffReturn(const SimpleAction& action) {
    using C = SimpleAction::Case;
    switch (action.which()) {
    case C::sendAgentDraft:
    case C::accept:
    case C::maybe:
    case C::decline:
    case C::sendRecap:
    case C::closeLoop: return true;
    default: return false;
    }
}

namespace {

// The shared rule behind both returnSends overloads. The look-first reasons come as a function, so
// they are worked out only for the actions that depend on them.
bool returnSendsWith(const Loop& card, const std::optional<SimpleAction>& primary,
                     const std::function<bool()>& nothingToLookAt) {
    // A card with a proposal is refused whatever its primary action is.
    if (!primary || card.proposal || keepsOffReturn(*primary))
        return false;
    using C = SimpleAction::Case;
    const C which = primary->which();
    // Only these three actions wait for an empty list of reasons; the others that get this far
    // send on Return without asking for it.
    if (which == C::send || which == C::nudge || which == C::allow)
        return nothingToLookAt();
    return true;
}

} // namespace

// This overload reads the reasons from the model; the next one takes a list the caller already
// has, as the row does with the body's.
bool returnSends(const AppModel& model, const Loop& card, const std::optional<SimpleAction>& primary) {
    return returnSendsWith(card, primary, [&] { return LookFirst::reasons(card, std::nullopt, model).empty(); });
}

bool returnSends(const Loop& card, const std::optional<SimpleAction>& primary, const TextList& lookFirstReasons) {
    return returnSendsWith(card, primary, [&] { return lookFirstReasons.empty(); });
}

// The card must be open, and neither being rewritten nor drafted. Only one card can be in
// rewriting at a time, hence one id there, while drafting keeps a set.
bool primaryEnabled(const AppModel& model, const Loop& card) {
    const std::optional<QString>& rewriting = listState(model).rewritingLoopID();
    return card.status == Loop::Status::open && !(rewriting && *rewriting == card.id) &&
           !listState(model).draftingLoopIDs().contains(card.id);
}

bool mainRowShows(const PanelButtons& buttons, bool hasNote, GlassActions place) {
    // Closing buttons count only on the page. Elsewhere they go to the cluster, so on their own
    // they would leave this row empty.
    return buttons.primary || !buttons.beside.empty() || hasNote ||
           (place == GlassActions::onPage && !buttons.closing.empty());
}

// Decides what a send from the menu does, by the same two answers the button uses. A card that
// sends and is enabled is pressed when in front and otherwise chosen first. One that sends but is
// disabled, for example while being drafted, gives none.
SendKey menuSendFor(bool sends, bool enabled, bool isFront, const std::optional<SimpleAction>& primary,
                    Loop::Status status) {
    if (!primary)
        return SendKey::none;
    if (sends && enabled)
        return isFront ? SendKey::press : SendKey::choose;
    // Return does not send, yet the action is not one that is kept off it: what stands in the way
    // is a look-first reason or a proposal. Only an open card leads on to the look-first step.
    if (!sends && !keepsOffReturn(*primary) && status == Loop::Status::open)
        return SendKey::lookFirst;
    return SendKey::none;
}

std::vector<OfferEntry> notForMeChoices(const AppModel& model, const Loop& card) {
    std::vector<OfferEntry> choices;
    for (const triage::SenderOffer& offer : triage::neverFromOffers(model, card))
        choices.push_back({offer.title,
                           offer.kind == triage::SenderOffer::Kind::fewerFrom ? PanelTouch(PanelTouch::Case::fewerFrom)
                                                                              : PanelTouch::neverFrom(offer.company),
                           offer.help});
    return choices;
}

} // namespace list

namespace {

// The two groups a press can name. They travel to the view in each entry and come back through
// press and buttonAt, so both sides must keep using the same numbers.
constexpr int kClosing = 0;
constexpr int kDoing = 1;

bool isNotForMe(const PanelButton& button) {
    // The case is tested first because action() is read only for act buttons.
    return button.which() == PanelButton::Case::act && button.action()->which() == SimpleAction::Case::notForMe;
}

// The beside actions, one per title.
std::vector<SimpleAction> besideByTitle(const std::vector<SimpleAction>& beside) {
    std::vector<SimpleAction> out;
    // The first action with a title wins and the order is kept. nextState and pressBeside both go
    // through here, so an index from the view meets the same action.
    for (const SimpleAction& action : beside)
        if (std::none_of(out.begin(), out.end(), [&](const SimpleAction& a) { return a.title() == action.title(); }))
            out.push_back(action);
    return out;
}

bool mainRowShownFor(const AppModel& model, const Loop& loop, const PanelButtons& buttons, bool hasNote,
                     GlassActions place) {
    // The sending row and the hand-off send row take the main row's place.
    if (loop.status == Loop::Status::sending || dayState(model).handOffNotes().contains(loop.id))
        return false;
    return list::mainRowShows(buttons, hasNote, place);
}

} // namespace

// The notice is created in the initializer list because the refresh at the end already asks it for
// its reason.
PanelActionRowView::PanelActionRowView(windows::ItemBody& body, QObject* parent)
    : QObject(parent), body_(body), notice_(new SendNoticeView(body, this)) {
    AppModel& model = body_.model();
    const auto again = [this] { refresh(); };
    connect(&body_, &windows::ItemBody::changed, this, again);
    connect(&coreState(model), &CoreState::loopsChanged, this, again);
    connect(&coreState(model), &CoreState::prefsChanged, this, again);
    connect(&listState(model), &ListState::shownLoopIDChanged, this, again);
    connect(&listState(model), &ListState::rewritingLoopIDChanged, this, again);
    connect(&listState(model), &ListState::draftingLoopIDsChanged, this, again);
    connect(&dayState(model), &DayState::handingOffChanged, this, again);
    connect(&dayState(model), &DayState::handOffNotesChanged, this, again);
    connect(&dayState(model), &DayState::moveOfferChanged, this, again);
    // The mark starts at the menu's present value, before menuChanged is connected, and
    // takeMenuSend hands it to the body with each menu change.
    seenSendAsked_ = listState(model).menu().sendAsked;
    connect(&listState(model), &ListState::menuChanged, this, &PanelActionRowView::takeMenuSend);
    refresh();
}

PanelActionRowView::~PanelActionRowView() = default;

void PanelActionRowView::setReason(std::optional<QString> reason) {
    // The reason is asked again on every key typed; the row changes only
    // with it.
    if (notice_->reason() == reason)
        return;
    // The notice gets the reason before refresh, since nextState asks the notice whether there is
    // one, and that alone can make the main row show.
    notice_->setReason(std::move(reason));
    refresh();
}

QString PanelActionRowView::sendKeyText() {
    return list::sendKeyText();
}

void PanelActionRowView::setPanelRoot(QQuickItem* root) {
    if (panelRoot_ == root)
        return;
    panelRoot_ = root;
    emit panelRootChanged();
}

QVariantList PanelActionRowView::beside() const {
    QVariantList out;
    for (const Beside& b : state_.beside)
        out.push_back(QVariantMap{{QStringLiteral("title"), b.title},
                                  {QStringLiteral("tooltip"), b.tooltip},
                                  {QStringLiteral("enabled"), b.enabled}});
    return out;
}

// Builds the entry for a closing button. Later and act buttons are formed here; any other kind is
// drawn as a pill but keeps the closing group, so a press still finds it.
PanelActionRowView::Entry PanelActionRowView::closingEntry(const AppModel& model, const Loop& loop,
                                                          const PanelButton& button, int index, bool mainRow,
                                                          bool onPage) const {
    const bool open = loop.status == Loop::Status::open;
    Entry e;
    e.group = kClosing;
    e.index = index;
    e.enabled = open;
    e.tooltip = list::buttonTooltip(model, button, loop);
    if (button.which() == PanelButton::Case::later) {
        e.form = QStringLiteral("later");
        e.title = QStringLiteral("Later");
        // The button looks pressed for as long as the body says the picker is open.
        e.active = body_.laterOpen();
        e.anchor = true;
        e.accessibleName = e.title;
        return e;
    }
    // From here on the button is an act button, so action() may be read.
    if (button.which() != PanelButton::Case::act)
        return pillEntry(model, loop, button, kClosing, index);
    const QString title = button.action()->title();
    e.title = title;
    e.accessibleName = title;
    // In the main row on the page, not-for-me shrinks to a symbol. Its title moves to the tooltip
    // and the accessible hint, so it can still be read and spoken. This test comes before the one
    // for choices, so the symbol also stands when the sender offers none; notForMeMenu then lists
    // a single item.
    if (isNotForMe(button) && mainRow && onPage) {
        e.form = QStringLiteral("more");
        e.title.clear();
        e.symbol = moreSymbol();
        e.tooltip = QStringLiteral("More: ") + title;
        e.accessibleName = QStringLiteral("More");
        e.accessibleHint = title;
    } else if (isNotForMe(button) && !list::notForMeChoices(model, loop).empty()) {
        // Outside that place the button keeps its word, and takes this form only when there is
        // something to choose besides the card itself.
        e.form = QStringLiteral("notForMe");
        e.accessibleHint = QStringLiteral("Just this one, or fewer or none from them");
    } else {
        e.form = QStringLiteral("word");
    }
    return e;
}

// Builds an entry from the pill's facts, for the doing group and for closing buttons that are
// neither act nor Later. The group is passed in because the pill itself does not tell where it
// stands.
PanelActionRowView::Entry PanelActionRowView::pillEntry(const AppModel& model, const Loop& loop,
                                                       const PanelButton& button, int group, int index) const {
    const list::WorkPill pill = list::workPill(button, loop, list::pillFacts(model, loop));
    Entry e;
    e.group = group;
    e.index = index;
    e.form = pill.press == list::PillPress::menu ? QStringLiteral("menu") : QStringLiteral("pill");
    e.title = pill.label;
    // Buttons that stand for a set of offers take their title from the offers, with the pill's
    // label passed along.
    if (button.which() == PanelButton::Case::fix)
        e.title = list::menuButtonTitle(list::fixOffers(model, loop), pill.label);
    else if (button.which() == PanelButton::Case::startAgent)
        e.title = list::menuButtonTitle(list::startOffers(model, loop), pill.label);
    e.symbol = pill.symbol.value_or(QString());
    e.chosen = pill.chosen;
    // Two separate things can disable a pill: the card is no longer open, or the pill itself is
    // off.
    e.enabled = loop.status == Loop::Status::open && !pill.off;
    e.tooltip = list::buttonTooltip(model, button, loop);
    e.accessibleName = e.title;
    return e;
}

void PanelActionRowView::refresh() {
    stale_ = false;
    State next;
    // nextState runs inside the tracking, so what it reads can be observed along with the
    // connected signals. The change callback only marks the state stale and asks again_; it does
    // not rebuild in the middle of the change.
    tracking_ = withTracking([&] { next = nextState(); },
                             [this] {
                                 stale_ = true;
                                 again_.ask();
                             });
    // An equal state leaves the menu models in place, so a menu the view is showing is not
    // replaced without cause.
    if (next == state_)
        return;
    state_ = std::move(next);
    // The old menus go before the lists are rebuilt, because listOf puts the new ones into the
    // same menus_. They are deleted later, as the view may hold them until changed reaches it.
    for (PanelMenuModel* menu : menus_)
        menu->deleteLater();
    menus_.clear();
    // state_ is already the new one here; the three lists are made from it, and changed follows
    // only when all of them are ready.
    closingList_ = listOf(state_.closing);
    clusterList_ = listOf(state_.cluster);
    workList_ = listOf(state_.work);
    emit changed();
}

// Collects all that the row shows without changing anything. Without a loop it returns a default
// State, which refresh then compares like any other.
PanelActionRowView::State PanelActionRowView::nextState() const {
    const Loop* loop = body_.loop();
    State next;
    if (loop) {
        const AppModel& model = body_.model();
        const PanelButtons buttons = list::shownPanelButtons(model, *loop);
        const bool open = loop->status == Loop::Status::open;
        next.hasLoop = true;
        next.isFront = body_.isFront();
        next.onPage = body_.glassActions() == GlassActions::onPage;
        next.primary = buttons.primary;
        next.returnSends = list::returnSends(*loop, buttons.primary, body_.lookFirstReasons(false));
        next.primaryEnabled = list::primaryEnabled(model, *loop);
        if (buttons.primary) {
            next.primaryLabel = list::sendTitle(*buttons.primary, *loop, model);
            next.primaryTooltip = list::buttonHelp(model, PanelButton::act(*buttons.primary), *loop);
            // The key is named in the tooltip only when Return would really send, so the hint and
            // the behaviour rest on the same answer.
            if (next.returnSends)
                next.primaryTooltip += list::kKeyGap.toString() + list::sendKeyText();
        }
        next.besideActions = besideByTitle(buttons.beside);
        for (const SimpleAction& action : next.besideActions)
            next.beside.push_back({action.title(), list::buttonHelp(model, PanelButton::act(action), *loop), open});
        next.mainShown = mainRowShownFor(model, *loop, buttons, notice_->reason().has_value(), body_.glassActions());
        if (next.onPage) {
            const bool before = buttons.primary || !next.besideActions.empty();
            // On the page the closing buttons join the main row. When that row is hidden, as while
            // the card is sending, they go to the front of the work row, ahead of the doing pills
            // added below.
            std::vector<Entry>& into = next.mainShown ? next.closing : next.work;
            for (int i = 0; i < int(buttons.closing.size()); ++i) {
                Entry e = closingEntry(model, *loop, buttons.closing[i], i, next.mainShown, true);
                // The extra space separates the closing buttons from the primary or beside ones,
                // so it is given to the first closing button only, and only when something stands
                // before it.
                if (next.mainShown && i == 0 && before)
                    e.lead = list::PanelActionRowLayout::closingLead;
                into.push_back(std::move(e));
            }
        } else {
            for (int i = 0; i < int(buttons.closing.size()); ++i) {
                // Off the page the closing buttons form the cluster. With both flags false,
                // not-for-me never takes the symbol form here.
                Entry e = closingEntry(model, *loop, buttons.closing[i], i, false, false);
                // closingEntry marks Later as an anchor; the mark is taken off again, so a cluster
                // entry never carries it.
                e.anchor = false;
                next.cluster.push_back(std::move(e));
            }
        }
        // The index counts within the doing group, not within the work row: after two closing
        // entries, the first pill is still group 1, index 0.
        for (int i = 0; i < int(buttons.doing.size()); ++i)
            next.work.push_back(pillEntry(model, *loop, buttons.doing[i], kDoing, i));
    }
    return next;
}

// Turns entries into maps for the view. It is more than a conversion: each entry of form "menu"
// also gets a new menu model, which is recorded in menus_ for the next refresh to delete.
QVariantList PanelActionRowView::listOf(const std::vector<Entry>& entries) {
    QVariantList out;
    for (const Entry& e : entries) {
        QVariantMap map{{QStringLiteral("form"), e.form},
                        {QStringLiteral("title"), e.title},
                        {QStringLiteral("symbol"), e.symbol},
                        {QStringLiteral("tooltip"), e.tooltip},
                        {QStringLiteral("enabled"), e.enabled},
                        {QStringLiteral("active"), e.active},
                        {QStringLiteral("chosen"), e.chosen},
                        {QStringLiteral("lead"), e.lead},
                        {QStringLiteral("anchor"), e.anchor},
                        {QStringLiteral("accessibleName"), e.accessibleName},
                        {QStringLiteral("accessibleHint"), e.accessibleHint},
                        {QStringLiteral("group"), e.group},
                        {QStringLiteral("index"), e.index}};
        if (e.form == QLatin1String("menu")) {
            const std::optional<PanelButton> button = buttonAt(e.group, e.index);
            // Decided once, when the menu is made; a menu for anything other than a fix lists the
            // start offers.
            const bool fix = button && button->which() == PanelButton::Case::fix;
            // The items are made when the menu asks for them, from the loop as it is then. They
            // hold this object and not the loop, which may be gone by that time; the menu is a
            // child of this object.
            auto items = [this, fix]() {
                std::vector<PanelMenuItem> shown;
                const Loop* live = body_.loop();
                if (!live)
                    return shown;
                const AppModel& model = body_.model();
                for (const list::OfferEntry& offer : fix ? list::fixOffers(model, *live) : list::startOffers(model, *live)) {
                    // The touch is copied into the action, because the list of offers ends with
                    // this loop while the item is chosen later.
                    const PanelTouch touch = offer.touch;
                    shown.push_back({offer.title, offer.help, [this, touch] { body_.send(touch); }});
                }
                return shown;
            };
            auto* menu = new PanelMenuModel(e.title, e.symbol.isEmpty() ? std::nullopt : std::optional(e.symbol),
                                            PanelButtonKind::tint, e.tooltip, std::move(items), this);
            if (!e.enabled)
                menu->setOff(e.tooltip);
            menus_.push_back(menu);
            map.insert(QStringLiteral("menu"), QVariant::fromValue(menu));
        }
        out.push_back(map);
    }
    return out;
}

// Finds the button from the current loop, not from the state last shown. The range check covers an
// index the view kept from a longer list.
std::optional<PanelButton> PanelActionRowView::buttonAt(int group, int index) const {
    const Loop* loop = body_.loop();
    if (!loop)
        return std::nullopt;
    const PanelButtons buttons = list::shownPanelButtons(body_.model(), *loop);
    const std::vector<PanelButton>& from = group == kClosing ? buttons.closing : buttons.doing;
    if (index < 0 || index >= int(from.size()))
        return std::nullopt;
    return from[index];
}

void PanelActionRowView::pressPrimary() {
    const Loop* loop = body_.loop();
    if (!loop)
        return;
    const PanelButtons buttons = list::shownPanelButtons(body_.model(), *loop);
    // The button may have been drawn before a rewrite or a draft began, so whether it is enabled
    // is worked out anew.
    if (buttons.primary && list::primaryEnabled(body_.model(), *loop))
        body_.perform(*buttons.primary);
}

void PanelActionRowView::pressBeside(int index) {
    const Loop* loop = body_.loop();
    if (!loop || loop->status != Loop::Status::open)
        return;
    // The titles must be filtered here as well: if a repeated title came earlier in the raw list,
    // the same index would name another action.
    const std::vector<SimpleAction> beside = besideByTitle(list::shownPanelButtons(body_.model(), *loop).beside);
    if (index >= 0 && index < int(beside.size()))
        body_.perform(beside[index]);
}

void PanelActionRowView::press(int group, int index) {
    const Loop* loop = body_.loop();
    const std::optional<PanelButton> button = buttonAt(group, index);
    if (!loop || !button || loop->status != Loop::Status::open)
        return;
    // Act buttons in the closing group skip the pill and go straight to the body as a touch.
    if (group == kClosing && button->which() == PanelButton::Case::act) {
        body_.actTouch(PanelTouch::button(*button));
        return;
    }
    // The pill is worked out again, so one that has been turned off since it was drawn does
    // nothing.
    const list::WorkPill pill = list::workPill(*button, *loop, list::pillFacts(body_.model(), *loop));
    if (pill.off)
        return;
    switch (pill.press) {
    case list::PillPress::wrapped: body_.actTouch(PanelTouch::button(*button)); break;
    case list::PillPress::direct: body_.send(PanelTouch::button(*button)); break;
    case list::PillPress::toggle: body_.toggleLater(); break;
    // A menu pill has no press of its own; the items built in listOf send their touches.
    case list::PillPress::menu: break;
    }
}

// Builds the menu and, beside it, the touches its items stand for. Each item's "entry" is its
// place in menuTouches_, so the two must be filled together, as item does. The old touches are
// cleared even when no menu comes out.
QVariantList PanelActionRowView::notForMeMenu(int index) {
    menuTouches_.clear();
    QVariantList entries;
    const Loop* loop = body_.loop();
    const std::optional<PanelButton> button = buttonAt(kClosing, index);
    if (!loop || !button || !isNotForMe(*button) || loop->status != Loop::Status::open)
        return entries;
    const AppModel& model = body_.model();
    const QString tip = list::buttonTooltip(model, *button, *loop);
    const std::vector<list::OfferEntry> choices = list::notForMeChoices(model, *loop);
    const auto item = [&](const QString& title, const QString& help, const PanelTouch& touch) {
        entries.push_back(QVariantMap{{QStringLiteral("title"), title},
                                      {QStringLiteral("help"), help},
                                      {QStringLiteral("entry"), int(menuTouches_.size())}});
        menuTouches_.push_back(touch);
    };
    // With nothing to choose from, the menu is one item that bears the button's own title, without
    // a header.
    if (choices.empty()) {
        item(button->action()->title(), tip, PanelTouch::button(*button));
        return entries;
    }
    // The header has no "entry" and adds no touch. With two sender choices the menu has four
    // lines, and its items are entries 0, 1 and 2, where 0 is just this card.
    entries.push_back(QVariantMap{{QStringLiteral("header"), button->action()->title()}});
    item(QStringLiteral("Just this one"), tip, PanelTouch::button(*button));
    for (const list::OfferEntry& choice : choices)
        item(choice.title, choice.help, choice.touch);
    return entries;
}

void PanelActionRowView::chooseNotForMe(int entry) {
    const Loop* loop = body_.loop();
    if (!loop || loop->status != Loop::Status::open || entry < 0 || entry >= int(menuTouches_.size()))
        return;
    // Copied before the clearing, which would destroy it. After that, a second choice from the
    // same menu finds no entry and does nothing until the menu is built again.
    const PanelTouch touch = menuTouches_[entry];
    menuTouches_.clear();
    body_.actTouch(touch);
}

void PanelActionRowView::reportLaterFrame(const QRectF& frame) {
    body_.setLaterAnchor(frame);
}

// Called for each change of the menu's state, not just for a send; answerSendCommand decides from
// the mark whether there is a loop to act on.
void PanelActionRowView::takeMenuSend() {
    AppModel& model = body_.model();
    const Loop* loop = body_.answerSendCommand(seenSendAsked_);
    // The compact card answers the command itself.
    if (!loop || !body_.panel())
        return;
    const PanelButtons buttons = list::shownPanelButtons(model, *loop);
    const bool front = body_.isFront();
    // Uses the same returnSends and primaryEnabled as the button, read now and not from state_,
    // which may be older than the command.
    const list::SendKey key =
        list::menuSendFor(list::returnSends(*loop, buttons.primary, body_.lookFirstReasons(false)),
                          list::primaryEnabled(model, *loop), front, buttons.primary, loop->status);
    switch (key) {
    case list::SendKey::none: break;
    // The primary action may be read here and under lookFirst, because menuSendFor answers none
    // when there is no primary.
    case list::SendKey::press: body_.perform(*buttons.primary); break;
    case list::SendKey::choose: body_.chooseItem(); break;
    case list::SendKey::lookFirst: body_.lookFirstPress(*buttons.primary, front); break;
    }
}

} // namespace brx
