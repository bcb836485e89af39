#include "windows/SimpleWindow.h"

#include "windows/SimpleItem.h"
#include "windows/SimpleItemCard.h"
#include "windows/NoticeStrip.h"
#include "ui/AppUpdater.h"
#include "windows/SimpleToast.h"
#include "windows/AllClear.h"
#include "day/DayProgress.h"
#include "panel/PanelTerms.h"

#include "capture/SimpleSearch.h"

#include "data/Focus.h"
#include "day/AllClearDays.h"
#include "day/DayTexts.h"
#include "foundation/Kept.h"
#include "itempanel/ItemBody.h"
#include "itempanel/ItemPanel.h"
#include "itempanel/ItemSkyHeader.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/SourcesState.h"
#include "model/records/Moment.h"
#include "model/records/Person.h"
#include "panel/PanelFooter.h"
#include "panel/SimpleListRows.h"
#include "panel/SimpleRows.h"
#include "panel/SourceHealthLine.h"
#include "people/OpenPerson.h"
#include "ui/HorizonHeader.h"
#include "ui/ShortcutsSheet.h"
#include "ui/ShowMainWindow.h"
#include "windows/SimpleHistory.h"
#include "windows/SimpleList.h"
#include "windows/SimplePerson.h"
#include "windows/SimpleSettings.h"

#include <QVariantMap>
#include <memory>
#include <optional>
#include <vector>

