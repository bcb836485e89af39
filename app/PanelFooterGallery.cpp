// The gallery's pictures of the panel's footer bar and its parts: the bar
// with the toast (glass two panes), with a coding agent at work, with the
// first days' key hints and with the status line; the settings menu open
// (with an updater), and the card of a version ready to install.

#include "app/KitGallery.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/SyncState.h"
#include "model/Toast.h"
#include "model/records/AgentWork.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/SyncProblem.h"
#include "panel/PanelFooter.h"
#include "panel/PanelViewState.h"
#include "panel/SettingsMenu.h"
#include "panel/UpdateNotice.h"
#include "state/Preferences.h"
#include "ui/AppUpdater.h"

#include <QDateTime>
#include <memory>
#include <vector>

namespace panelfootergallery {

// An updater that can check, as a real one between checks.
class GalleryUpdater final : public brx::Updater {
  public:
    bool canCheckForUpdates() const override { return true; }
    void checkForUpdates() override {}
};

// Keeps the model and the updater for the picture's views, and lets them
// go views first.
class FooterHolder final : public QObject {
  public:
    using QObject::QObject;
    ~FooterHolder() override {
        const auto kids = children();
        qDeleteAll(kids);
        updater.reset();
        model.reset();
    }
    std::unique_ptr<brx::AppModel> model = std::make_unique<brx::AppModel>();
    brx::PanelViewState state;
    std::unique_ptr<brx::AppUpdater> updater =
        std::make_unique<brx::AppUpdater>(std::make_unique<GalleryUpdater>());
};

QVariantMap settingsMenuFixture(QObject& owner) {
    auto* holder = new FooterHolder(&owner);
    auto* menu = new brx::SettingsMenuModel(*holder->model, *holder->updater, holder);
    return {{QStringLiteral("settingsMenu"), QVariant::fromValue(menu)}};
}

QVariantMap updateNoticeFixture(QObject& owner) {
    auto* holder = new FooterHolder(&owner);
    holder->updater->announceReady(false, false, QStringLiteral("1.8.2"));
    auto* notice = new brx::UpdateNoticeModel(*holder->model, *holder->updater, holder);
    return {{QStringLiteral("notice"), QVariant::fromValue(notice)}};
}

// A Wednesday morning, wherever the gallery runs.
brx::Timestamp footerMorning() {
    const QDateTime moment(QDate(2026, 6, 10), QTime(9, 30));
    return brx::Timestamp::fromUnixSeconds(double(moment.toSecsSinceEpoch()));
}

enum class FooterState { toast, agents, hints, status, syncProblem };

QVariantMap footerFixture(QObject& owner, FooterState what) {
    auto* holder = new FooterHolder(&owner);
    brx::AppModel& model = *holder->model;
    const brx::Timestamp now = footerMorning();
    coreState(model).exactNow = now;
    coreState(model).setShownNow(now);
    coreState(model).mutatePrefs([&](brx::Preferences& p) {
        p.glassSea = what == FooterState::toast;
        p.demoMode = false;
        p.agentHooksSeen = true; // the coding agents are connected
        // Two days in for the hints, a week in otherwise.
        p.firstDay = brx::Calendar::current().dayNumber(now) - (what == FooterState::hints ? 1 : 7);
    });
    if (what == FooterState::toast) {
        holder->state.inWindow = holder->state.twoPanes = holder->state.glassSea = true;
        brx::Toast toast(QStringLiteral("gallery-toast"), QStringLiteral("Sent to Ana Lopez"), now - 1);
        brx::Loop sent;
        sent.id = QStringLiteral("gallery:sent");
        sent.counterpart = QStringLiteral("Ana Lopez");
        toast.undo = sent;
        coreState(model).setToast(toast);
    }
    if (what == FooterState::agents)
        // One Claude Code session at work for twelve minutes, heard a minute ago.
        coreState(model).setAgentsWorking(
            {{QStringLiteral("gallery-session"),
              brx::AgentWork{brx::LoopSource::claudeCode, QStringLiteral("brenvix"), now - 12 * 60,
                             now - 60}}});
    if (what == FooterState::syncProblem)
        // The sync with the phone has failed since twenty minutes ago.
        syncState(model).setSyncProblem(brx::SyncProblem{now - 20 * 60, QStringLiteral("The service answered 503")});
    auto* footer = new brx::PanelFooterModel(model, holder->state, holder);
    return {{QStringLiteral("footer"), QVariant::fromValue(footer)}};
}

ComponentCase footerCase(const char* state, FooterState what) {
    return {QStringLiteral("PanelFooter"), QString::fromLatin1(state), {},
            [what](QObject& owner) { return footerFixture(owner, what); }, QSize(424, 64), galleryQml(R"(Item {
    id: root
    property var footer
    Environment.glassSea: %1
    width: 392; height: 32
    PanelFooter { width: parent.width; anchors.verticalCenter: parent.verticalCenter; footer: root.footer }
})").arg(what == FooterState::toast ? QStringLiteral("true") : QStringLiteral("false"))};
}

const GalleryCases panelFooterCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back(footerCase("toast", FooterState::toast));
    cases.push_back(footerCase("agentsAtWork", FooterState::agents));
    cases.push_back(footerCase("hints", FooterState::hints));
    cases.push_back(footerCase("status", FooterState::status));
    cases.push_back(footerCase("sync-problem", FooterState::syncProblem));
    cases.push_back({QStringLiteral("SettingsMenu"), QStringLiteral("open"), {}, settingsMenuFixture, QSize(300, 240),
                     galleryQml(R"(Item {
    id: root
    property var settingsMenu
    width: 268; height: 208
    SettingsMenu {
        id: gear
        x: parent.width - width
        menu: root.settingsMenu
        Timer { interval: 0; running: true; onTriggered: gear.openMenu() }
    }
})")});
    // A narrow panel: the second line wraps and keeps its whole height.
    cases.push_back({QStringLiteral("UpdateNotice"), QStringLiteral("ready"), {}, updateNoticeFixture, QSize(380, 110),
                     galleryQml(R"(Item {
    id: root
    property var notice
    width: 348; height: 78
    UpdateNotice { width: parent.width; notice: root.notice }
})")});
    return cases;
}};

} // namespace panelfootergallery
