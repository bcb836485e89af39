// The gallery's pictures of the panel's footer bar and its parts: the
// settings menu open (with an updater, one that is checking), and the
// card of a version ready to install.

#include "app/KitGallery.h"

#include "list/SettingsMenu.h"
#include "list/UpdateNotice.h"
#include "model/AppModel.h"
#include "shell/AppUpdater.h"

#include <memory>

namespace {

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

const GalleryCases panelFooterCases{[] {
    std::vector<ComponentCase> cases;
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

} // namespace
