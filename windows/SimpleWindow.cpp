#include "windows/SimpleWindow.h"

#include "day/AllClearDays.h"
#include "day/DayTexts.h"
#include "list/SimpleListRows.h"
#include "list/SimpleRows.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/records/Moment.h"
#include "windows/SimpleList.h"

#include <QVariantMap>

namespace brx::windows {

QString simpleWordOfDay(AppModel& model) {
    if (day::isBrenvixNow(model))
        return QStringLiteral("Brenvix");
    const std::optional<bool> override = list::shutdownOverrideForToday(model);
    const bool windDown = override ? *override : model.core().exactNow >= list::shutdownToday(model);
    return windDown ? QStringLiteral("Wind-down") : day::greeting(model);
}

QString simplePage(const AppModel& model) {
    if (model.list().historyOpen())
        return QStringLiteral("history");
    if (model.list().personOpen())
        return QStringLiteral("person");
    if (model.list().simpleSettingsOpen())
        return QStringLiteral("settings");
    return {};
}

SimpleWindowModel::SimpleWindowModel(AppModel& model, QObject* parent)
    : QObject(parent), model_(model),
      list_(new SimpleListModel(model, [&model] { model.list().setSimpleSettingsOpen(true); }, this)) {
    CoreState& core = model_.core();
    ListState& list = model_.list();
    const auto again = [this] { refreshSoon_.ask(); };
    connect(&core, &CoreState::focusedLoopIDChanged, this, &SimpleWindowModel::focusMoved);
    // A page closes the compact settings.
    connect(&list, &ListState::historyOpenChanged, this, [this] {
        if (model_.list().historyOpen())
            model_.list().setSimpleSettingsOpen(false);
    });
    connect(&list, &ListState::personOpenChanged, this, [this] {
        if (model_.list().personOpen())
            model_.list().setSimpleSettingsOpen(false);
    });
    for (auto signal : {&ListState::historyOpenChanged, &ListState::personOpenChanged,
                        &ListState::simpleSettingsOpenChanged, &ListState::paletteOpenChanged,
                        &ListState::shortcutsOpenChanged, &ListState::productHomeChanged})
        connect(&list, signal, this, again);
    connect(&core, &CoreState::loopsChanged, this, again);
    connect(&core, &CoreState::prefsChanged, this, again);
    connect(&core, &CoreState::shownNowChanged, this, again);
    connect(&core.keptNeedsYou, &KeptBase::generationChanged, this, again);
    connect(&model_.sources(), &SourcesState::readingFirstInboxChanged, this, again);
    connect(&model_.sources(), &SourcesState::googleAccountsChanged, this, again);

    // On appear: the list takes the keys unless a page is open, the first
    // item is focused when nothing is, and the fold opens over a folded focus.
    lastFocused_ = core.focusedLoopID();
    pageWasOpen_ = list::pageIsOpen(model_);
    simpleFirstToFocus(model_);
    list::revealCanWaitFocus(model_);
    hadFocusedLoop_ = bool(simpleFocusedLoop(model_));
    canWaitIds_.clear();
    for (const Loop& l : list::simpleListSplit(model_).canWait)
        canWaitIds_ << l.id;
    refresh();
}

QString SimpleWindowModel::heldId() const {
    const std::optional<Loop> held = shell::heldLoop(model_, keys_.heldSend);
    return held ? held->id : QString();
}

QVariantList SimpleWindowModel::shortcutRows() {
    QVariantList out;
    for (const ShortcutRow& r : simpleShortcutRows())
        out << QVariantMap{{QStringLiteral("keys"), r.keys}, {QStringLiteral("text"), r.text}};
    return out;
}

QVariantMap SimpleWindowModel::layout() {
    return {{QStringLiteral("minimumWidth"), 720},     {QStringLiteral("minimumHeight"), 460},
            {QStringLiteral("listWidth"), 360},        {QStringLiteral("itemHeaderLeft"), 361},
            {QStringLiteral("itemHeaderHeight"), 108}, {QStringLiteral("topInset"), 24},
            {QStringLiteral("shortcutsWidth"), 480}};
}

bool SimpleWindowModel::key(QObject* focusItem, int key, int modifiers, const QString& text, bool repeat) {
    keys_.textFocused =
        focusItem && (focusItem->inherits("QQuickTextInput") || focusItem->inherits("QQuickTextEdit"));
    const SimpleKeyWindow before = keys_;
    const bool handled = simpleWindowKey(model_, keys_, key, modifiers, text, repeat);
    if (before.showsShortcuts != keys_.showsShortcuts || before.laterAsked != keys_.laterAsked ||
        before.heldSend != keys_.heldSend)
        emit keysChanged();
    if (before.heldSend != keys_.heldSend)
        refreshSoon_.ask();
    return handled;
}

void SimpleWindowModel::closeShortcuts() {
    if (!keys_.showsShortcuts)
        return;
    keys_.showsShortcuts = false;
    emit keysChanged();
}

void SimpleWindowModel::closeSettings() { model_.list().setSimpleSettingsOpen(false); }

void SimpleWindowModel::focusMoved() {
    const std::optional<QString> now = model_.core().focusedLoopID();
    const std::optional<HeldSend> held = keys_.heldSend;
    followFocusForHeldSend(model_, keys_, lastFocused_, now);
    lastFocused_ = now;
    if (held != keys_.heldSend)
        emit keysChanged();
    if (!list::pageIsOpen(model_))
        emit focusListAsked();
    list::revealCanWaitFocus(model_);
    refreshSoon_.ask();
}

void SimpleWindowModel::pageMaybeClosed() {
    const bool open = list::pageIsOpen(model_);
    if (pageWasOpen_ && !open)
        emit focusListAsked();
    pageWasOpen_ = open;
}

void SimpleWindowModel::refresh() {
    pageMaybeClosed();
    // The focused item went (closed, say): the first item takes the focus.
    const bool hasFocused = bool(simpleFocusedLoop(model_));
    if (hasFocused != hadFocusedLoop_) {
        hadFocusedLoop_ = hasFocused;
        if (!hasFocused)
            simpleFirstToFocus(model_);
    }
    QStringList canWait;
    for (const Loop& l : list::simpleListSplit(model_).canWait)
        canWait << l.id;
    if (canWait != canWaitIds_) {
        canWaitIds_ = canWait;
        list::revealCanWaitFocus(model_);
    }

    const bool previousView = model_.core().prefs().previousItemViewChoice.value_or(false);
    page_ = simplePage(model_);
    shownItemId_.clear();
    if (page_.isEmpty() && !previousView) {
        if (const std::optional<Loop> held = shell::heldLoop(model_, keys_.heldSend))
            shownItemId_ = held->id;
        else if (const std::optional<Loop> focused = simpleFocusedLoop(model_))
            shownItemId_ = focused->id;
    }
    word_ = simpleWordOfDay(model_);
    subtitle_ = day::statusLine(model_);
    stillWater_ = list::listIsClearNow(model_, false);
    shellsHidden_ = !model_.sources().googleAccounts().empty() && model_.sources().readingFirstInbox();
    wordsWidth_ = page_.isEmpty() && !previousView ? 360 : 0;
    emit changed();
}

} // namespace brx::windows
