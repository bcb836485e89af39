// The gallery's pictures of the simple look's Accounts tab, the whole tab at
// the simple window's width: signed in with every kind of source read (the
// repository step of GitHub waiting), signed out with an account whose
// address is not known yet, and nothing connected; and over the tab, the
// consent sheet that a first connect opens, the "Add an app" alert after a
// refused address, the disconnect and delete-all confirmations, and "Your
// data" after a delete that could not finish.

#include "app/GalleryAccountSheet.h"
#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/SourcesTypes.h"
#include "model/records/BrenvixAccount.h"
#include "model/records/CustomConnector.h"
#include "model/records/GoogleAccount.h"
#include "service/BrenvixAccountDetails.h"
#include "state/Preferences.h"
#include "windows/AccountSettingsPage.h"
#include "windows/SimpleSettingsWindow.h"

#include <QDateTime>
#include <QPointer>
#include <QTimeZone>
#include <vector>

namespace simpleaccountsgallery {

using brx::windows::AccountSettingsPage;

// Every case pairs a fixture, built afresh for the owner it is handed, with QML whose root
// properties carry the same names as the fixture's map keys. tabModel fills a model in memory,
// tabFixture wraps it in the view, the page and the account details, and overFixture then drives
// that page through its own calls to bring up a sheet or an alert. The model is filled before the
// page is made, and the page before the details that call back into it. Times are wall-clock times
// of one fixed day in the system's zone, so the hour reads the same wherever the picture is drawn.
brx::Timestamp at(int h, int mi) {
    const QDateTime when(QDate(2026, 3, 5), QTime(h, mi), QTimeZone::systemTimeZone());
    return brx::Timestamp::fromUnixSeconds(double(when.toSecsSinceEpoch()));
}

// How far tabModel goes: nothing stops after the preferences and the client, signedOut adds two
// bare Google accounts, and signedIn goes on through all the other sources.
enum class Tab { signedIn, signedOut, nothing };

// Each poorer state returns early, so whatever stands above the first return shows in all three
// tabs. Put new state below the return of the tabs that must not have it.
brx::AppModel* tabModel(QObject& owner, Tab tab) {
    auto* model = brx::newModel(&owner);
    // Both clocks get the same ten o'clock, so that ages agree wherever they are worked out: the
    // sync at 9:41 set further down is 19 minutes old.
    coreState(*model).exactNow = at(10, 0);
    coreState(*model).setShownNow(at(10, 0));
    coreState(*model).mutatePrefs([](brx::Preferences& p) {
        p.demoMode = false;
        p.simpleWindow = true;
        p.classicLook = false;
    });
    // Client and server are set before the first return, so the empty tab has them too; the
    // consent case presses Google's sign-in on that very tab.
    sourcesState(*model).brenvixClient =
        brx::GoogleOAuthClient{QStringLiteral("id"), QStringLiteral("secret")};
    sourcesState(*model).brenvixServer.base = brx::Url(QStringLiteral("https://brenvix.example/"));
    if (tab == Tab::nothing)
        return model;

    // Both accounts start with default fields. When signedOut stores them only the first has an
    // address, and neither has a sync time.
    std::vector<brx::GoogleAccount> accounts(2);
    accounts[0].email = QStringLiteral("robin.vale@example.com");
    if (tab == Tab::signedOut) {
        // Just added: Google has not said which account it is yet.
        sourcesState(*model).setGoogleAccounts(accounts);
        return model;
    }
    accounts[0].syncedAt = at(9, 41);
    accounts[1].email = QStringLiteral("robin@studio.example");
    sourcesState(*model).setGoogleAccounts(accounts);
    // Names the first account only, so one Google account has Drive and the other does not.
    sourcesState(*model).setDriveAccounts({QStringLiteral("robin.vale@example.com")});

    brx::BrenvixAccount account;
    account.email = QStringLiteral("robin.vale@example.com");
    account.usage = {3, 1};
    account.limits = {50, 20};
    // Reads account.email, so the address must already be set here.
    account.signIns = std::vector<brx::BrenvixAccount::SignIn>{{QStringLiteral("google"), account.email}};
    // Linear, connected on another computer of the account and not here.
    account.connections = std::vector<brx::BrenvixAccount::Connection>{
        {QStringLiteral("linear"), QStringLiteral("lin-7"), QStringLiteral("Studio workspace"), QStringLiteral("dev-2")}};
    sourcesState(*model).setBrenvixAccount(account);
    sourcesState(*model).setSecrets({{QString(brx::Keychain::brenvixSession), QStringLiteral("session")},
                                     {QString(brx::Keychain::slackUserToken), QStringLiteral("xoxp")},
                                     {QString(brx::Keychain::linearApiKey), QStringLiteral("lin")},
                                     {QString(brx::Keychain::githubToken), QStringLiteral("ghp")}});
    sourcesState(*model).setSlackStatus(QStringLiteral("Connected"));
    dayState(*model).setGranolaConnected(true);
    dayState(*model).setGranolaEmail(QStringLiteral("robin@studio.example"));
    sourcesState(*model).setRemindersConnected(true);
    // Goes with the GitHub token stored above: the token is there, yet the choice of repositories
    // is still open.
    agentsState(*model).setGithubNeedsRepositories(true);
    brx::CustomConnector notes;
    notes.id = QStringLiteral("notes");
    // The name holds markup so that a label reading it as rich text gives itself away: a bold word
    // would appear in place of the tags.
    notes.name = QStringLiteral("Studio notes <b>beta</b>");
    notes.server = brx::Url(QStringLiteral("https://notes.example.com/mcp"));
    notes.tool = QStringLiteral("search");
    // A second change on top of the first. Only these two fields are touched, so the simple look
    // chosen above stays.
    coreState(*model).mutatePrefs([&](brx::Preferences& p) {
        p.customConnectors = {notes};
        p.slackWhenAway = true;
    });
    return model;
}

QVariantMap tabFixture(QObject& owner, brx::AppModel* model) {
    auto* view = new brx::windows::SimpleSettingsView(*model, &owner);
    auto* page = new AccountSettingsPage(*model, brx::windows::SettingsLook::simple, &owner);
    // The details keep two callbacks into the page. Both objects are handed the same owner, so the
    // page may go first; the QPointer then turns null and the callbacks do nothing.
    QPointer<AccountSettingsPage> shown(page);
    auto* details = new brx::BrenvixAccountDetails(
        *model,
        [shown](const brx::BrenvixAccount::Connection& c) {
            if (shown)
                shown->connectHere(c.provider, c.externalId);
        },
        [shown] {
            if (shown)
                shown->openAgreement();
        },
        &owner);
    // These keys must match the properties declared in tabSource, and pageOf looks the page up by
    // the same text.
    return {{QStringLiteral("view"), QVariant::fromValue(view)},
            {QStringLiteral("page"), QVariant::fromValue(page)},
            {QStringLiteral("accountDetails"), QVariant::fromValue(details)}};
}

// Gives null when the key is missing or holds another type, so pass it only a map made by
// tabFixture.
AccountSettingsPage* pageOf(const QVariantMap& fixture) {
    return fixture.value(QStringLiteral("page")).value<AccountSettingsPage*>();
}

// The whole tab, taller than the window, so that every section shows.
QString tabSource(int height) {
    // The %1 takes the height through arg, so no other percent sign followed by a digit may be
    // added to this QML.
    return QStringLiteral(R"(import QtQuick
import Brenvix
Item {
    id: root
    property var view
    property var page
    property var accountDetails
    width: 540
    height: %1
    Rectangle { anchors.fill: parent; color: Theme.windowPaper }
    AccountSettings {
        anchors.fill: parent
        view: root.view
        page: root.page
        accountDetails: root.accountDetails
    }
}
)")
        .arg(height);
}

enum class Over { consent, addApp, disconnect, deleteAll, deleteFailed };

// Reaches each state by calling the page as a user's presses would, instead of setting its fields,
// so the page's own logic decides what opens.
QVariantMap overFixture(QObject& owner, Over over) {
    // A delete is tried with nothing connected, so that no request goes out.
    const bool fresh = over == Over::consent || over == Over::deleteFailed;
    QVariantMap fixture = tabFixture(owner, tabModel(owner, fresh ? Tab::nothing : Tab::signedIn));
    AccountSettingsPage* page = pageOf(fixture);
    switch (over) {
    case Over::consent:
        // The key is found by the row's title and the button's text, so the wording here has to
        // follow the page's.
        page->press(page->keyOf(QStringLiteral("Gmail and Google Calendar"), QStringLiteral("Sign in with Google")));
        break;
    case Over::addApp:
        page->press(page->keyOf(QStringLiteral("Another app"), QStringLiteral("Other app…")));
        // Open, type, connect: the order a user would follow. The address is plain http, where the
        // connector in tabModel uses https, and submitting it is what brings the alert to its
        // refused state.
        page->setAddingConnector(QStringLiteral("http://notes.example.org/mcp"));
        page->connectTyped();
        break;
    case Over::disconnect:
        // This Google account exists only in the signedIn tab, which is why this case cannot start
        // from the empty one.
        page->press(page->keyOf(QStringLiteral("robin@studio.example"), QStringLiteral("Disconnect…")));
        break;
    case Over::deleteAll:
        page->askDeleteAll();
        break;
    case Over::deleteFailed:
        // Must be replaced before confirmDeleteAll, so that the delete runs this step. It finishes
        // without waiting and reports one thing that could not be erased. The lambda captures
        // nothing, so the coroutine does not depend on the lambda's lifetime.
        page->eraseLocal = []() -> QCoro::Task<brx::TextList> {
            co_return brx::TextList{QStringLiteral("the secret store (the keyring is locked)")};
        };
        page->confirmDeleteAll();
        break;
    }
    return fixture;
}

const GalleryCases simpleAccountsCases{[] {
    const QString view = QStringLiteral("SimpleSettingsWindow");
    const QString type = QStringLiteral("AccountSettings");
    const auto tab = [](Tab t) { return [t](QObject& owner) { return tabFixture(owner, tabModel(owner, t)); }; };
    const auto over = [](Over o) { return [o](QObject& owner) { return overFixture(owner, o); }; };
    // The frame holds the tab and the gallery's margin around it.
    const auto framed = [](int height) { return QSize(540 + 32, height + 32); };
    // Each height is written twice, for the frame and for the QML, and the two must agree: 1420
    // gives a 572 by 1452 frame around a 540 by 1420 tab. The four cases with a sheet or alert are
    // 640 high and add galleryDimmedUnderSheet; deleteFailed shows its result on the tab itself,
    // so it is tall and goes without.
    return std::vector<ComponentCase>{
        {view, QStringLiteral("accounts-signedIn"), type, tab(Tab::signedIn), framed(1420), tabSource(1420)},
        {view, QStringLiteral("accounts-signedOut"), type, tab(Tab::signedOut), framed(1200), tabSource(1200)},
        {view, QStringLiteral("accounts-nothingConnected"), type, tab(Tab::nothing), framed(1140), tabSource(1140)},
        {view, QStringLiteral("accounts-consentFirst"), type, over(Over::consent), framed(640), tabSource(640),
         galleryDimmedUnderSheet()},
        {view, QStringLiteral("accounts-addApp"), type, over(Over::addApp), framed(640), tabSource(640),
         galleryDimmedUnderSheet()},
        {view, QStringLiteral("accounts-disconnect"), type, over(Over::disconnect), framed(640), tabSource(640),
         galleryDimmedUnderSheet()},
        {view, QStringLiteral("accounts-deleteAll"), type, over(Over::deleteAll), framed(640), tabSource(640),
         galleryDimmedUnderSheet()},
        {view, QStringLiteral("accounts-deleteFailed"), type, over(Over::deleteFailed), framed(1140),
         tabSource(1140)},
    };
}};

} // namespace simpleaccountsgallery
