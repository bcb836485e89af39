/*
 * Keeps the state behind the main window: its look, how its width is divided, what the pane beside
 * the list shows and what the beach scene draws. Most of it comes out of recompute, which reads
 * the model inside a tracked closure, so that a change to what was read queues another pass. The
 * pass then hands its results to the child models and writes the menu state back. Focus moves and
 * menu presses arrive as signals, and a pressed key goes to the item panel or to the list,
 * depending on the layout.
 */
#include "shell/MainWindowState.h"

#include "windows/KeyringWait.h"
#include "windows/SurveySheet.h"

#include "panel/MeetingPeoplePanel.h"

#include "capture/MeetingBrief.h"
#include "chat/ChatHubPlaces.h"
#include "chat/ChatHubSubjects.h"
#include "data/ContextSearch.h"
#include "data/Focus.h"
#include "data/ListOpened.h"
#include "day/BookPageBeside.h"
#include "day/DayColumn.h"
#include "day/DoneForTodayView.h"
#include "foundation/Observation.h"
#include "itempanel/ItemBody.h"
#include "meetings/MeetingStore.h"
#include "meetings/RecordedNotes.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/SourcesState.h"
#include "model/records/Moment.h"
#include "model/records/NeedsYou.h"
#include "panel/GlassGlance.h"
#include "panel/PanelView.h"
#include "people/PersonPage.h"
#include "service/AgentPrompts.h"
#include "shell/AppLinks.h"
#include "shell/PanelKeys.h"
#include "shell/WindowRegistry.h"
#include "todo/TodoWindow.h"
#include "ui/BeachBottle.h"
#include "ui/BeachMoments.h"
#include "ui/Shells.h"
#include "ui/ShoreKit.h"
#include "ui/ShowMainWindow.h"
#include "ui/Sky.h"
#include "ui/SkyPhase.h"
#include "windows/OneListViews.h"
#include "windows/SimpleWindow.h"
#include "windows/pages/ProductHomesView.h"
#include <functional>
#include <optional>

