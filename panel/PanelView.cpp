#include "panel/PanelView.h"
#include "chat/ChatHubPlaces.h"
#include "data/ListSource.h"

#include "data/ListOpened.h"
#include "day/AllClearDays.h"
#include "day/DayTexts.h"
#include "day/GamePlan.h"
#include "day/PlanHeadline.h"
#include "foundation/Observation.h"
#include "itempanel/ItemMenu.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/Toast.h"
#include "model/records/LastLooked.h"
#include "model/records/ListPointers.h"
#include "model/records/Moment.h"
#include "model/records/NeedsYou.h"
#include "model/records/PromiseLens.h"
#include "model/records/TeamInbox.h"
#include "panel/GlanceDay.h"
#include "panel/GlassGlance.h"
#include "panel/GlassTabs.h"
#include "panel/ListNoticesView.h"
#include "panel/PanelFooter.h"
#include "panel/PanelListArea.h"
#include "panel/PanelListSections.h"
#include "panel/PanelPages.h"
#include "panel/PanelTerms.h"
#include "panel/WindowButton.h"
#include "platform/UserDefaults.h"
#include "state/Preferences.h"
#include "ui/HorizonHeader.h"
#include "ui/RowMenus.h"
#include "ui/ShowMainWindow.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <vector>

namespace brx {

namespace {

// The glass look's header words: the glance's two lines of the day.
list::HeaderWords glassHeaderWords(AppModel& model) {
    auto [headline, detail] = list::glanceLines(model);
    return {std::move(headline), std::move(detail)};
}

// A page other than the shortcuts sheet covers the list.
bool otherPageOpen(const AppModel& model) {
    const ListState& l = listState(model);
    return l.paletteOpen() || l.historyOpen() || (l.peopleOpen() && list::usesGlassSea(model)) ||
           l.personOpen().has_value();
}

} // namespace

bool list::glassPageBeside(const AppModel& model) { return glassBesidePage(model) != GlassTab::today; }

bool list::menuGlass(const AppModel& model, const PanelViewState& place) {
    const Preferences& prefs = coreState(model).prefs();
    return !place.inWindow && ((prefs.simpleWindow && !prefs.classicLook) || usesGlassSea(model));
}

bool list::menuGlassSea(const AppModel& model, const PanelViewState& place) {
    return menuGlass(model, place) && place.glassSea;
}

list::PanelListInputs list::computeListInputs(AppModel& model, const PanelViewState& place) {
    const Preferences& prefs = coreState(model).prefs();
    const bool glass = usesGlassSea(model);
    const bool inMenuGlass = menuGlass(model, place);
    const bool oneListHere = place.oneListChrome && place.inWindow;

    PanelListInputs in;
    in.menuGlass = inMenuGlass;
    in.needsYou = list::copiesOf(needsYouPointers(model));
    in.followUps = followUpsNeedingYou(model);
    in.teamInbox = triage::teamInboxCards(model);
    in.planDueHere = planDueFlag(model, place);
    in.workstreamsHere = prefs.workstreams && !prefs.classicLook && place.dayBeside &&
                         (!in.needsYou.empty() || !in.followUps.empty() || !snoozedLoops(model).empty());
    if (prefs.gamePlan && !prefs.classicLook && place.dayBeside && !in.workstreamsHere)
        in.plan = day::gamePlan(model);
    in.planHasList = in.plan && (!in.needsYou.empty() || !in.followUps.empty());
    in.anythingToShow = in.planHasList || in.workstreamsHere;

    if (promiseView(model, place)) {
        in.groupsOn = true;
        // Copies of their own, so that the model keeps none for a change of
        // the list to drop. In the one-list window only the chosen source's
        // cards, and no group left empty by it.
        for (const list::PromiseGroupPointers& group : list::promiseGroupPointers(model)) {
            if (!oneListHere) {
                in.groups.push_back({group.direction, list::copiesOf(group.loops)});
                continue;
            }
            std::vector<Loop> passing = data::loopsInChosenSource(model, list::copiesOf(group.loops));
            if (passing.empty())
                continue;
            in.groups.push_back({group.direction, std::move(passing)});
        }
        const auto owed = std::ranges::find(in.groups, PromiseLens::Direction::owedToYou, &PromiseLens::Group::direction);
        if (owed != in.groups.end())
            in.waiting = owed->loops;
    } else {
        in.waiting = in.followUps;
    }

    const ListState& l = listState(model);
    in.listPaneOn = place.twoPanes && place.glassSea && !l.personOpen() && !l.historyOpen() && !l.paletteOpen() &&
                    !l.shortcutsOpen() && !(l.peopleOpen() && glass);
    return in;
}

list::HeaderWords list::headerWords(AppModel& model, const PanelViewState& place, const PanelListInputs& inputs) {
    const bool glass = usesGlassSea(model);
    const bool seaAround = menuGlassSea(model, place);
    if (place.twoPanes && place.glassSea) {
        const GlassTab page = glassBesidePage(model);
        if (page != GlassTab::today && place.detailBeside)
            return {page == GlassTab::people ? QStringLiteral("People") : QStringLiteral("Zozazo"), QString()};
        return glassHeaderWords(model);
    }
    if (seaAround && glass)
        return glassHeaderWords(model);

    HeaderWords words;
    if ((place.twoPanes || seaAround) && glass)
        words.title = PromiseLens::dayHeadline(list::glanceDay(model, inputs.needsYou));
    else if (day::isBrenvixNow(model))
        words.title = QStringLiteral("Brenvix");
    else if (list::dayHasWoundDown(model))
        words.title = QStringLiteral("Wind-down");
    else
        words.title = day::greeting(model);

    if (place.twoPanes || seaAround)
        words.subtitle = inputs.plan ? inputs.plan->glance : day::gamePlan(model).glance;
    else if (inputs.planHasList && inputs.plan)
        words.subtitle = day::planHeadline(model, inputs.plan->headline);
    else
        words.subtitle = day::statusLine(model);
    return words;
}

list::TopRow list::topRow(const AppModel& model, const PanelViewState& place) {
    if (!place.twoPanes || !place.glassSea)
        return TopRow::none;
    if (!place.oneListChrome)
        return TopRow::glassTabs;
    return glassBesidePage(model) == GlassTab::today ? TopRow::sourceChips : TopRow::none;
}

list::PanelFrame list::panelFrame(const AppModel& model, const PanelViewState& place) {
    if (!place.inWindow)
        return {.width = kTrayPanelWidth};
    return {.minimumWidth = place.detailBeside && usesGlassSea(model) ? 320.0 : 380.0,
            .minimumHeight = 460,
            .paper = !place.twoPanes};
}

std::vector<list::ColumnMember> list::columnMembers(const AppModel& model, const PanelListInputs& inputs) {
    std::vector<ColumnMember> members{ColumnMember::mainArea, ColumnMember::notices};
    if (inputs.anythingToShow && !pageIsOpen(model) && !listState(model).deck())
        members.push_back(ColumnMember::planAskBar);
    members.push_back(ColumnMember::bottomCard);
    return members;
}

bool list::showsDayReviewAtStart(const UserDefaults* defaults) {
    return defaults && defaults->boolValue(QString::fromLatin1(kShowDayReviewKey)).value_or(false);
}

namespace {

// What the panel hands its horizon header: its words; in the window 24
// points above them; the sea below while the list is clear (never beside
// the glass window's other pane); the morning while the plan is due here;
// the words alone with two panes.
HorizonHeaderModel::Given panelHeaderGiven(AppModel& model, const PanelViewState& place,
                                           const list::PanelListInputs& inputs, const list::HeaderWords& words) {
    HorizonHeaderModel::Given given;
    given.title = words.title;
    given.subtitle = words.subtitle;
    given.topInset = place.inWindow ? 24 : 0;
    given.stillWater = place.twoPanes && place.glassSea ? false : list::listIsClearNow(model, inputs.planDueHere);
    given.shells = header::shellsShown(model);
    given.clearedAt = dayState(model).clearedAt();
    given.morning = inputs.planDueHere;
    given.wordsOnly = place.twoPanes;
    return given;
}

} // namespace

PanelViewModel::PanelViewModel(AppModel& model, bool inWindow, QObject* parent)
    : QObject(parent), model_(model), state_(new PanelViewState(this)),
      pages_(new PanelPagesModel(model, *state_, this)), area_(new PanelListAreaModel(model, *state_, this)),
      sections_(new PanelListSectionsModel(model, *state_, this)),
      notices_(new ListNoticesModel(model, *state_, this)), footer_(new PanelFooterModel(model, *state_, this)),
      tabs_(new GlassTabsModel(model, this)), chatPlaces_(new chat::ChatPlacesModel(model, this)),
      glanceTools_(new GlassGlanceToolsModel(model, [] { showMainWindow(); }, this)),
      header_(new HorizonHeaderModel(model, this)),
      announcer_(new ToastAnnouncer(
          model, [&model](const Toast& toast) { return toastSpokenText(toast, model); }, this)) {
    // The state takes its first values when the panel takes its place, and
    // the day review's from the user defaults, read this once.
    state_->inWindow = inWindow;
    state_->showsDayReview = list::showsDayReviewAtStart(envOf(model_).defaults);
    windowButton_ = new WindowButtonModel(model_, this);
    // Only what the panel shows is told: the state also holds what the
    // list measured of itself (its heights, what it scrolled), which none
    // of the panel's own views is drawn from; a new place is told once the
    // panel is worked out again for it.
    connect(state_, &PanelViewState::changed, this, [this] {
        if (!placing_)
            tellIfChanged();
    });
    sections_->setOpenSettings([] { openKeptWindow(QStringLiteral("settings")); });
    // The list area keeps the card rows' places for its scrolling.
    connect(sections_, &PanelListSectionsModel::rowRectReported, area_, &PanelListAreaModel::rowRect);
    connect(area_, &PanelListAreaModel::rowWanted, sections_, &PanelListSectionsModel::wantRow);
    pageWasOpen_ = list::pageIsOpen(model_);
    recompute();
}

PanelViewModel::~PanelViewModel() = default;

QObject* PanelViewModel::chatPlaces() const { return chatPlaces_; }

void PanelViewModel::recomputeSoon() { recomputeSoon_.ask(); }

void PanelViewModel::recompute() {
    bool pageOpen = false;
    bool otherPage = false;
    HorizonHeaderModel::Given headerGiven;
    bool pageBeside = false;
    tracking_ = withTracking(
        [&] {
            menuGlass_ = list::menuGlass(model_, *state_);
            menuGlassSea_ = list::menuGlassSea(model_, *state_);
            inputs_ = list::computeListInputs(model_, *state_);
            words_ = list::headerWords(model_, *state_, inputs_);
            topRow_ = list::topRow(model_, *state_);
            frame_ = list::panelFrame(model_, *state_);
            members_ = list::columnMembers(model_, inputs_);
            pageOpen = list::pageIsOpen(model_);
            otherPage = otherPageOpen(model_);
            headerGiven = panelHeaderGiven(model_, *state_, inputs_, words_);
            pageBeside = list::glassPageBeside(model_);
        },
        [this] { recomputeSoon(); });
    chatPlaces_->setPageBeside(pageBeside);
    // The button stands on the header's sky unless the header is words alone.
    windowButton_->setOverSky(!headerGiven.wordsOnly);
    header_->give(std::move(headerGiven));
    pages_->setInputs(inputs_);
    area_->setInputs(inputs_);
    sections_->setInputs(inputs_);
    tellIfChanged();

    // A page that opens over the shortcuts sheet closes the sheet; the list
    // takes the keyboard back when the last page closes.
    if (otherPage && !otherPageWasOpen_ && listState(model_).shortcutsOpen())
        listState(model_).setShortcutsOpen(false);
    otherPageWasOpen_ = otherPage;
    if (pageWasOpen_ && !pageOpen)
        askFocus();
    pageWasOpen_ = pageOpen;
}

void PanelViewModel::tellIfChanged() {
    if (told_.news(*this, &PanelViewModel::changed))
        emit changed();
}

void PanelViewModel::setPlace(const Place& place) {
    const QScopedValueRollback hold(placing_, true);
    bool moved = false;
    const auto put = [&](bool PanelViewState::*field, bool value) {
        if (state_->*field == value)
            return;
        state_->set(field, value);
        moved = true;
    };
    state_->setAll([&] {
        put(&PanelViewState::dayBeside, place.dayBeside);
        put(&PanelViewState::detailBeside, place.detailBeside);
        put(&PanelViewState::twoPanes, place.twoPanes);
        put(&PanelViewState::glassSea, place.glassSea);
        put(&PanelViewState::oneListChrome, place.oneListChrome);
    });
    if (moved)
        recompute();
}

void PanelViewModel::setWindowActive(bool active) {
    if (windowActive_ == active)
        return;
    windowActive_ = active;
    // The user left the panel's window: that was a look at the list.
    if (!active)
        shell::markLooked(model_);
    emit changed();
}

void PanelViewModel::setPanelFocused(bool focused) {
    if (panelFocused_ == focused)
        return;
    panelFocused_ = focused;
    // The window's menus offer the list's keys while the list has them.
    if (state_->inWindow && listState(model_).menu().listHasKeys != focused)
        listState(model_).mutateMenu([focused](MenuState& m) { m.listHasKeys = focused; });
    emit changed();
    keepKeys();
}

void PanelViewModel::setKeysElsewhere(bool elsewhere) {
    if (keysElsewhere_ == elsewhere)
        return;
    keysElsewhere_ = elsewhere;
    emit changed();
    keepKeys();
}

void PanelViewModel::keepKeys() {
    if (panelFocused_ || keysElsewhere_)
        return;
    // Lost to nothing: the keys come back, once the view has said where the
    // keyboard went (both facts change in one focus move).
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!panelFocused_ && windowActive_ && !keysElsewhere_)
                askFocus();
        },
        Qt::QueuedConnection);
}

