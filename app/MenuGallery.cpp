// The main window's menu bar: closed, and with the Item menu open on an item
// in focus.

#include "app/KitGallery.h"

#include "model/AppModel.h"
#include "model/records/CalendarDayNumber.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "shell/MenuBar.h"
#include "model/records/MenuState.h"
#include "state/Preferences.h"

namespace {

// A model in the glass look with an item in focus in the item panel; the
// menus read it.
QVariantMap boundModel(QObject& owner) {
    auto* model = new brx::AppModel(&owner);
    model->core().mutatePrefs([](brx::Preferences& p) { p.glassSea = true; });
    brx::Loop loop;
    loop.id = QStringLiteral("gallery-item");
    loop.title = QStringLiteral("Budget review for Q3");
    loop.counterpart = QStringLiteral("Ana Lopez");
    loop.counterpartEmail = QStringLiteral("ana@example.com");
    loop.link = brx::Url(QStringLiteral("https://mail.google.com/mail/u/0/#inbox/1"));
    loop.draft = QStringLiteral("Looks good to me.");
    model->core().setLoops({loop});
    model->core().setFocusedLoopID(loop.id);
    model->list().mutateMenu([](brx::MenuState& m) { m.itemPanel = m.listHasKeys = m.sidebarShown = true; });
    // The plan of the day has begun, whatever the time the gallery runs at.
    model->day().setPlanStartedDay(brx::Calendar::current().dayNumber(model->core().exactNow));
    brx::MenuBar::shared().bind(*model);
    return {};
}

// The bar, with the menu `open` (-1: none) opened once the window shows.
QString bar(int open) {
    return galleryQml(QStringLiteral(R"(Item {
    width: 520; height: %1
    MainMenuBar {
        id: menus
        width: parent.width
        Timer {
            interval: 0; running: %2
            onTriggered: { AppMenus.setWindowKey(true); AppMenus.refresh(); menus.menuBar.menuAt(%3).open() }
        }
    }
})")
                          .arg(open < 0 ? 40 : 480)
                          .arg(open < 0 ? QStringLiteral("false") : QStringLiteral("true"))
                          .arg(open < 0 ? 0 : open)
                          .toUtf8()
                          .constData());
}

std::vector<ComponentCase> menuGalleryCases() {
    return {
        {QStringLiteral("MainMenuBar"), QStringLiteral("closed"), {}, boundModel, {}, bar(-1)},
        {QStringLiteral("MainMenuBar"), QStringLiteral("item-open"), {}, boundModel, {}, bar(0)},
        {QStringLiteral("MainMenuBar"), QStringLiteral("go-open"), {}, boundModel, {}, bar(1)},
    };
}

const GalleryCases menuCases{menuGalleryCases};

} // namespace
