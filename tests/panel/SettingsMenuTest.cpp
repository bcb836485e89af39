// The footer's settings and quit menu: its entries with and without an
// updater, what each does, and Quit going through the one ordered quit; and
// the update notice, which the same updater drives.

#include "panel/SettingsMenu.h"
#include "panel/UpdateNotice.h"

#include "foundation/APIError.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Toast.h"
#include "shell/Quit.h"
#include "tests/panel/FakeUpdater.h"
#include "ui/AppUpdater.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace brx {
namespace {

QStringList settingsMenuTitles(const std::vector<list::SettingsMenuEntry>& entries) {
    QStringList titles;
    for (const list::SettingsMenuEntry& e : entries)
        titles << (e.kind == list::SettingsMenuEntry::Kind::divider ? QStringLiteral("—") : e.title);
    return titles;
}

TEST(SettingsMenu, EntriesWithAndWithoutAnUpdater) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    AppUpdater none;
    SettingsMenuModel plain(model, none);
    EXPECT_EQ(settingsMenuTitles(plain.entries()),
              QStringList({"Settings…", "Keyboard Shortcuts", "—", "Quit Brenvix"}));
    for (const list::SettingsMenuEntry& e : plain.entries())
        EXPECT_TRUE(e.enabled) << e.title.toStdString();

    bool canCheck = true;
    int checks = 0;
    AppUpdater real(std::make_unique<test::FakeUpdater>(canCheck, checks));
    SettingsMenuModel menu(model, real);
    const std::vector<list::SettingsMenuEntry> entries = menu.entries();
    EXPECT_EQ(settingsMenuTitles(entries),
              QStringList({"Settings…", "Keyboard Shortcuts", "Check for Updates…", "—", "Quit Brenvix"}));
    EXPECT_EQ(entries[0].help, "Open Brenvix's settings (Ctrl+,)");
    EXPECT_EQ(entries[1].help, "See every keyboard shortcut (?)");
    EXPECT_EQ(entries[2].help, "See if there's a newer Brenvix, and install it");
    EXPECT_EQ(entries[4].help, "Close Brenvix and take it out of the system tray");

    // A check runs once per choice while it can check.
    menu.choose(2);
    EXPECT_EQ(checks, 1);
    // While a check is under way the entry shows but cannot be chosen.
    canCheck = false;
    menu.opening();
    EXPECT_FALSE(menu.entries()[2].enabled);
    EXPECT_EQ(menu.entryMaps()[2].toMap()[QStringLiteral("enabled")], false);
    menu.choose(2);
    EXPECT_EQ(checks, 1);
    // The divider and numbers outside the menu do nothing.
    menu.choose(3);
    menu.choose(-1);
    menu.choose(9);
    EXPECT_EQ(checks, 1);
}

TEST(SettingsMenu, SettingsAndShortcuts) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    AppUpdater none;
    SettingsMenuModel menu(model, none);
    int opened = 0;
    menu.setOpenSettings([&] { ++opened; });
    menu.choose(0);
    EXPECT_EQ(opened, 1);

    QSignalSpy published(&listState(model), &ListState::shortcutsOpenChanged);
    menu.choose(1);
    EXPECT_TRUE(listState(model).shortcutsOpen());
    EXPECT_EQ(published.count(), 1);
    // Chosen again while open: they stay open and nothing is published.
    menu.choose(1);
    EXPECT_TRUE(listState(model).shortcutsOpen());
    EXPECT_EQ(published.count(), 1);
}

TEST(SettingsMenu, QuitGoesThroughTheOrderedQuit) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    AppUpdater none;
    SettingsMenuModel menu(model, none);
    shell::Quit quit(model);
    quit.steps.clear();
    int exits = 0;
    quit.exit = [&] { ++exits; };
    quit.install();

    menu.choose(3);
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::Quit);
    QCoreApplication::processEvents();
    EXPECT_TRUE(quit.isFinished());
    EXPECT_EQ(exits, 1);
}

TEST(UpdateNotice, ShowsWhileAVersionIsReadyAndUpdateStartsTheCheck) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    bool canCheck = true;
    int checks = 0;
    AppUpdater updater(std::make_unique<test::FakeUpdater>(canCheck, checks));
    UpdateNoticeModel notice(model, updater);
    QSignalSpy changed(&notice, &UpdateNoticeModel::changed);
    EXPECT_FALSE(notice.shown());
    EXPECT_EQ(notice.title(), "");

    updater.announceReady(false, false, QStringLiteral("2.3 & more"));
    EXPECT_TRUE(notice.shown());
    EXPECT_EQ(changed.count(), 1);
    // The version stands as it came.
    EXPECT_EQ(notice.title(), "Brenvix 2.3 & more is ready");
    EXPECT_EQ(notice.detail(), "Takes a few seconds, and you're back where you were.");
    EXPECT_EQ(notice.buttonTitle(), "Update");
    EXPECT_EQ(notice.buttonHelp(), "See what's new in Brenvix 2.3 & more, and install it");
    notice.update();
    EXPECT_EQ(checks, 1);

    updater.clearReady();
    EXPECT_FALSE(notice.shown());
    EXPECT_EQ(changed.count(), 2);
    notice.update();
    EXPECT_EQ(checks, 1) << "a notice gone, still fading out, starts no check";
}

TEST(UpdateNotice, TheNullUpdaterNeverShowsItAndUpdateDoesNothing) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    AppUpdater none;
    UpdateNoticeModel notice(model, none);
    EXPECT_FALSE(notice.shown());
    notice.update();
    EXPECT_FALSE(notice.shown());
    // The app's own updater is the null one here.
    UpdateNoticeModel app(model);
    EXPECT_FALSE(app.shown());
}

} // namespace
} // namespace brx
