// The gallery's pictures of the pane beside the list, in each of the
// things it can show. The main window itself is pictured at three widths
// from the window table of the gallery.

#include "app/GallerySkyMoment.h"
#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/records/Person.h"
#include "shell/MainWindowState.h"
#include "state/Preferences.h"
#include "ui/SkyPhase.h"

#include <functional>
#include <optional>
#include <vector>

namespace mainwindowgallery {

// The pictures are taken at noon on a summer day: the card's sky, and so the
// ink on it, follows the hour. The open item is pictured at dusk and at
// night too, when its header's words turn pale on the sky.
constexpr brx::Timestamp kPaneNow{1718884800};

// An open Gmail reply (the record's first source, kind and status).
brx::Loop reply(const QString& id, const QString& title, const QString& counterpart, const QString& email,
                brx::Timestamp received) {
    brx::Loop l;
    l.id = id;
    l.title = title;
    l.counterpart = counterpart;
    l.counterpartEmail = email;
    l.rank = 0.8;
    l.receivedAt = received;
    return l;
}

// A wide window's state over a model that `setUp` prepares; both belong to
// the picture's owner.
std::function<QVariantMap(QObject&)> pane(bool glass, std::function<void(brx::AppModel&)> setUp,
                                          std::optional<brx::SkyPhase> phase = std::nullopt) {
    return [glass, setUp = std::move(setUp), phase](QObject& owner) {
        auto* model = brx::newModel(&owner);
        const brx::Timestamp now = phase ? galleryMomentIn(*phase, QDate(2024, 6, 20)) : kPaneNow;
        coreState(*model).exactNow = now;
        coreState(*model).setShownNow(now);
        coreState(*model).mutatePrefs([glass](brx::Preferences& p) {
            p.demoMode = false;
            p.glassSea = glass;
        });
        setUp(*model);
        auto* view = new brx::shell::MainWindowState(*model, &owner, 1240);
        // As in a window that has shown: the sky draws its beach.
        view->appeared();
        return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(view)}};
    };
}

// Two replies that came a minute before the picture's moment.
void items(brx::AppModel& model) {
    const brx::Timestamp received = coreState(model).exactNow - 60;
    addLoop(model, reply(QStringLiteral("gmail:1"), QStringLiteral("Lunch on Friday?"),
                         QStringLiteral("Ana Lima"), QStringLiteral("ana@example.com"), received));
    addLoop(model, reply(QStringLiteral("gmail:2"), QStringLiteral("Contract draft for the Zürich office"),
                         QStringLiteral("Jonas"), QStringLiteral("jonas@example.com"), received));
}

// The items of a user with a connection (a coding agent's hooks): the beach
// says how to open one.
void itemsConnected(brx::AppModel& model) {
    items(model);
    coreState(model).mutatePrefs([](brx::Preferences& p) { p.agentHooksSeen = true; });
}

void focused(brx::AppModel& model) {
    items(model);
    coreState(model).setFocusedLoopID(QStringLiteral("gmail:1"));
}

void fromPersonPage(brx::AppModel& model) {
    focused(model);
    listState(model).setPersonOpen(
        brx::Person{QStringLiteral("Ana Lima"), QStringLiteral("ana@example.com"), std::nullopt});
    listState(model).setPageItemID(QStringLiteral("gmail:1"));
}

// Two replies on a December afternoon: the beach has the season's visitor.
void itemsInWinter(brx::AppModel& model) {
    const brx::Timestamp december = galleryMomentIn(brx::SkyPhase::afternoon, QDate(2024, 12, 16));
    coreState(model).exactNow = december;
    coreState(model).setShownNow(december);
    items(model);
}

void previousView(brx::AppModel& model) {
    focused(model);
    coreState(model).mutatePrefs([](brx::Preferences& p) { p.previousItemViewChoice = true; });
}

std::vector<ComponentCase> mainWindowCases() {
    // The pane lies over the window's sky, as the window draws it behind.
    const QString paper = galleryQml(R"(Item {
    id: root
    required property MainWindowState view
    width: 520; height: 560
    WindowSky { anchors.fill: parent; view: root.view.windowSky }
    SidePanel { anchors.fill: parent; view: root.view }
})");
    // In the glass look the pane lies over the window's sea and sky, as the
    // window draws them behind it.
    const QString glass = galleryQml(R"(Item {
    id: root
    required property MainWindowState view
    width: 520; height: 560
    GlassSeaScene {
        anchors.fill: parent
        beach: root.view.beach
        vesk: root.view.seaVesk
        seaShown: root.view.seaShown
        clear: root.view.beachClear
        closedToday: root.view.beachClosedToday
        shells: root.view.beachShells
        now: root.view.listPanel.header.now
    }
    SidePanel { anchors.fill: parent; view: root.view }
})");
    const auto c = [&](const char* state, bool inGlass, std::function<void(brx::AppModel&)> setUp,
                       std::optional<brx::SkyPhase> phase = std::nullopt) {
        return ComponentCase{QStringLiteral("SidePanel"), QString::fromLatin1(state), QString(),
                             pane(inGlass, std::move(setUp), phase), QSize(), inGlass ? glass : paper};
    };
    return {
        c("paper-nothing-open", false, [](brx::AppModel&) {}),
        c("paper-pick-one", false, items),
        c("paper-pick-one-winter", false, itemsInWinter),
        c("paper-item", false, focused),
        c("paper-item-dusk", false, focused, brx::SkyPhase::dusk),
        c("paper-item-night", false, focused, brx::SkyPhase::night),
        c("paper-card", false, previousView),
        c("glass-beach", true, itemsConnected),
        c("glass-item", true, focused),
        c("glass-item-dusk", true, focused, brx::SkyPhase::dusk),
        c("glass-item-night", true, focused, brx::SkyPhase::night),
        c("glass-from-person", true, fromPersonPage),
        c("glass-history", true, [](brx::AppModel& m) { listState(m).setHistoryOpen(true); }),
    };
}

const GalleryCases cases{mainWindowCases};

} // namespace mainwindowgallery