namespace brx::windows {

QString simpleWordOfDay(AppModel& model) {
    if (day::isBrenvixNow(model))
        return QStringLiteral("Brenvix");
    const std::optional<bool> override = list::shutdownOverrideForToday(model);
    const bool windDown = override ? *override : coreState(model).exactNow >= list::shutdownToday(model);
    return windDown ? QStringLiteral("Wind-down") : day::greeting(model);
}

QString simplePage(const AppModel& model) {
    if (listState(model).historyOpen()) return QStringLiteral("history");
    if (listState(model).personOpen()) return QStringLiteral("person");
    if (listState(model).simpleSettingsOpen()) return QStringLiteral("settings");
    return {};
}

SimpleWindowModel::SimpleWindowModel(AppModel& model, QObject* parent)
    : QObject(parent), model_(model),
      list_(new SimpleListModel(
          model, [&model] { listState(model).setSimpleSettingsOpen(true); }, this)),
      header_(new HorizonHeaderModel(model, this)), itemBody_(new ItemPanelModel(model, this)),
      card_(new SimpleItemCardModel(model, itemBody_->body(), this)),
      noticeStrip_(new NoticeStripModel(model, this)),
      skyHeader_(new ItemSkyHeaderView(itemBody_->body(), this)), shortcuts_(new ShortcutsSheet(this)),
      toast_(new SimpleToastModel(model, this)),
      allClear_(new AllClearModel(
          model, [&model] { list::openAccountSettings(model, &list::openSettingsWindow); }, this)),
      settingsPanel_(new SimpleSettingsPanel(model, this)),
      syncProblem_(new list::SyncProblemLineModel(model, this)) {
    settingsPanel_->closePanel = [this] { closeSettings(); };
    card_->showShortcuts = [this] { showShortcuts(); };
    noticeStrip_->openSettings = [] { openKeptWindow(QString::fromLatin1(shell::kSettingsWindow)); };
    noticeStrip_->readyVersion = [] { return AppUpdater::shared().readyVersion(); };
    // An update found while the window is open shows at once.
    connect(&AppUpdater::shared(), &AppUpdater::readyVersionChanged, noticeStrip_, &NoticeStripModel::refresh);
    noticeStrip_->checkForUpdates = [] { AppUpdater::shared().checkForUpdates(); };
    noticeStrip_->refresh();
    // The card reads what the panel reads of the item.
    connect(itemBody_, &ItemPanelModel::changed, card_, &SimpleItemCardModel::refresh);
    settingsPanel_->toggleHistory = [this] { toggleHistory(); };
    settingsPanel_->openSettingsWindow = [] { openKeptWindow(QString::fromLatin1(shell::kSettingsWindow)); };
    connect(&listState(model), &ListState::simpleSettingsOpenChanged, settingsPanel_,
            [this] { settingsPanel_->setShown(listState(model_).simpleSettingsOpen()); });
    settingsPanel_->setShown(listState(model).simpleSettingsOpen());
    CoreState& core = coreState(model_);
    // The pane gives the keyboard back to the list; choosing its item makes
    // it the focused one.
    connect(itemBody_, &ItemPanelModel::refocusListAsked, this, &SimpleWindowModel::focusListAsked);
    connect(itemBody_, &ItemPanelModel::chosenAsked, this, [this] {
        const QString id = itemBody_->loopId();
        if (!id.isEmpty())
            list::focusLoop(model_, id);
    });
    ListState& list = listState(model_);
    // Anything but a move of the focus may change the header's words too.
    const auto again = [this] {
        wordsStale_ = true;
        refreshSoon_.ask();
    };
    connect(&core, &CoreState::focusedLoopIDChanged, this, &SimpleWindowModel::focusMoved);
    // A page closes the compact settings.
    connect(&list, &ListState::historyOpenChanged, this, [this] {
        if (listState(model_).historyOpen()) listState(model_).setSimpleSettingsOpen(false);
    });
    connect(&list, &ListState::personOpenChanged, this, [this] {
        if (listState(model_).personOpen()) listState(model_).setSimpleSettingsOpen(false);
    });
    connect(&list, &ListState::paletteOpenChanged, this, &SimpleWindowModel::followSearch);
    followSearch();
    connect(&list, &ListState::historyOpenChanged, this, &SimpleWindowModel::followPages);
    connect(&list, &ListState::personOpenChanged, this, &SimpleWindowModel::followPages);
    followPages();
    // The menu's Help and its plain "?" ask for the shortcuts: in this window
    // that is its own sheet.
    connect(&list, &ListState::shortcutsOpenChanged, this, [this] {
        if (!listState(model_).shortcutsOpen()) return;
        listState(model_).setShortcutsOpen(false);
        showShortcuts();
    });
    for (auto signal : {&ListState::historyOpenChanged, &ListState::personOpenChanged,
                        &ListState::simpleSettingsOpenChanged, &ListState::paletteOpenChanged,
                        &ListState::shortcutsOpenChanged, &ListState::productHomeChanged})
        connect(&list, signal, this, again);
    connect(&core, &CoreState::loopsChanged, this, again);
    connect(&core, &CoreState::prefsChanged, this, again);
    connect(&core, &CoreState::shownNowChanged, this, &SimpleWindowModel::refreshClock);
    // Wind-down started or ended by hand turns the header's word at once.
    connect(&dayState(model_), &DayState::shutdownOverrideChanged, this, &SimpleWindowModel::refreshClock);
    connect(&dayState(model_), &DayState::shutdownOverrideDayChanged, this, &SimpleWindowModel::refreshClock);
    connect(&dayState(model_), &DayState::clearedAtChanged, this, again);
    connect(&core.keptNeedsYou, &KeptBase::generationChanged, this, again);
    connect(&sourcesState(model_), &SourcesState::readingFirstInboxChanged, this, again);
    connect(&sourcesState(model_), &SourcesState::googleAccountsChanged, this, again);

    // On appear: the list takes the keys unless a page is open, the first
    // item is focused when nothing is, and the fold opens over a folded focus.
    // The list is read as the list keeps it, not walked again for each step.
    lastFocused_ = core.focusedLoopID();
    pageWasOpen_ = list::pageIsOpen(model_);
    if (!pageWasOpen_ && !focusedIn(*list_->read())) {
        const std::shared_ptr<const SimpleListRead> read = list_->read();
        const std::vector<Loop>& first = read->split.now.empty() ? read->split.canWait : read->split.now;
        if (!first.empty()) {
            const QString id = first.front().id;
            core.setFocusedLoopID(id);
            list.setShownLoopID(id);
        }
    }
    const std::shared_ptr<const SimpleListRead> read = list_->read();
    list::revealCanWaitFocus(model_, read->split.canWait);
    hadFocusedLoop_ = bool(focusedIn(*read));
    canWaitIds_.clear();
    for (const Loop& l : read->split.canWait)
        canWaitIds_ << l.id;
    keys_.rowIds = [list = list_] { return list->read()->ids; };
    refresh();
}

QString SimpleWindowModel::heldId() const {
    const std::optional<Loop> held = shell::heldLoop(model_, keys_.heldSend);
    return held ? held->id : QString();
}

QVariantMap SimpleWindowModel::layout() {
    return {{QStringLiteral("minimumWidth"), 720},     {QStringLiteral("minimumHeight"), 460},
            {QStringLiteral("listWidth"), 360},        {QStringLiteral("itemHeaderLeft"), 361},
            {QStringLiteral("itemHeaderHeight"), 108}, {QStringLiteral("topInset"), 24},
            {QStringLiteral("shortcutsWidth"), 480},   {QStringLiteral("windowMotion"), 300},
            {QStringLiteral("focusMotion"), 200},      {QStringLiteral("reducedMotion"), 150}};
}

QVariantMap SimpleWindowModel::texts() {
    return {{QStringLiteral("close"), QStringLiteral("Close")},
            {QStringLiteral("closeHelp"), QStringLiteral("Back to the list")},
            {QStringLiteral("historySequence"), QStringLiteral("Ctrl+Y")},
            {QStringLiteral("searchSequence"), QStringLiteral("Ctrl+K")},
            {QStringLiteral("history"), QStringLiteral("History")},
            {QStringLiteral("search"), QStringLiteral("Search")}};
}

bool SimpleWindowModel::key(QObject* focusItem, int key, int modifiers, const QString& text, bool repeat) {
    keys_.textFocused =
        focusItem && (focusItem->inherits("QQuickTextInput") || focusItem->inherits("QQuickTextEdit"));
    // Ctrl+Return is the compact card's: its primary action, choosing its
    // item, or the look-first press.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::ControlModifier && !repeat) {
        if (!panelLayout_ && page_.isEmpty())
            return card_->ctrlReturn();
        // A person's page shows its picked item in the compact card.
        if (person_ && page_ == u"person" && person_->detail() == u"item")
            return person_->card()->ctrlReturn();
    }
    const SimpleKeyWindow before = keys_;
    const bool handled = simpleWindowKey(model_, keys_, key, modifiers, text, repeat);
    // Each rise of the counter is one request for the pane's Later picker.
    for (int i = before.laterAsked; i < keys_.laterAsked; ++i)
        itemBody_->askLater();
    if (before.showsShortcuts != keys_.showsShortcuts || before.laterAsked != keys_.laterAsked ||
        before.heldSend != keys_.heldSend)
        emit keysChanged();
    if (before.heldSend != keys_.heldSend)
        refreshSoon_.ask();
    return handled;
}