void PanelViewModel::appeared() {
    askFocus();
    if (!state_->inWindow)
        data::noteListOpened(model_, UsageEvent::Surface::panel);
}

bool PanelViewModel::keyPressed(int key, const QString& text, int modifiers) {
    // The glance's two buttons have their keys: Ctrl+K asks, Ctrl+Y opens
    // History, each in the window.
    const int mods = modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (menuGlassSea_ && mods == Qt::ControlModifier && (key == Qt::Key_K || key == Qt::Key_Y)) {
        if (key == Qt::Key_K)
            glanceTools_->search();
        else
            glanceTools_->history();
        return true;
    }
    return keys_ && keys_(key, text, modifiers);
}

void PanelViewModel::setColumnHeight(double height) { state_->measure(&PanelViewState::columnHeight, height); }

void PanelViewModel::openMainWindow() { showMainWindow(); }

void PanelViewModel::askFocus() {
    ++focusAsked_;
    emit focusAskedChanged();
}

void PanelViewModel::setSourceChips(QObject* chips) {
    if (sourceChips_ == chips)
        return;
    sourceChips_ = chips;
    emit changed();
}

QString PanelViewModel::topRowName() const {
    switch (topRow_) {
    case list::TopRow::none: return {};
    case list::TopRow::sourceChips: return QStringLiteral("sourceChips");
    case list::TopRow::glassTabs: return QStringLiteral("glassTabs");
    }
    return {};
}

QStringList PanelViewModel::columnMemberNames() const {
    QStringList names;
    for (const list::ColumnMember m : members_) {
        switch (m) {
        case list::ColumnMember::mainArea: names << QStringLiteral("mainArea"); break;
        case list::ColumnMember::notices: names << QStringLiteral("notices"); break;
        case list::ColumnMember::planAskBar: names << QStringLiteral("planAskBar"); break;
        case list::ColumnMember::bottomCard: names << QStringLiteral("bottomCard"); break;
        }
    }
    return names;
}

bool PanelViewModel::planAskBar() const {
    return std::ranges::find(members_, list::ColumnMember::planAskBar) != members_.end();
}

} // namespace brx
