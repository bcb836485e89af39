/*
 * Builds the entries of the gear menu and runs the one chosen. The QML maps and `choose` both
 * start from `entries()`, which asks the updater anew on each call, so an index keeps its meaning
 * only while the updater's answers stay the same. Opening the settings and quitting run through
 * stored functions that the constructor fills in; the other commands are called directly.
 */
#include "panel/SettingsMenu.h"

#include "foundation/APIError.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "panel/PanelTerms.h"
#include "ui/AppUpdater.h"

#include <QCoreApplication>
#include <QEvent>
#include <vector>

namespace brx {

std::vector<list::SettingsMenuEntry> list::settingsMenuEntries(bool hasUpdater, bool canCheck) {
    using K = SettingsMenuEntry::Kind;
    std::vector<SettingsMenuEntry> entries{
        {K::settings, QStringLiteral("Settings…"), QStringLiteral("Open Brenvix's settings (Ctrl+,)")},
        {K::shortcuts, QStringLiteral("Keyboard Shortcuts"), QStringLiteral("See every keyboard shortcut (?)")},
    };
    // Without an updater the entry is left out, not disabled, so the later ones move up: "Quit
    // Brenvix" is at index 4 with it and at 3 without.
    if (hasUpdater)
        entries.push_back({K::checkForUpdates, QStringLiteral("Check for Updates…"),
                           QStringLiteral("See if there's a newer Brenvix, and install it"), canCheck});
    entries.push_back({K::divider, {}, {}});
    entries.push_back(
        {K::quit, QStringLiteral("Quit Brenvix"), QStringLiteral("Close Brenvix and take it out of the system tray")});
    return entries;
}

void list::showShortcuts(AppModel& model) {
    if (!listState(model).shortcutsOpen()) listState(model).setShortcutsOpen(true);
}

void list::requestQuit() {
    // Posted, not sent: the caller returns before the quit is handled, and the event queue owns
    // and deletes the event.
    if (QCoreApplication* app = QCoreApplication::instance())
        QCoreApplication::postEvent(app, new QEvent(QEvent::Quit));
}

SettingsMenuModel::SettingsMenuModel(AppModel& model, AppUpdater& updater, QObject* parent)
    : QObject(parent), model_(model), updater_(updater), openSettings_(&list::openSettingsWindow),
      quit_(&list::requestQuit) {
    connect(&updater_, &AppUpdater::canCheckForUpdatesChanged, this, &SettingsMenuModel::changed);
}

std::vector<list::SettingsMenuEntry> SettingsMenuModel::entries() const {
    return list::settingsMenuEntries(updater_.hasController(), updater_.canCheckForUpdates());
}

QVariantList SettingsMenuModel::entryMaps() const {
    QVariantList maps;
    for (const list::SettingsMenuEntry& e : entries())
        maps.push_back(QVariantMap{{QStringLiteral("title"), e.title},
                                   {QStringLiteral("help"), e.help},
                                   {QStringLiteral("enabled"), e.enabled},
                                   {QStringLiteral("divider"), e.kind == list::SettingsMenuEntry::Kind::divider}});
    return maps;
}

void SettingsMenuModel::choose(int index) {
    const std::vector<list::SettingsMenuEntry> all = entries();
    // The range test must come first, since `index` comes from QML and the last test reads the
    // vector with it.
    if (index < 0 || index >= int(all.size()) || !all[std::size_t(index)].enabled)
        return;
    using K = list::SettingsMenuEntry::Kind;
    switch (all[std::size_t(index)].kind) {
    case K::settings:
        if (openSettings_)
            openSettings_();
        break;
    case K::shortcuts: list::showShortcuts(model_); break;
    case K::checkForUpdates: updater_.checkForUpdates(); break;
    // A divider keeps the default `enabled = true` and so passes the test above; this empty case
    // is what makes it do nothing.
    case K::divider: break;
    case K::quit:
        if (quit_)
            quit_();
        break;
    }
}

} // namespace brx
