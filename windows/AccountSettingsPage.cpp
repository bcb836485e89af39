#include "windows/AccountSettingsPage.h"

#include "data/DataSharing.h"
#include "list/SourceHealthLine.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"
#include "service/BrenvixSignIn.h"
#include "windows/ServiceAccountRow.h"

namespace brx {

windows::AccountSettingsPage::AccountSettingsPage(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), syncProblem_(new list::SyncProblemLineModel(model, this)) {
    const auto again = [this] { refreshSoon_.ask(); };
    SourcesState& sources = model_.sources();
    connect(&sources, &SourcesState::brenvixAccountChanged, this, again);
    connect(&sources, &SourcesState::googleAccountsChanged, this, again);
    connect(&sources, &SourcesState::secretsChanged, this, again);
    connect(&model_.core(), &CoreState::prefsChanged, this, again);
    connect(&model_.list(), &ListState::pendingSetupChanged, this, [this] { takePendingSetup(); });
    refresh();
    takePendingSetup();
}

void windows::AccountSettingsPage::refresh() {
    state_ = serviceAccountState(model_);
    const ServiceAccountControls c = serviceAccountControls(model_);
    controls_ = int(c.kind);
    controlTitle_ = c.title;
    controlHelp_ = c.help;
    controlCaption_ = c.caption;
    menuHeading_ = c.heading;
    menuAddresses_ = QStringList(c.addresses.begin(), c.addresses.end());
    anotherAccount_ = c.anotherAccount;
    emit changed();
}

void windows::AccountSettingsPage::signOut() {
    // The service is told in the background; its failures do not matter here.
    (void)service::signOutOfBrenvix(model_);
    refresh();
}

void windows::AccountSettingsPage::signIn() {
    handOff(service::signInToBrenvixInBrowser(model_, std::nullopt), "Brenvix sign-in");
}

void windows::AccountSettingsPage::signInWith(const QString& address) {
    handOff(service::signInToBrenvix(model_, address), "Brenvix sign-in");
}

void windows::AccountSettingsPage::openSetup(SetupSheet sheet) {
    if (sheet == SetupSheet::google && !data::dataSharingAgreed(model_)) {
        afterAgreeing_ = SetupSheet::google;
        setup_ = SetupSheet::sharing;
    } else {
        setup_ = sheet;
    }
    emit changed();
}

void windows::AccountSettingsPage::closeSetup() {
    const std::optional<SetupSheet> next = data::dataSharingAgreed(model_) ? afterAgreeing_ : std::nullopt;
    afterAgreeing_ = std::nullopt;
    setup_ = next;
    emit changed();
}

void windows::AccountSettingsPage::takePendingSetup() {
    const std::optional<SetupSheet> pending = model_.list().pendingSetup();
    if (!pending)
        return;
    model_.list().setPendingSetup(std::nullopt);
    openSetup(*pending);
}

} // namespace brx
