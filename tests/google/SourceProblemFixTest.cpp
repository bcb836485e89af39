/*
 * Checks what fixing a source's problem leads to: a restarted cloud sync, a new Google sign-in in
 * the browser, or the settings opened on a tab and perhaps a setup sheet. Each test builds a
 * FixWorld, records a health entry for a source unless the missing entry is the point, calls fix,
 * and then reads the model's state and the world's counters. The reason text matters as much as
 * the source, since its words can choose the tab. The sign-in is a coroutine, so fix runs the
 * event loop before anything is checked.
 */
#include "google/SourceProblemFix.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/Problems.h"
#include "model/SourcesTypes.h"

#include "service/GoogleAuth.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "tests/support/ServedModel.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {
namespace {

const QString kAnnsAddress = QStringLiteral("ann@x.com");
const QString kRenew = QStringLiteral("Google sign-in needs renewing for ann@x.com.");

// A model whose browser sign-in only counts itself, with a Google OAuth client
// and (unless told otherwise) the user's agreement to share data.
struct FixWorld : test::ServedModelWithSecrets {
    int signIns = 0;
    std::optional<QString> hint;
    int opened = 0;

    FixWorld() {
        coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        sourcesState(*model).brenvixClient =
            GoogleOAuthClient{QStringLiteral("service.apps"), QStringLiteral("s")};
        agree(true);
        googleBrowserSignInForTesting(*model) =
            [this](GoogleAuth&, std::optional<QString> h) -> QCoro::Task<GoogleAuth::SignInResult> {
            ++signIns;
            hint = h;
            // Ending as declined lets the coroutine finish without an account or a browser, which
            // is enough for tests that look at the count and the hint.
            co_return GoogleAuth::SignInResult(
                std::unexpected(APIError::of(APIError::Kind::signInDeclined, QStringLiteral("Google"))));
        };
    }
    // A reason of nullopt still leaves an entry for the source, which is a different case from a
    // source with no entry.
    void failing(const ErrorSource& source, std::optional<QString> reason) {
        listState(*model).mutateHealth([&](std::map<ErrorSource, SourceHealth>& h) {
            h[source] = SourceHealth{Timestamp{1}, Timestamp{2}, std::move(reason), Timestamp{2}};
        });
    }
    void fix(const ErrorSource& source) {
        ui::fixSourceProblem(source, *model, [this] { ++opened; });
        // A few rounds of events let work queued by the fix run before the caller reads the
        // counters.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

TEST(SourceProblemFix, CloudSyncRestartsTheSyncAndNeverOpensTheSettings) {
    FixWorld w;
    const ErrorSource cloud{ErrorSource::Kind::cloudSync};
    // The text names Advanced on purpose: from the app source such words open that tab, but for
    // cloud sync they must not.
    w.failing(cloud, QStringLiteral("Lost connection to Slack. See Settings \u2192 Advanced."));
    // All three marks start out set, so finding them empty afterwards shows that the fix cleared
    // them.
    syncState(*w.model).graphOffUntil = Timestamp{500};
    syncState(*w.model).graphSyncedAt = Timestamp{400};
    syncState(*w.model).graphPulledAt = Timestamp{450};
    w.fix(cloud);
    EXPECT_EQ(w.opened, 0);
    EXPECT_EQ(listState(*w.model).settingsTab(), QStringLiteral("general"));
    EXPECT_FALSE(listState(*w.model).pendingSetup());
    EXPECT_FALSE(syncState(*w.model).graphOffUntil);
    EXPECT_FALSE(syncState(*w.model).graphSyncedAt);
    EXPECT_FALSE(syncState(*w.model).graphPulledAt);
}

TEST(SourceProblemFix, AGoogleRenewalSignsInAgainWithoutOpeningTheSettings) {
    FixWorld w;
    w.failing(ErrorSource::google(kAnnsAddress), kRenew);
    w.fix(ErrorSource::google(kAnnsAddress));
    EXPECT_EQ(w.signIns, 1);
    // The address in the error source is handed on as the hint, so the sign-in is asked for the
    // account that needs renewing.
    EXPECT_EQ(w.hint, kAnnsAddress);
    EXPECT_EQ(w.opened, 0);
}

// Where the settings open, and on which tab and sheet.
TEST(SourceProblemFix, OpensTheSettingsWhereTheTextPoints) {
    struct Case {
        const char* name;
        ErrorSource source;
        std::optional<QString> reason;
        bool agreed;
        QString tab;
        std::optional<SetupSheet> sheet;
    };
    const ErrorSource slack{ErrorSource::Kind::slack};
    // The first four rows each lack something a direct sign-in needs: the agreement, the account's
    // address, or the plain Google source. They fall back to the settings, where the reason may
    // still pick the tab. For Slack, the source's own sheet and the Accounts tab win over a
    // mention of Advanced.
    const Case cases[] = {
        {"renewal without agreement", ErrorSource::google(kAnnsAddress), kRenew, false, "general", std::nullopt},
        {"renewal without agreement naming Accounts", ErrorSource::google(kAnnsAddress),
         QStringLiteral("Google sign-in needs renewing. Reconnect in Settings \u2192 Accounts."), false, "accounts",
         std::nullopt},
        {"renewal with no account's address", ErrorSource{ErrorSource::Kind::google}, kRenew, true, "general",
         std::nullopt},
        {"renewal on another source", ErrorSource{ErrorSource::Kind::googleSignIn}, kRenew, true, "general",
         std::nullopt},
        {"Slack sheet wins over Advanced", slack,
         QStringLiteral("Lost connection to Slack. See Settings \u2192 Advanced."), true, "accounts",
         SetupSheet::slack},
        {"GitHub", ErrorSource{ErrorSource::Kind::github}, QStringLiteral("GitHub didn't accept the token."), true,
         "accounts", SetupSheet::github},
        {"Linear", ErrorSource{ErrorSource::Kind::linear}, QStringLiteral("See Accounts \u2192 Linear."), true,
         "accounts", SetupSheet::linear},
        {"Advanced", ErrorSource{ErrorSource::Kind::app}, QStringLiteral("Turn it on in Settings \u2192 Advanced."),
         true, "advanced", std::nullopt},
        {"Agents", ErrorSource{ErrorSource::Kind::app}, QStringLiteral("Check Settings \u2192 Agents."), true, "agents",
         std::nullopt},
        {"no reason", slack, std::nullopt, true, "general", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row keeps the counters, tab and health entries of one case out of
        // the next.
        FixWorld w;
        w.agree(c.agreed);
        // A sheet left from before is replaced, also by none.
        listState(*w.model).setPendingSetup(SetupSheet::google);
        w.failing(c.source, c.reason);
        w.fix(c.source);
        EXPECT_EQ(w.opened, 1);
        // Opening the settings and signing in exclude each other in these rows, so both counters
        // are checked.
        EXPECT_EQ(w.signIns, 0);
        EXPECT_EQ(listState(*w.model).settingsTab(), c.tab);
        EXPECT_EQ(listState(*w.model).pendingSetup(), c.sheet);
    }
}

TEST(SourceProblemFix, ASourceWithNoEntryOpensGeneral) {
    FixWorld w;
    // Starting on another tab shows that General is chosen by the fix and is not just the tab that
    // was already there.
    listState(*w.model).setSettingsTab(QStringLiteral("agents"));
    w.fix(ErrorSource{ErrorSource::Kind::github});
    EXPECT_EQ(w.opened, 1);
    EXPECT_EQ(listState(*w.model).settingsTab(), QStringLiteral("general"));
    EXPECT_FALSE(listState(*w.model).pendingSetup());
}

} // namespace
} // namespace brx
