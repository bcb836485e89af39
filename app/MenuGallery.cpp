// The main window's menu bar: closed, and with each of its menus open over
// a window's words (which must not show through), the Item menu with an
// item in focus and with none.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Meeting.h"
#include "model/records/MenuState.h"
#include "shell/MenuBar.h"
#include "state/Preferences.h"
#include <functional>
#include <vector>

namespace menugallery {

// A model in the glass look with an item in focus in the item panel, or
// with nothing picked; the menus read it.
QVariantMap boundModel(QObject& owner, bool picked) {
    auto* model = brx::newModel(&owner);
    coreState(*model).mutatePrefs([](brx::Preferences& p) { p.glassSea = true; });
    brx::Loop loop;
    loop.id = QStringLiteral("gallery-item");
    loop.title = QStringLiteral("Budget review for Q3");
    loop.counterpart = QStringLiteral("Ana Lopez");
    loop.counterpartEmail = QStringLiteral("ana@example.com");
    loop.link = brx::Url(QStringLiteral("https://mail.google.com/mail/u/0/#inbox/1"));
    loop.draft = QStringLiteral("Looks good to me.");
    coreState(*model).setLoops({loop});
    if (picked) coreState(*model).setFocusedLoopID(loop.id);
    listState(*model).mutateMenu(
        [](brx::MenuState& m) { m.itemPanel = m.listHasKeys = m.sidebarShown = true; });
    // The plan of the day has begun, whatever the time the gallery runs at.
    dayState(*model).setPlanStartedDay(brx::Calendar::current().dayNumber(coreState(*model).exactNow));
    brx::MenuBar::shared().bind(*model);
    return {};
}

QVariantMap withItem(QObject& owner) { return boundModel(owner, true); }
QVariantMap nothingPicked(QObject& owner) { return boundModel(owner, false); }

// The bar over a window's words, with the menu `open` (-1: none; the bar's
// menus in order: the app's, Item, Go, Help) opened once the window shows.
QString bar(int open) {
    return galleryQml(QStringLiteral(R"(Item {
    width: 520; height: %1
    Column {
        x: 8; y: menus.height + 8
        spacing: 10
        Repeater {
            model: ["Today", "Email", "Meeting notes", "Voice typing", "Agents", "People"]
            delegate: Text {
                required property string modelData
                text: modelData
                textFormat: Text.PlainText
                color: Paper.ink
                font.pixelSize: Theme.bodySize
            }
        }
    }
    MainMenuBar {
        id: menus
        width: parent.width
        Timer {
            interval: 0; running: %2
            onTriggered: { AppMenus.setWindowKey(true); AppMenus.refresh(); menus.openMenu(%3) }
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
    const auto c = [](const char* state, std::function<QVariantMap(QObject&)> fixture, int open) {
        return ComponentCase{QStringLiteral("MainMenuBar"), QString::fromLatin1(state), {}, std::move(fixture), {},
                             bar(open)};
    };
    return {
        c("closed", withItem, -1),
        c("app-open", withItem, 0),
        c("item-open", withItem, 1),
        c("item-open-nothing-picked", nothingPicked, 1),
        c("go-open", withItem, 2),
        c("help-open", withItem, 3),
    };
}

const GalleryCases menuCases{menuGalleryCases};

} // namespace menugallery