QObject* SimpleWindowModel::ask() const { return ask_; }

HistoryListModel* SimpleWindowModel::history() const { return history_; }

SimplePersonModel* SimpleWindowModel::person() const { return person_; }

// Each page is made as it opens and let go as it closes; the page of another
// person is a new page. A page outlives its closing by one change, so that
// the window can fade it out.
void SimpleWindowModel::followPages() {
    bool changed = false;
    const bool historyOpen = listState(model_).historyOpen();
    if (historyOpen != (history_ != nullptr)) {
        if (leavingHistory_)
            leavingHistory_->deleteLater();
        leavingHistory_ = history_;
        history_ = historyOpen ? new HistoryListModel(model_, this) : nullptr;
        changed = true;
    }
    const std::optional<Person>& shown = listState(model_).personOpen();
    if (!shown || !person_ || person_->person().key() != shown->key()) {
        if (person_ || shown) {
            if (leavingPerson_)
                leavingPerson_->deleteLater();
            leavingPerson_ = person_;
            person_ = shown ? new SimplePersonModel(model_, *shown, this) : nullptr;
            if (person_)
                person_->card()->showShortcuts = [this] { showShortcuts(); };
            changed = true;
        }
    }
    if (changed)
        emit pagesChanged();
}

// The search is made as Ctrl+K opens it and let go as it closes.
void SimpleWindowModel::followSearch() {
    const bool open = listState(model_).paletteOpen();
    if (open == (ask_ != nullptr))
        return;
    if (ask_)
        ask_->deleteLater();
    ask_ = open ? new capture::SimpleSearchModel(model_, this) : nullptr;
    if (ask_)
        ask_->openWindow = [](const QString& id) { openKeptWindow(id); };
    emit askChanged();
}

void SimpleWindowModel::closeShortcuts() {
    if (!keys_.showsShortcuts)
        return;
    keys_.showsShortcuts = false;
    emit keysChanged();
}

void SimpleWindowModel::showShortcuts() {
    if (keys_.showsShortcuts)
        return;
    keys_.showsShortcuts = true;
    emit keysChanged();
}

void SimpleWindowModel::closeSettings() {
    listState(model_).setSimpleSettingsOpen(false);
}

void SimpleWindowModel::toggleHistory() { list::toggleHistory(model_); }

void SimpleWindowModel::toggleSearch() { shell::togglePalette(model_); }

