// The accounts page's own state: setup sheets asked for from elsewhere, and
// the sharing consent that Google's sheet waits for; its rows as list models
// that follow the model row by row.

#include "windows/AccountSettingsPage.h"
#include "data/DataSharing.h"
#include "foundation/APIError.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/OwnedModel.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/records/CustomConnector.h"
#include "tests/service/StoredSession.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::account_settings_page_test {
namespace {

TEST(AccountSettingsPage, APendingGoogleSetupPassesTheConsentSheetFirst) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    listState(model).setPendingSetup(SetupSheet::google);
    windows::AccountSettingsPage page(model);
    EXPECT_EQ(listState(model).pendingSetup(), std::nullopt);
    EXPECT_EQ(page.setup(), SetupSheet::sharing);
    EXPECT_EQ(page.afterAgreeing(), SetupSheet::google);

    data::agreeToDataSharing(model);
    page.closeSetup();
    EXPECT_EQ(page.setup(), SetupSheet::google);
    EXPECT_EQ(page.afterAgreeing(), std::nullopt);
    page.closeSetup();
    EXPECT_EQ(page.setup(), std::nullopt);
}

TEST(AccountSettingsPage, ClosingTheConsentWithoutAgreeingOpensNothingAndLaterRequestsAreTaken) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    windows::AccountSettingsPage page(model);
    page.openSetup(SetupSheet::google);
    page.closeSetup();
    EXPECT_EQ(page.setup(), std::nullopt);

    listState(model).setPendingSetup(SetupSheet::slack);
    EXPECT_EQ(page.setup(), SetupSheet::slack);
    EXPECT_EQ(listState(model).pendingSetup(), std::nullopt);
}

// A setup asked for while the page is off the screen (its window closed,
// or another tab chosen) waits for the page's next showing, which starts the
// page afresh and then opens it.
TEST(AccountSettingsPage, ASetupAskedForWhileThePageIsAwayOpensAtItsNextShowing) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    windows::AccountSettingsPage page(model);
    page.appeared();
    page.disappeared();
    listState(model).setPendingSetup(SetupSheet::slack);
    EXPECT_EQ(page.setup(), std::nullopt);
    EXPECT_EQ(listState(model).pendingSetup(), SetupSheet::slack);
    page.appeared();
    EXPECT_EQ(page.setup(), SetupSheet::slack);
    EXPECT_EQ(listState(model).pendingSetup(), std::nullopt);
}

// Each showing of the page runs the whole session check: a session the
// service refuses when the account is read is ended and, with no Google
// account to sign in again with, the user is told.
TEST(AccountSettingsPage, AShowingOfThePageEndsASessionTheServiceRefuses) {
    test::ServedModelWithSecrets w;
    AppModel& model = *w.model;
    const QString me = QStringLiteral("/brenvix/api/me");
    w.server.on("GET", me, test::FakeHttpServer::Reply::json(401, "{}"));
    windows::AccountSettingsPage page(model);
    page.appeared(); // the first showing, made with the page
    test::storeServiceSession(w);
    page.appeared();
    ASSERT_TRUE(test::spinUntil([&] { return currentProblem(model).has_value(); }));
    EXPECT_EQ(w.server.count(me), 1);
    EXPECT_FALSE(hasSecret(model, Keychain::brenvixSession));
    EXPECT_EQ(currentProblem(model), u"You were signed out of Brenvix. Sign in again in Settings → Accounts.");
}

CustomConnector addedApp(const char* id, const char* name) {
    CustomConnector app;
    app.id = QString::fromLatin1(id);
    app.name = QString::fromLatin1(name);
    app.server = Url(QStringLiteral("https://%1.example.com/mcp").arg(app.id));
    return app;
}

void letThePageRefresh() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// One source failing changes its one row; the rows that stay keep their
// places (a view keeps their delegates); two apps of one name are two rows.
TEST(AccountSettingsPage, RowsFollowTheModelRowByRow) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    coreState(model).mutatePrefs([](Preferences& p) {
        p.demoMode = false;
        p.customConnectors = {addedApp("a", "Wiki"), addedApp("b", "Wiki"), addedApp("c", "Tracker")};
    });
    sourcesState(model).setGoogleAccounts(
        {test::googleAccount(QStringLiteral("ann@x.com")), test::googleAccount(QStringLiteral("bob@x.com"))});
    windows::AccountSettingsPage page(model);
    windows::AccountRowList& apps = *page.otherAppList();
    windows::AccountRowList& google = *page.googleList();
    const auto titles = [](const windows::AccountRowList& rows) {
        QStringList out;
        for (const windows::AccountRowItem& row : rows.rows())
            out << row.title;
        return out;
    };
    ASSERT_EQ(titles(apps).count(QStringLiteral("Wiki")), 2);
    const int before = apps.count();
    const std::vector<windows::AccountRowItem> was = apps.rows();

    QSignalSpy changed(&apps, &QAbstractItemModel::dataChanged);
    QSignalSpy inserted(&apps, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&apps, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&apps, &QAbstractItemModel::modelReset);
    QSignalSpy googleChanged(&google, &QAbstractItemModel::dataChanged);
    recordFailure(model, ErrorSource::connector(QStringLiteral("b")),
                  QStringLiteral("The server answered 500."));
    letThePageRefresh();
    ASSERT_EQ(changed.size(), 1);
    const int row = changed[0][0].value<QModelIndex>().row();
    ASSERT_GE(row, 1);
    EXPECT_EQ(apps.rows()[std::size_t(row)].title, QStringLiteral("Wiki"));
    EXPECT_EQ(apps.rows()[std::size_t(row)].kind, int(windows::ConnectionState::Kind::problem));
    EXPECT_EQ(apps.rows()[std::size_t(row - 1)], was[std::size_t(row - 1)]) << "the first Wiki is as it was";
    EXPECT_EQ(inserted.size() + removed.size() + reset.size(), 0);
    EXPECT_EQ(googleChanged.size(), 0);

    // An account going removes its row alone.
    QSignalSpy googleRemoved(&google, &QAbstractItemModel::rowsRemoved);
    sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("bob@x.com"))});
    letThePageRefresh();
    EXPECT_EQ(googleRemoved.size(), 1);
    EXPECT_FALSE(titles(google).contains(QStringLiteral("ann@x.com")));
    EXPECT_EQ(apps.count(), before);
}

} // namespace
} // namespace brx::account_settings_page_test
