// The service account row: its state and its controls in each situation.

#include "windows/ServiceAccountRow.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Url.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/SourcesTypes.h"
#include "model/records/BrenvixAccount.h"
#include "model/records/PeopleBook.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace brx::service_account_row_test {
namespace {

using Kind = windows::ConnectionState::Kind;
using Controls = windows::ServiceAccountControls::Kind;

// The numbers pair up by position: usage {12, 3} against limits {200, 50} reads as "12 of 200
// sorts · 3 of 50 drafts today" in the row's detail.
BrenvixAccount account() {
    BrenvixAccount a;
    a.email = QStringLiteral("dana@firm.example");
    a.usage = {12, 3};
    a.limits = {200, 50};
    return a;
}

// One situation: `setUp` changes a fresh model, and the other fields are what the row must then
// show.
struct Row {
    const char* name;
    std::function<void(AppModel&)> setUp;
    Kind kind;
    QString detail;
    Controls controls;
};

// Adds a second, default-made account without an address. The menu test expects a single entry, so
// such an account must not be listed.
void withGoogle(AppModel& m) {
    sourcesState(m).setGoogleAccounts(
        {test::googleAccount(QStringLiteral("Dana@Firm.example")), GoogleAccount()});
}
// Replaces the lookup of managed settings. Only the HostedAI key gets `on`; other keys come back
// unset. Passing nullopt makes HostedAI unset too, which is different from false.
void hostedAI(AppModel& m, std::optional<bool> on) {
    listState(m).managed = [on](const QString& key) { return key == u"HostedAI" ? on : std::nullopt; };
}

const Row kRows[] = {
    {"NothingConnected", [](AppModel&) {}, Kind::off,
     QStringLiteral("Your list on every computer, once Google is connected"), Controls::signInWithGoogle},
    {"GoogleButSignedOut", withGoogle, Kind::off,
     QStringLiteral("Signed out · sign in to keep your list on every computer"), Controls::signInMenu},
    {"SessionWithoutAccount",
     [](AppModel& m) {
         // A session secret without an account record: signed in, but nothing known about whom.
         // The host in the expected text comes from the base address set in the test body.
         sourcesState(m).setSecrets({{QString(Keychain::brenvixSession), QStringLiteral("s")}});
     },
     Kind::waiting, QStringLiteral("Signed in · can't reach service.example"), Controls::none},
    {"OrganisationTurnedTheAIOff",
     [](AppModel& m) {
         sourcesState(m).setBrenvixAccount(account());
         sourcesState(m).setSecrets({{QString(Keychain::brenvixSession), QStringLiteral("s")}});
         hostedAI(m, false);
     },
     Kind::working, QStringLiteral("dana@firm.example · Brenvix's AI is off here, set by your organization"),
     Controls::signOut},
    {"OwnKeyWinsOverTheOrganisation",
     [](AppModel& m) {
         sourcesState(m).setBrenvixAccount(account());
         // The organisation's setting is still off here, as in the row before. The added key alone
         // changes the detail, so the own key has to be considered first.
         sourcesState(m).setSecrets({{QString(Keychain::brenvixSession), QStringLiteral("s")},
                                     {QString(Keychain::openaiApiKey), QStringLiteral("sk")}});
         hostedAI(m, false);
     },
     Kind::working, QStringLiteral("dana@firm.example · using your own AI key instead"), Controls::signOut},
    {"HostedAIUnsetCountsAsOn",
     [](AppModel& m) {
         sourcesState(m).setBrenvixAccount(account());
         sourcesState(m).setSecrets({{QString(Keychain::brenvixSession), QStringLiteral("s")}});
         // With no setting from the organisation the usage line appears, so only an explicit false
         // may turn the hosted AI off.
         hostedAI(m, std::nullopt);
     },
     Kind::working, QStringLiteral("dana@firm.example · 12 of 200 sorts · 3 of 50 drafts today"),
     Controls::signOut},
};

class ServiceAccountRow : public ::testing::TestWithParam<Row> {};

TEST_P(ServiceAccountRow, StateAndControls) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    sourcesState(model).brenvixServer.base = Url(QStringLiteral("https://service.example/api"));
    // A client has to be present for every row; without one the controls report
    // missingConfiguration and the situations couldn't be told apart.
    sourcesState(model).brenvixClient = GoogleOAuthClient{QStringLiteral("id"), QStringLiteral("secret")};
    // Runs after the shared values are set, so a row builds on them, and before either function
    // reads the model.
    GetParam().setUp(model);
    const windows::ConnectionState state = windows::serviceAccountState(model);
    EXPECT_EQ(state.kind, GetParam().kind);
    EXPECT_EQ(state.detail, GetParam().detail);
    EXPECT_EQ(windows::serviceAccountControls(model).kind, GetParam().controls);
}

// The row's name becomes part of the test's name, where GoogleTest accepts only letters, digits
// and underscores, so names in the table can't contain spaces.
INSTANTIATE_TEST_SUITE_P(Table, ServiceAccountRow, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ServiceAccountRowControls, TheMenuListsAddressesAsStoredAndTheBuildWithoutAClientSaysSo) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    sourcesState(model).brenvixClient = GoogleOAuthClient{QStringLiteral("id"), QStringLiteral("secret")};
    withGoogle(model);
    const windows::ServiceAccountControls menu = windows::serviceAccountControls(model);
    // The capitals stay as they were stored: the address is shown as written, not lowered for
    // comparison.
    EXPECT_EQ(menu.addresses, TextList{QStringLiteral("Dana@Firm.example")});
    EXPECT_EQ(menu.anotherAccount, u"Another Google Account…");

    // The Google accounts are left in place, so removing the client is the only change and must
    // outweigh them.
    sourcesState(model).brenvixClient = std::nullopt;
    EXPECT_EQ(windows::serviceAccountControls(model).kind, Controls::missingConfiguration);
}

} // namespace
} // namespace brx::service_account_row_test
