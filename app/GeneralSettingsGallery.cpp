// The gallery's pictures of the settings window's General tab, whole: a
// login item the desktop refused with notifications off and subjects not
// waited on; and the glass look on a desktop without shortcuts from any
// app, with its products; the look without the glass sea. And the products
// section alone.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "state/Preferences.h"
#include "ui/Notifier.h"
#include "windows/GeneralSettings.h"
#include "windows/SettingsView.h"
#include "windows/YourProducts.h"
#include <functional>
#include <memory>
#include <vector>

namespace generalsettingsgallery {

using brx::windows::GeneralSettingsView;

// The General tab over a model that `change` sets up, with notifications as
// `notifications` says and the page's other outside answers fixed.
std::function<QVariantMap(QObject&)> generalTab(brx::Notifier::Authorization notifications, bool loginRefused,
                                                bool offersKeys, std::function<void(brx::AppModel&)> change) {
    return [=](QObject& owner) {
        auto* model = brx::newModel(&owner);
        coreState(*model).savingStopped = true;
        listState(*model).notifier->authorization = [notifications] { return notifications; };
        listState(*model).setSettingsTab(QStringLiteral("general"));
        change(*model);
        auto* view = new brx::windows::SettingsView(*model, &owner);
        auto* page = new GeneralSettingsView(&owner);
        auto on = std::make_shared<bool>(false);
        page->setLoginItem({[on] { return *on; },
                            [on, loginRefused](bool wanted) -> std::expected<void, QString> {
                                if (loginRefused)
                                    return std::unexpected(QStringLiteral("read-only folder"));
                                *on = wanted;
                                return {};
                            }});
        page->setNotificationsSettings({[] { return true; }, [] {}});
        page->setDesktopOffersKeys([offersKeys] { return offersKeys; });
        page->setModel(*model);
        if (loginRefused)
            page->setSwitch(QStringLiteral("openAtLogin"), true);
        return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(view)},
                           {QStringLiteral("page"), QVariant::fromValue(page)}};
    };
}

void subjectsAndMutes(brx::AppModel& model) {
    coreState(model).mutatePrefs([](brx::Preferences& p) {
        p.firstName = QStringLiteral("Robin");
        p.mutedNotifications = {QStringLiteral("heldTime")};
        p.triageThreshold = 0.5;
        p.notWaitingOn = {QStringLiteral("Invoice"), QStringLiteral("<img src=\"http://127.0.0.1:9/x.png\"> Re: ") +
                                                         QString(160, u'w') + QStringLiteral(" the end")};
    });
}

void glassWithoutKeys(brx::AppModel& model) {
    coreState(model).mutatePrefs([](brx::Preferences& p) {
        p.glassSea = true;
        p.globalShortcut = true;
        p.dictation = true;
        p.demoMode = false;
    });
}

// The look without the glass sea: the where-you-are switch with its
// example, the voice typing rows and the sounds.
void classicWithPanel(brx::AppModel& model) {
    coreState(model).mutatePrefs([](brx::Preferences& p) {
        p.glassSea = false;
        p.showWhereYouAre = true;
        p.dictation = true;
    });
}

std::function<QVariantMap(QObject&)> products() {
    return [](QObject& owner) {
        auto* model = brx::newModel(&owner);
        coreState(*model).savingStopped = true;
        coreState(*model).mutatePrefs([](brx::Preferences& p) {
            p.glassSea = true;
            p.dictation = true;
            p.showWhereYouAre = true;
        });
        auto* view = new brx::windows::SettingsView(*model, &owner);
        return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(view)}, {QStringLiteral("width"), 492}};
    };
}

std::vector<ComponentCase> generalSettingsGalleryCases() {
    const QString page = QStringLiteral("GeneralSettings");
    // The whole form, longer than the window's page ("Settings-general" is
    // the window's own picture).
    const QSize size(572, 1640);
    return {
        {QStringLiteral("Settings"), QStringLiteral("general-login-problem"), page,
         generalTab(brx::Notifier::Authorization::denied, true, true, subjectsAndMutes), size},
        {QStringLiteral("Settings"), QStringLiteral("general-shortcuts-unavailable"), page,
         generalTab(brx::Notifier::Authorization::authorized, false, false, glassWithoutKeys), size},
        {QStringLiteral("Settings"), QStringLiteral("general-classic"), page,
         generalTab(brx::Notifier::Authorization::authorized, false, true, classicWithPanel), size},
        {QStringLiteral("YourProducts"), QStringLiteral("glass"), QStringLiteral("YourProducts"), products()},
    };
}

const GalleryCases generalSettingsCases{generalSettingsGalleryCases};

} // namespace generalsettingsgallery