namespace brx::shell {

void openLinkInMainWindow(AppModel& model, const QString& text) {
    openLink(model, text);
    if (listState(model).productHome() != ProductHome::today)
        listState(model).setProductHome(ProductHome::today);
}

// The key is dropped unless an item is both focused and shown, no send is held and the item panel
// takes that key. The item is looked up at the time of the press, so the key acts on the focus as
// it is now.
void handOverListKey(AppModel& model, const ListKey& key, bool holdsSend, const std::function<void()>& askLater) {
    const std::optional<Loop> item = focusedShownLoop(model);
    if (!item || holdsSend || !itemPanelTakesKey(key))
        return;
    itemPanelCardKey(model, key, *item, askLater);
}

// The child models have this object as their QObject parent and go with it. lastFocus_ and
// lastPress_ start from the model's present values, so a press already standing in the menu when
// the window state is made is not taken for a new one.
MainWindowState::MainWindowState(AppModel& model, QObject* parent, double width)
    : QObject(parent), model_(model), signInPrompt_(new SignInHandoffPrompt(model, this)),
      keyringWait_(new windows::KeyringWaitModel(model, this)), itemBody_(new ItemPanelModel(model, this)),
      listPanel_(new PanelViewModel(model, true, this)),
      doneForToday_(new day::DoneForTodayView(model, this)),
      survey_(new windows::SurveyHostView(model, this)),
      skyHeader_(new ItemSkyHeaderView(itemBody_->body(), this)),
      meetingStore_(&meetings::appMeetingStore(model)),
      personPage_(new people::PersonPageModel(model, *meetingStore_, this)),
      meetingPeople_(new MeetingPeoplePanelView(model, this)),
      homes_(new windows::ProductHomesView(model, meetingStore_, this)),
      places_(new windows::OneListSidebarModel(model, this)),
      sourceChips_(new windows::SourceChipsModel(model, this)), lastFocus_(coreState(model).focusedLoopID()),
      lastPress_(listState(model).menu().pressAsked) {
    windowSky_ = new WindowSkyView(model, this);
    // Chats and meeting briefs are given the same meeting store that the person page and the
    // product homes received above.
    chat::readRecordedMeetingsFrom(agentsState(model).chats(), *meetingStore_, this);
    windows::setBriefRecords(meetingStore_);
    chatPlaces_ = new chat::ChatPlacesModel(model, this);
    // Focus has its own signal besides the tracking in recompute, because focusMoved needs both
    // the old and the new id to settle a held send.
    connect(&coreState(model_), &CoreState::focusedLoopIDChanged, this, &MainWindowState::focusMoved);
    connect(&listState(model_), &ListState::menuChanged, this, &MainWindowState::menuChanged);
    connect(&listState(model_), &ListState::historyOpenChanged, this, &MainWindowState::historyChanged);
    connect(itemBody_, &ItemPanelModel::refocusListAsked, this, &MainWindowState::refocusList);
    listPanel_->setSourceChips(sourceChips_);
    // The list panel's keys come back here because listKeyPressed adds what the window holds, such
    // as the held send and the Later picker, to the panel's own state.
    listPanel_->setKeyHandler([this](int key, const QString& text, int modifiers) {
        return listKeyPressed(key, text, modifiers);
    });
    // Choosing the pane's item: it becomes the focused one, and so the one in
    // front.
    connect(itemBody_, &ItemPanelModel::chosenAsked, this, [this] {
        // The id is copied first, since focusing the item can run recompute, which may give the
        // item body another id.
        const QString id = itemBody_->loopId();
        if (id.isEmpty())
            return;
        itemBody_->body().setChosen(true);
        list::focusLoop(model_, id);
    });
    // The width is stored directly rather than through setWidth, which would skip the first pass
    // if the width equalled the member's starting value.
    width_ = width;
    recompute();
}

// Takes back the store that the constructor registered for the meeting briefs.
MainWindowState::~MainWindowState() { windows::clearBriefRecords(meetingStore_); }

// Made at the first request and then kept, so a window that never asks for the day column never
// builds it. The const_cast is needed because this getter is const while the view wants a mutable
// parent.
DayColumnView* MainWindowState::dayColumnView() const {
    if (!dayColumnView_)
        dayColumnView_ = new DayColumnView(model_, [] { openKeptWindow(QString::fromLatin1(kSettingsWindow)); },
                                           const_cast<MainWindowState*>(this));
    return dayColumnView_;
}

void MainWindowState::setWidth(double width) {
    if (width == width_)
        return;
    width_ = width;
    recompute();
}

// Activity plays no part in the layout, so no pass is run: the item body and the menu are told
// directly.
void MainWindowState::setActive(bool active) {
    if (active == active_)
        return;
    active_ = active;
    itemBody_->setWindowActive(active);
    writeMenu();
    emit changed();
}

// The to-do look sets no minimum of its own. The return after the switch is reached only by a
// value outside the three looks.
double MainWindowState::minimumWidth() const {
    switch (look_) {
    case Todo: return 0;
    case Simple: return kSimpleLookMinWidth;
    case Full: return kFullLookMinWidth;
    }
    return 0;
}

double MainWindowState::minimumHeight() const { return look_ == Todo ? 0 : kMainMinHeight; }

// Folds several changes into one pass: the first queues recompute on the event loop, and later
// ones return until a pass clears the flag. Queueing also keeps the pass from running in the
// middle of the model change that asked for it.
void MainWindowState::recomputeSoon() {
    if (recomputeQueued_)
        return;
    recomputeQueued_ = true;
    QMetaObject::invokeMethod(this, &MainWindowState::recompute, Qt::QueuedConnection);
}

void MainWindowState::recompute() {
    // Cleared at the start rather than the end, so that a change made while this pass runs can
    // queue another one.
    recomputeQueued_ = false;
    // The old values are taken before the closure overwrites them. The comparisons further down
    // use them to decide which signals go out and whether the source filter is dropped.
    const bool wasChrome = oneListChrome();
    const bool hadBeach = beach();
    const QString identity = pane_.identity();
    const bool paneWasShown = look_ == Full && layout_.detailBeside;
    bool pageBeside = false;
    // The first closure fills locals by reference and must finish before the code after it reads
    // them. The change callback captures only this, because it can run after those locals are
    // gone.
    tracking_ = withTracking(
        [&] {
            const Preferences& prefs = coreState(model_).prefs();
            switch (mainLook(prefs)) {
            case MainLook::todo:
                look_ = Todo;
                break;
            case MainLook::simple:
                look_ = Simple;
                break;
            case MainLook::full:
                look_ = Full;
                break;
            }
            oneList_ = prefs.oneList;
            focusedId_ = coreState(model_).focusedLoopID().value_or(QString());
            covered_ = dayState(model_).doneForTodayShown() || listState(model_).surveyShown();
            // The order matters from here on: the held item depends on the layout, the pane on the
            // layout and the held item, and the back pill on the pane. Moving one up would make it
            // read the previous pass's value.
            layout_ = MainLayout::compute(
                width_, {.glass = list::usesGlassSea(model_),
                         .homeIsToday = listState(model_).productHome() == ProductHome::today,
                         .previousItemViewChoice = prefs.previousItemViewChoice});
            listIsClearNow_ = list::listIsClearNow(model_, false);
            // A held send steers the pane only in the full look with an item panel. Otherwise the
            // pane is chosen as if none were held, though heldSend_ itself is kept.
            heldItem_ = look_ == Full && layout_.itemPanel ? heldLoop(model_, heldSend_) : std::nullopt;
            pane_ = look_ == Full && layout_.detailBeside ? sidePaneFor(model_, heldItem_) : SidePaneContent{};
            backPill_ = pane_.shows == SidePaneShows::glassItem && pane_.item ? backPillFor(model_, pane_.item->id)
                                                                               : std::nullopt;
            const bool listEmpty = listLoops(model_).empty();
            emptyCaption_ = emptySceneCaption(listEmpty);
            const auto closed = list::closedToday(model_);
            beachClosedToday_ = int(closed.size());
            const std::vector<Shell> shells = ui::todaysShells(model_);
            beachShells_ = shellsToVariant(shells);
            // Floored to the minute, so that passes within the same minute give the same time.
            beachNow_ = coreState(model_).shownNow().flooredToMinute();
            beachSeason_ = shell::beachSeason({.listIsClearNow = listIsClearNow_, .hasShells = !shells.empty()}, beachNow_);
            beachClear_ = needsYouPointers(model_).empty();
            // One shell is left on the sand for each item closed today.
            beachAbove_ = beachAbove({.listIsClearNow = listIsClearNow_,
                                      .readingFirstInbox = !sourcesState(model_).googleAccounts().empty() &&
                                                           sourcesState(model_).readingFirstInbox(),
                                      .hasShells = !closed.empty()});
            chatOverBeach_ = data::contextSearchAllowed(model_);
            pageBeside = list::glassPageBeside(model_);
            // No hint becomes an empty string. The first-inbox flag counts only while there is a
            // Google account, as for beachAbove_.
            beachHint_ =
                glassBeachHint({.person = listState(model_).personOpen(),
                                .demoMode = coreState(model_).prefs().demoMode,
                                .connected = !list::connectedSourceNames(model_).empty(),
                                .readingFirstInbox = !sourcesState(model_).googleAccounts().empty() &&
                                                     sourcesState(model_).readingFirstInbox(),
                                .listEmpty = listEmpty,
                                .chatShown = chatOverBeach_})
                    .value_or(QString());
            // A bottle needs both the glass look and an empty needs-you list; without one the
            // window gets an empty map.
            const std::optional<Bottle> bottle =
                layout_.glass && beachClear_ ? brx::beachBottle(model_) : std::nullopt;
            beachBottle_ = bottle ? bottleToVariant(*bottle) : QVariantMap();
            const Sky::Place place = Sky::place();
            bottleNight_ = layout_.glass && skyPhaseAt(coreState(model_).shownNow().flooredToMinute(),
                                                       place.latitude, place.longitude) == SkyPhase::night;
            // The glass sky draws its beach when nothing would stand in the
            // pane: what the pane shows without a held send is the beach.
            beach_ = layout_.detailBeside && layout_.showsToday && !dayState(model_).doneForTodayShown() &&
                     layout_.glass && sidePaneFor(model_, std::nullopt).shows == SidePaneShows::glassBeach &&
                     list::seaShowsBeach(model_);
            // Outside the glass look these three are not refreshed and keep what the last glass
            // pass gave, so they mean something only while layout_.glass holds.
            if (layout_.glass) {
                seaVesk_ = list::glassVesk(model_);
                seaShown_ = listState(model_).productHome() == ProductHome::today;
                planDue_ = isPlanDue(model_);
            }
        },
        [this] { recomputeSoon(); });
    // A pane that stays and is to show something else is told first, while
    // every part of it still shows the old (a pane the window's width or
    // look takes away just goes).
    if (paneWasShown && look_ == Full && layout_.detailBeside && pane_.identity() != identity)
        emit paneWillChange();
    // The today places go while a page shows beside the glass view.
    static_cast<chat::ChatPlacesModel*>(chatPlaces_)->setPageBeside(pageBeside);

    // The source filter goes when the one-list chrome goes, and when People
    // (in the glass look) or History opens.
    const bool people = listState(model_).peopleOpen() && layout_.glass;
    const bool history = listState(model_).historyOpen();
    // People and History are compared with the previous pass, so only their opening drops the
    // filter: one chosen while History is already open stays. Losing the chrome is likewise a
    // change from true to false, not a standing state.
    if (look_ == Full && listState(model_).listSource() &&
        ((wasChrome && !oneListChrome()) || (people && !peopleWasOpen_) || (history && !historyWasOpen_)))
        listState(model_).setListSource(std::nullopt);
    // Kept up to date even when there is no filter to drop, so that an opening counts once and not
    // again in the next pass.
    peopleWasOpen_ = people;
    historyWasOpen_ = history;
    writeMenu();
    // The list panel sits where the layout puts it.
    listPanel_->setPlace({.dayBeside = layout_.dayBeside,
                          .detailBeside = layout_.detailBeside,
                          .twoPanes = layout_.twoPanes,
                          .glassSea = layout_.glass,
                          .oneListChrome = everShown_ && oneListChrome()});
    // The to-do window's state lives while the to-do look shows.
    if ((look_ == Todo) != (todoWindow_ != nullptr)) {
        // deleteLater leaves the old object alive until control is back in the event loop, as code
        // still on the stack may be using it. The member itself moves on at once.
        if (todoWindow_)
            todoWindow_->deleteLater();
        todoWindow_ = look_ == Todo ? new list::TodoWindowModel(model_, this) : nullptr;
    }
    // And the simple window's while the simple look shows: made fresh each
    // time the look comes back.
    if ((look_ == Simple) != (simpleWindow_ != nullptr)) {
        if (simpleWindow_)
            simpleWindow_->deleteLater();
        simpleWindow_ = look_ == Simple ? new windows::SimpleWindowModel(model_, this) : nullptr;
    }
    // A card is made for one id, so another id needs a new card. With no card this branch is
    // entered in each pass, but an empty id then makes nothing.
    if (const QString id = paneItemId(); !paneCard_ || paneCard_->loopId() != id) {
        if (paneCard_)
            paneCard_->deleteLater();
        paneCard_ = nullptr;
        if (!id.isEmpty()) {
            paneCard_ = new LoopCardView(model_, id, this);
            paneCard_->setLayout(LoopCardView::Detail);
            paneCard_->setFocused(true);
        }
    }
    // The pane's item panel follows the item it shows; on glass its closing
    // buttons stand on the page.
    const bool itemShown = pane_.shows == SidePaneShows::glassItem || pane_.shows == SidePaneShows::paperItem;
    itemBody_->setGlassSea(layout_.glass);
    itemBody_->setGlassActions(pane_.shows == SidePaneShows::glassItem ? GlassActions::onPage : GlassActions::bar);
    // An empty id goes in whenever the pane shows something other than an item, so the body does
    // not hold on to the last one; laterPicker asks the body whether it has an item.
    itemBody_->setLoopId(itemShown ? paneItemId() : QString());
    skyHeader_->setGlassSeaHeader(pane_.shows == SidePaneShows::glassItem);
    // The pane shows the focused item: it is the one in front (focusing an
    // item leaves no item shown apart from the list, so the shown item could
    // never name it).
    itemBody_->body().setChosen(itemShown ? std::optional<bool>(true) : std::nullopt);
    // The person page and the meeting people get a subject only while the pane shows their kind,
    // and are emptied in the same pass that turns the pane to something else.
    personPage_->setPerson(pane_.shows == SidePaneShows::person ? pane_.person : std::nullopt);
    meetingPeople_->setMeeting(pane_.shows == SidePaneShows::meetingPeople ? pane_.meeting : std::nullopt);
    // The book's page lives while the pane shows the book.
    if (pane_.shows == SidePaneShows::book && !bookPage_) {
        bookPage_ = new day::BookPageBesideModel(model_, this);
        bookPage_->setOpenSettings([] { openKeptWindow(QString::fromLatin1(kSettingsWindow)); });
    } else if (pane_.shows != SidePaneShows::book && bookPage_) {
        bookPage_->deleteLater();
        bookPage_ = nullptr;
    }
    // The pane's fade is for a change of what an open pane shows: told
    // before a pane that opens with this change is made.
    if (pane_.identity() != identity)
        emit paneIdentityChanged();
    // The beach() getter is compared rather than the field; appeared makes the same comparison
    // around setting everShown_, without running a pass.
    if (beach() != hadBeach)
        emit beachChanged();
    // Comes last, when the child models have been brought up to date, so that a listener reading
    // back sees the results of one whole pass.
    emit changed();
}

void MainWindowState::markBottleOpened(const QString& id) {
    // The qualified name is needed: unqualified, it would find this method instead of the free
    // function.
    if (!id.isEmpty())
        brx::markBottleOpened(model_, id);
}

QRectF MainWindowState::bottleNotePlace(double width) { return BottleNote::place(width); }

QVariantMap MainWindowState::beachHintLook() {
    return {{QStringLiteral("padX"), 14},
            {QStringLiteral("padY"), 7},
            {QStringLiteral("side"), 24},
            {QStringLiteral("below"), 18}};
}

void MainWindowState::writeMenu() {
    // Starts from the model's present menu, so that fields not set here, pressAsked among them, go
    // back unchanged. The menuChanged slot then finds the same press as before and stops, which
    // keeps this write from acting as a key.
    MenuState menu = listState(model_).menu();
    if (look_ != Full) {
        // The other looks' windows carry their own keys (the simple window's
        // hidden History and Search): the list window's menu keys stand down.
        if (menu.windowKey) {
            // Written only when the key was still on, so repeated passes in the other looks do not
            // set the menu again.
            menu.windowKey = false;
            listState(model_).setMenu(menu);
        }
        return;
    }
    // Needs both states, which is why setActive, appeared and disappeared each call this method.
    menu.windowKey = active_ && shown_;
    menu.itemPanel = layout_.itemPanel && layout_.showsToday && layout_.glass;
    menu.sidebarShown = layout_.sidebarShown;
    listState(model_).setMenu(menu);
}

void MainWindowState::focusMoved() {
    const std::optional<QString> now = coreState(model_).focusedLoopID();
    // Moved on before the look is checked, so the first focus move after a return to the full look
    // starts from the real previous item.
    const std::optional<QString> from = std::exchange(lastFocus_, now);
    if (look_ != Full)
        return;
    // The held send is settled first because recompute chooses the pane from it. The pass runs
    // directly, not queued, so the pane follows the focus at once.
    heldSend_ = heldSendAfterFocusMove(model_, heldSend_, from, now);
    recompute();
}

void MainWindowState::menuChanged() {
    const std::optional<MenuPress> press = listState(model_).menu().pressAsked;
    // The signal also comes for changes to other menu fields, including those writeMenu makes;
    // only a different press goes on.
    if (press == lastPress_)
        return;
    // Stored before the look is checked, so a press that came in another look is not acted on
    // later, when the full look returns.
    lastPress_ = press;
    if (!press || look_ != Full)
        return;
    if (layout_.itemPanel) {
        handOverListKey(model_, press->key, holdsSend(), laterPicker());
        return;
    }
    // Without an item panel the list takes the press as its key, only in
    // the active window: a press acts once, in the window it was made in.
    if (active_)
        listKeyPressed(0, press->key.letter(), 0);
}

// Opening History from another product home goes back to today; closing it leaves the home as it
// is.
void MainWindowState::historyChanged() {
    if (listState(model_).historyOpen() && listState(model_).productHome() != ProductHome::today)
        listState(model_).setProductHome(ProductHome::today);
}

void MainWindowState::appeared() {
    shown_ = true;
    // The window's items are made: the list panel takes the one-list chrome
    // and the sky its beach.
    const bool hadBeach = beach();
    // Unlike shown_, this is not reset when the window disappears, so the list panel does not lose
    // its one-list chrome each time the window is hidden.
    everShown_ = true;
    // No pass runs here, so the panel is told directly what recompute would otherwise hand it
    // through setPlace.
    listPanel_->setOneListChrome(oneListChrome());
    if (beach() != hadBeach)
        emit beachChanged();
    data::noteListOpened(model_, UsageEvent::Surface::window);
    writeMenu();
}

void MainWindowState::disappeared() {
    shown_ = false;
    writeMenu();
}

std::function<void()> MainWindowState::laterPicker() {
    // Only an item panel in the pane has a Later picker to open, and only
    // for the item the key is for: the focused one.
    if (!itemBody_->hasItem() || coreState(model_).focusedLoopID() != itemBody_->loopId()) return {};
    // Captures this without a guard, so the function must not outlive the window state.
    return [this] { askLater(); };
}

void MainWindowState::askLater() {
    // A count rather than a flag, so that a second ask in a row is still a change for whoever
    // compares it.
    ++laterAsked_;
    itemBody_->askLater();
    emit changed();
}

void MainWindowState::letGo() {
    // Dropped before the pass, which then chooses the pane without a held item.
    heldSend_.reset();
    recompute();
}

// False means the key was not taken here; that is the answer outside the full look and whenever
// the layout does not show today. Menu presses without an item panel also come through here, with
// key 0 and only the letter as text.
bool MainWindowState::listKeyPressed(int key, const QString& text, int modifiers) {
    if (look_ != Full || !layout_.showsToday)
        return false;
    // The place starts from the list panel's own state, and the lines below add what only the
    // window knows. letGo gives the key handling a way to end the held send and refresh the pane.
    ListPanel panel = listPanelPlace(model_, listPanel_->state());
    panel.itemPanel = layout_.itemPanel;
    panel.holdsSend = holdsSend();
    panel.heldNext = heldSend_ ? heldSend_->next : std::nullopt;
    panel.askLater = laterPicker();
    panel.letGo = [this] { letGo(); };
    return listPanelKey(model_, panel, key, text, modifiers);
}

void MainWindowState::refocusList() { listPanel_->askFocus(); }

void MainWindowState::backToPerson() { shell::backToPerson(model_); }

void MainWindowState::showShortcuts() {
    if (!listState(model_).shortcutsOpen()) listState(model_).setShortcutsOpen(true);
}

void MainWindowState::openLink(const QString& text) { openLinkInMainWindow(model_, text); }

// Turns the pane's kind into a name the window can compare. A kind added to the enum needs a case
// here, or it comes out as an empty string.
QString MainWindowState::paneShows() const {
    switch (pane_.shows) {
    case SidePaneShows::glassItem: return QStringLiteral("glassItem");
    case SidePaneShows::paperItem: return QStringLiteral("paperItem");
    case SidePaneShows::book: return QStringLiteral("book");
    case SidePaneShows::person: return QStringLiteral("person");
    case SidePaneShows::meetingPeople: return QStringLiteral("meetingPeople");
    case SidePaneShows::glassBeach: return QStringLiteral("glassBeach");
    case SidePaneShows::paperEmpty: return QStringLiteral("paperEmpty");
    case SidePaneShows::card: return QStringLiteral("card");
    }
    return {};
}

QString MainWindowState::paneItemTitle() const { return pane_.item ? pane_.item->displayTitle() : QString(); }

QString MainWindowState::beachAboveText() const {
    switch (beachAbove_) {
    case BeachAbove::sky: return QStringLiteral("sky");
    case BeachAbove::sea: return QStringLiteral("sea");
    case BeachAbove::sand: return QStringLiteral("sand");
    }
    return {};
}

} // namespace brx::shell
