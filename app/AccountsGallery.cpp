// The gallery's pictures of the source problem lines: two Google accounts of
// which one fails, with a failing Linear, so the line lists both and offers
// the oldest failure's fix; and the phone sync line with a reason too long
// for its width. The accounts page in its looks, with its sheets, and "Your
// data" after a failed delete.

#include "app/GalleryAccountSheet.h"
#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SourcesTypes.h"
#include "model/SyncState.h"
#include "model/records/BrenvixAccount.h"
#include "model/records/CustomConnector.h"
#include "model/records/GoogleAccount.h"
#include "model/records/SyncProblem.h"
#include "panel/SourceHealthLine.h"
#include "state/Preferences.h"
#include "windows/AccountSettingsPage.h"
#include "windows/SettingsView.h"

#include <QDateTime>
#include <QTimeZone>
#include <vector>

namespace accountsgallery {

brx::Timestamp accountsGalleryAt(int h, int mi) {
    const QDateTime at(QDate(2026, 3, 5), QTime(h, mi), QTimeZone::systemTimeZone());
    return brx::Timestamp::fromUnixSeconds(double(at.toSecsSinceEpoch()));
}

brx::AppModel* accountsGalleryModel(QObject& owner) {
    auto* model = brx::newModel(&owner);
    const brx::Timestamp now = accountsGalleryAt(10, 0);
    coreState(*model).exactNow = now;
    coreState(*model).setShownNow(now);
    coreState(*model).mutatePrefs([](brx::Preferences& p) { p.demoMode = false; });
    return model;
}

brx::list::SourceHealthLineModel* failingLine(QObject& owner) {
    brx::AppModel* model = accountsGalleryModel(owner);
    std::vector<brx::GoogleAccount> accounts(2);
    accounts[0].email = QStringLiteral("dana@firm.example");
    accounts[0].syncedAt = accountsGalleryAt(9, 41);
    accounts[1].email = QStringLiteral("dana.w@home.example");
    sourcesState(*model).setGoogleAccounts(accounts);
    sourcesState(*model).setSecrets({{QString(brx::Keychain::linearApiKey), QStringLiteral("lin_key")}});
    const auto failSince = [model](const brx::ErrorSource& source, brx::Timestamp since,
                                   const QString& reason) {
        coreState(*model).exactNow = since;
        recordFailure(*model, source, reason);
    };
    failSince({brx::ErrorSource::Kind::linear, {}}, accountsGalleryAt(8, 45),
              QStringLiteral("Linear rejected the API key. Reconnect in Settings → Accounts."));
    failSince(brx::ErrorSource::google(QStringLiteral("dana.w@home.example")), accountsGalleryAt(9, 12),
              QStringLiteral("Google sign-in needs renewing."));
    coreState(*model).exactNow = accountsGalleryAt(10, 0);
    return new brx::list::SourceHealthLineModel(*model, &owner);
}

brx::list::SyncProblemLineModel* syncLine(QObject& owner) {
    brx::AppModel* model = accountsGalleryModel(owner);
    syncState(*model).setSyncProblem(brx::SyncProblem{
        accountsGalleryAt(7, 30),
        QStringLiteral("The service answered 503 <b>Service Unavailable</b> while the list was sent")});
    return new brx::list::SyncProblemLineModel(*model, &owner);
}

// The accounts page: nothing connected yet (one Google sign-in connects the
// first inbox and signs in to the service); signed out with two Google
// accounts connected (the "Sign in" menu); signed in with every source read
// well; or signed in while every source fails, the phone sync too.
enum class AccountsPageLook { fresh, signedOut, healthy, problems };

QVariantMap accountsPageFixture(QObject& owner, AccountsPageLook look) {
    brx::AppModel* model = accountsGalleryModel(owner);
    sourcesState(*model).brenvixClient =
        brx::GoogleOAuthClient{QStringLiteral("id"), QStringLiteral("secret")};
    sourcesState(*model).brenvixServer.base = brx::Url(QStringLiteral("https://brenvix.example/"));
    std::vector<brx::GoogleAccount> accounts(2);
    accounts[0].email = QStringLiteral("dana@firm.example");
    accounts[1].email = QStringLiteral("dana.w@home.example");
    if (look == AccountsPageLook::fresh)
        accounts.clear();
    if (look != AccountsPageLook::signedOut && look != AccountsPageLook::fresh) {
        accounts[0].syncedAt = accountsGalleryAt(9, 41);
        accounts[1].syncedAt = accountsGalleryAt(9, 38);
    }
    sourcesState(*model).setGoogleAccounts(accounts);
    if (look != AccountsPageLook::signedOut && look != AccountsPageLook::fresh) {
        brx::BrenvixAccount account;
        account.email = QStringLiteral("dana@firm.example");
        account.usage = {12, 3};
        account.limits = {200, 50};
        sourcesState(*model).setBrenvixAccount(account);
        sourcesState(*model).setSecrets({{QString(brx::Keychain::brenvixSession), QStringLiteral("session")},
                                         {QString(brx::Keychain::slackUserToken), QStringLiteral("xoxp")},
                                         {QString(brx::Keychain::linearApiKey), QStringLiteral("lin")},
                                         {QString(brx::Keychain::githubToken), QStringLiteral("ghp")}});
        sourcesState(*model).setDriveAccounts({QStringLiteral("dana@firm.example")});
        sourcesState(*model).setSlackStatus(QStringLiteral("Connected"));
        sourcesState(*model).setRemindersConnected(true);
        brx::CustomConnector wiki;
        wiki.id = QStringLiteral("wiki");
        wiki.name = QStringLiteral("Team wiki <img src=http://127.0.0.1:9/x>");
        wiki.server = brx::Url(QStringLiteral("https://wiki.example.com/mcp"));
        wiki.tool = QStringLiteral("search");
        coreState(*model).mutatePrefs([&](brx::Preferences& p) { p.customConnectors = {wiki}; });
    }
    if (look == AccountsPageLook::problems) {
        syncState(*model).setSyncProblem(brx::SyncProblem{
            accountsGalleryAt(7, 30), QStringLiteral("The service answered 503 <b>Service Unavailable</b>")});
        const auto fail = [model](const brx::ErrorSource& source, const QString& reason) {
            recordFailure(*model, source, reason);
        };
        fail(brx::ErrorSource::google(QStringLiteral("dana.w@home.example")),
             QStringLiteral("Google sign-in needs renewing for dana.w@home.example. Reconnect in Settings → Accounts."));
        fail(brx::ErrorSource::google(QStringLiteral("dana@firm.example")),
             QStringLiteral("Gmail stopped answering <img src=http://127.0.0.1:9/x>. Check your network, then try "
                            "again."));
        fail({brx::ErrorSource::Kind::googleSignIn, {}},
             QStringLiteral("Google didn't finish the sign-in. Try again in Settings → Accounts."));
        fail(brx::ErrorSource::connector(QStringLiteral("drive")),
             QStringLiteral("Google Drive wasn't ticked when you signed in. Connect it again and tick it."));
        fail({brx::ErrorSource::Kind::slack, {}}, QStringLiteral("Slack refused the token: invalid_auth."));
        fail({brx::ErrorSource::Kind::linear, {}},
             QStringLiteral("Linear rejected the API key. Reconnect in Settings → Accounts."));
        fail({brx::ErrorSource::Kind::github, {}},
             QStringLiteral("GitHub sign-in needs renewing. Reconnect in Settings → Accounts."));
        fail(brx::ErrorSource::connector(QStringLiteral("reminders")),
             QStringLiteral("The desktop's task store isn't running."));
        fail(brx::ErrorSource::connector(QStringLiteral("wiki")),
             QStringLiteral("Team wiki <img src=http://127.0.0.1:9/x> has no read-only search Brenvix can use, so it "
                            "isn't asked anything."));
    }
    auto* view = new brx::windows::SettingsView(*model, &owner);
    auto* page = new brx::windows::AccountSettingsPage(*model, &owner);
    return {{QStringLiteral("view"), QVariant::fromValue(view)}, {QStringLiteral("page"), QVariant::fromValue(page)}};
}

const QString kAccountsPageSource = QStringLiteral(R"(import QtQuick
import Brenvix
Item {
    id: root
    property var view
    property var page
    width: 640
    height: 1500
    Rectangle { anchors.fill: parent; color: Theme.windowPaper }
    AccountSettings { anchors.fill: parent; view: root.view; page: root.page }
}
)");

// The page with one of its sheets or confirmations over it: the "Add an
// app" alert after an address with a password was refused, the disconnect
// confirmation of a Google account, the delete-all confirmation.
enum class AccountsSheet { addAppProblem, disconnect, deleteAll };

QVariantMap accountSheetFixture(QObject& owner, AccountsSheet sheet) {
    QVariantMap fixture = accountsPageFixture(owner, AccountsPageLook::healthy);
    auto* page = fixture.value(QStringLiteral("page")).value<brx::windows::AccountSettingsPage*>();
    switch (sheet) {
    case AccountsSheet::addAppProblem:
        page->press(page->keyOf(QStringLiteral("Another app"), QStringLiteral("Other app…")));
        page->setAddingConnector(QStringLiteral("https://dana:hunter2@wiki.example.org/mcp"));
        page->connectTyped();
        break;
    case AccountsSheet::disconnect:
        page->press(page->keyOf(QStringLiteral("dana.w@home.example"), QStringLiteral("Disconnect…")));
        break;
    case AccountsSheet::deleteAll:
        page->askDeleteAll();
        break;
    }
    return fixture;
}

// "Your data" after a delete-all that could not remove everything.
QVariantMap deleteFailedFixture(QObject& owner) {
    QVariantMap fixture = accountsPageFixture(owner, AccountsPageLook::signedOut);
    auto* page = fixture.value(QStringLiteral("page")).value<brx::windows::AccountSettingsPage*>();
    page->eraseLocal = []() -> QCoro::Task<brx::TextList> {
            co_return brx::TextList{QStringLiteral("the secret store (the keyring is locked)")};
        };
    page->confirmDeleteAll();
    return fixture;
}


const QString kYourDataSource = QStringLiteral(R"(import QtQuick
import Brenvix
Item {
    id: root
    property var view
    property var page
    width: 600
    height: 300
    Rectangle { anchors.fill: parent; color: Theme.windowPaper }
    YourData { x: 16; y: 8; width: root.width - 32; page: root.page }
}
)");

// One line in a frame of its width.
QString lineSource(const char* type, int width, int height) {
    return QStringLiteral("import QtQuick\nimport Brenvix\nItem {\n    id: root\n    property var line\n"
                          "    width: %2\n    height: %3\n    %1 { x: 12; y: 12; width: root.width - 24; line: root.line }\n}\n")
        .arg(QString::fromLatin1(type))
        .arg(width)
        .arg(height);
}

const GalleryCases accountsCases{[] {
    return std::vector<ComponentCase>{
        {QStringLiteral("Settings"), QStringLiteral("accounts"), QStringLiteral("AccountSettings"),
         [](QObject& owner) { return accountsPageFixture(owner, AccountsPageLook::healthy); }, QSize(640, 1500),
         kAccountsPageSource},
        {QStringLiteral("Settings"), QStringLiteral("accounts-fresh"), QStringLiteral("AccountSettings"),
         [](QObject& owner) { return accountsPageFixture(owner, AccountsPageLook::fresh); }, QSize(640, 1500),
         kAccountsPageSource},
        {QStringLiteral("Settings"), QStringLiteral("accounts-signed-out"), QStringLiteral("AccountSettings"),
         [](QObject& owner) { return accountsPageFixture(owner, AccountsPageLook::signedOut); }, QSize(640, 1500),
         kAccountsPageSource},
        {QStringLiteral("Settings"), QStringLiteral("accounts-problems"), QStringLiteral("AccountSettings"),
         [](QObject& owner) { return accountsPageFixture(owner, AccountsPageLook::problems); }, QSize(640, 1500),
         kAccountsPageSource},
        {QStringLiteral("AccountSheets"), QStringLiteral("add-app-problem"), QStringLiteral("AccountSettings"),
         [](QObject& owner) { return accountSheetFixture(owner, AccountsSheet::addAppProblem); }, QSize(640, 560),
         galleryAccountSheetSource(), galleryDimmedUnderSheet()},
        {QStringLiteral("AccountSheets"), QStringLiteral("disconnect"), QStringLiteral("AccountSettings"),
         [](QObject& owner) { return accountSheetFixture(owner, AccountsSheet::disconnect); }, QSize(640, 560),
         galleryAccountSheetSource(), galleryDimmedUnderSheet()},
        {QStringLiteral("AccountSheets"), QStringLiteral("delete-all"), QStringLiteral("AccountSettings"),
         [](QObject& owner) { return accountSheetFixture(owner, AccountsSheet::deleteAll); }, QSize(640, 560),
         galleryAccountSheetSource(), galleryDimmedUnderSheet()},
        {QStringLiteral("YourData"), QStringLiteral("delete-failed"), QStringLiteral("YourData"),
         [](QObject& owner) { return deleteFailedFixture(owner); }, QSize(600, 300), kYourDataSource},
        {QStringLiteral("SourceHealthLine"), QStringLiteral("failing"), QStringLiteral("SourceHealthLine"),
         [](QObject& owner) {
             return QVariantMap{{QStringLiteral("line"), QVariant::fromValue(failingLine(owner))}};
         },
         QSize(560, 70), lineSource("SourceHealthLine", 560, 70)},
        {QStringLiteral("SyncProblemLine"), QStringLiteral("failing"), QStringLiteral("SyncProblemLine"),
         [](QObject& owner) { return QVariantMap{{QStringLiteral("line"), QVariant::fromValue(syncLine(owner))}}; },
         QSize(300, 44), lineSource("SyncProblemLine", 300, 44)},
    };
}};

} // namespace accountsgallery