void SimpleWindowModel::focusMoved() {
    const std::optional<QString> now = coreState(model_).focusedLoopID();
    const std::optional<HeldSend> held = keys_.heldSend;
    followFocusForHeldSend(model_, keys_, lastFocused_, now);
    lastFocused_ = now;
    if (held != keys_.heldSend)
        emit keysChanged();
    if (!list::pageIsOpen(model_))
        emit focusListAsked();
    list::revealCanWaitFocus(model_, list_->read()->split.canWait);
    refreshSoon_.ask();
}

void SimpleWindowModel::pageMaybeClosed() {
    const bool open = list::pageIsOpen(model_);
    if (pageWasOpen_ && !open)
        emit focusListAsked();
    pageWasOpen_ = open;
}

std::optional<Loop> SimpleWindowModel::focusedIn(const SimpleListRead& read) const {
    const std::optional<QString>& id = coreState(model_).focusedLoopID();
    if (!id)
        return std::nullopt;
    for (const std::vector<Loop>* part : {&read.split.now, &read.split.canWait, &read.watched})
        for (const Loop& l : *part)
            if (l.id == *id)
                return l;
    // Not a row of the list: a card of the team inbox, say.
    return simpleFocusedLoop(model_, {});
}

void SimpleWindowModel::refresh() {
    pageMaybeClosed();
    // The list is read once for everything below, as the list keeps it.
    const std::shared_ptr<const SimpleListRead> read = list_->read();
    const list::SimpleListSplit& split = read->split;
    // The focused item went (closed, say): the first item takes the focus.
    std::optional<Loop> focused = focusedIn(*read);
    if (bool(focused) != hadFocusedLoop_) {
        hadFocusedLoop_ = bool(focused);
        if (!focused) {
            simpleFirstToFocus(model_);
            focused = focusedIn(*read);
        }
    }
    QStringList canWait;
    for (const Loop& l : split.canWait)
        canWait << l.id;
    if (canWait != canWaitIds_) {
        canWaitIds_ = canWait;
        list::revealCanWaitFocus(model_);
    }

    const bool previousView = coreState(model_).prefs().previousItemViewChoice.value_or(false);
    page_ = simplePage(model_);
    pageTitle_.clear();
    if (page_ == QStringLiteral("history"))
        pageTitle_ = QStringLiteral("History");
    else if (page_ == QStringLiteral("person"))
        pageTitle_ = listState(model_).personOpen()->name;
    else if (page_ == QStringLiteral("settings"))
        pageTitle_ = QStringLiteral("Settings");
    // The pane shows the held item, else the focused one.
    shownItemId_.clear();
    QString paneId;
    if (page_.isEmpty())
        if (const std::optional<Loop> pane = simplePaneItem(shell::heldLoop(model_, keys_.heldSend), focused)) {
            paneId = pane->id;
            if (!previousView)
                shownItemId_ = pane->id;
        }
    // The compact card gets no chosen flag: it takes Ctrl+Return unless its
    // item is the one shown elsewhere. The panel layout counts the pane's
    // item as the chosen one, as it always has.
    panelLayout_ = usesPanelLayout(coreState(model_).prefs());
    itemBody_->body().setPanel(panelLayout_);
    itemBody_->setLoopId(paneId);
    itemBody_->body().setChosen(panelLayout_ && !paneId.isEmpty() ? std::optional<bool>(true) : std::nullopt);
    const double wordsWidth = page_.isEmpty() && !previousView ? 360 : 0;
    // A move of the focus leaves the header's words as they are.
    if (wordsStale_ || wordsWidth != wordsWidth_) {
        wordsStale_ = false;
        wordsWidth_ = wordsWidth;
        stillWater_ = list::listIsClearNow(model_, false);
        word_ = simpleWordOfDay(model_);
        subtitle_ = day::statusLine(model_);
        giveHeader();
    }
    emit changed();
}

void SimpleWindowModel::refreshClock() {
    noticeStrip_->refresh();
    QString word = simpleWordOfDay(model_);
    QString subtitle = day::statusLine(model_);
    if (word == word_ && subtitle == subtitle_)
        return;
    word_ = std::move(word);
    subtitle_ = std::move(subtitle);
    giveHeader();
    emit changed();
}

void SimpleWindowModel::giveHeader() {
    HorizonHeaderModel::Given given;
    given.title = word_;
    given.subtitle = subtitle_;
    given.topInset = 24;
    given.stillWater = stillWater_;
    given.shells = header::shellsShown(model_);
    given.clearedAt = dayState(model_).clearedAt();
    given.morning = false;
    if (wordsWidth_ > 0)
        given.wordsWidth = wordsWidth_;
    header_->give(std::move(given));
}

} // namespace brx::windows
