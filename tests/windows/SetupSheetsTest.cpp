// The setup sheets against fake Slack, GitHub and Linear servers: the lines
// under a wrongly pasted secret as the user types (built from the prefix
// table), a refused secret that stores nothing and shows the service's own
// words, a good one stored with demo mode switched off, and a save
// cancelled while the service answers.

#include "windows/SetupSheets.h"
#include "foundation/Keychain.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"

#include "tests/support/Async.h"
#include "tests/support/ServedModel.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::setup_sheets_test {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;
using windows::PastedKind;
using windows::pastedMark;
using windows::SetupGuideModel;

// The expected lines use the same shortening as the guides, so these cases check the wording
// around it. The shortening itself has its own test, and two lines below spell their start out.
QString startOf(const QString& v) { return SetupGuideModel::pastedStart(v); }

TEST(SetupSheets, AWrongPasteShowsItsLineAsTheUserTypes) {
    test::ServedModelWithSecrets w;
    const QString gitHub = pastedMark(PastedKind::gitHubFineGrained) + QStringLiteral("11ABCDEF0123456789");
    const QString classic = pastedMark(PastedKind::gitHubClassic) + QStringLiteral("abcdefghijklmnop");
    const QString linear = pastedMark(PastedKind::linearKey) + QStringLiteral("0123456789abcdef");
    const QString user = pastedMark(PastedKind::slackUser) + QStringLiteral("1-2-3-abc");
    const QString bot = pastedMark(PastedKind::slackBot) + QStringLiteral("1-2-abc");
    const QString app = pastedMark(PastedKind::slackApp) + QStringLiteral("1-A0-123-abc");
    const QString suffix = pastedMark(PastedKind::googleClientSuffix);
    const QString plain = QStringLiteral("A1b2C3d4E5f6G7h8I9j0");
    struct Case {
        SetupSheet sheet;
        int field;
        QString typed;
        QString line;
    };
    // An empty line means that the value is accepted. For Slack, field 0 takes the user token and
    // field 1 the app-level token, so a user token is right in one and wrong in the other. A bot
    // token is named as such; other wrong values are described by their start, which for the
    // unmarked "A1b2C3d4…" is its first four characters. The two accepted values carry spaces and
    // a line break to show that the check sees them trimmed.
    const Case cases[] = {
        {SetupSheet::linear, 0, gitHub,
         QStringLiteral("This one starts with ") + startOf(gitHub) +
             QStringLiteral(". Use the personal API key that starts with ") + pastedMark(PastedKind::linearKey) +
             QStringLiteral(".")},
        {SetupSheet::linear, 0, QStringLiteral("  ") + linear + QStringLiteral("\n"), QString()},
        {SetupSheet::slack, 0, bot,
         QStringLiteral("That's the bot token. Use the User OAuth Token, which starts with ") +
             pastedMark(PastedKind::slackUser) + QStringLiteral(".")},
        {SetupSheet::slack, 0, app,
         QStringLiteral("This one starts with ") + pastedMark(PastedKind::slackApp) +
             QStringLiteral(". User tokens start with ") + pastedMark(PastedKind::slackUser) + QStringLiteral(".")},
        {SetupSheet::slack, 1, user,
         QStringLiteral("This one starts with ") + pastedMark(PastedKind::slackUser) +
             QStringLiteral(". App-level tokens start with ") + pastedMark(PastedKind::slackApp) + QStringLiteral(".")},
        {SetupSheet::slack, 1, plain,
         QStringLiteral("This one starts with A1b2…. App-level tokens start with ") +
             pastedMark(PastedKind::slackApp) + QStringLiteral(".")},
        {SetupSheet::google, 0, QStringLiteral("GOCSPX-secret"),
         QStringLiteral("That doesn't look like a client ID. It ends in ") + suffix + QStringLiteral(".")},
        {SetupSheet::google, 0, QStringLiteral(" 1234-abc") + suffix + QStringLiteral("\n"), QString()},
    };
    for (const Case& c : cases) {
        // Each case gets a new guide, so no text or problem is left over from the case before. The
        // model can be shared because nothing is saved.
        const std::unique_ptr<SetupGuideModel> guide = windows::makeSetupGuide(*w.model, c.sheet);
        ASSERT_TRUE(guide);
        // The problem is there as soon as edit() returns, with no save and no turn of the event
        // loop, which is what lets the line follow the typing.
        guide->edit(c.field, c.typed);
        EXPECT_EQ(guide->problems().value(c.field), c.line) << c.typed.toStdString();
    }
    // The GitHub token guide takes classic tokens too and always advises the
    // fine-grained prefix.
    EXPECT_EQ(windows::gitHubTokenProblem(classic), std::nullopt);
    EXPECT_EQ(windows::gitHubTokenProblem(gitHub), std::nullopt);
    // The start shown ends at the first "_", so it reads "lin_" however the rest of the key goes
    // on.
    EXPECT_EQ(windows::gitHubTokenProblem(linear),
              QStringLiteral("This one starts with lin_. Use the token that starts with ") +
                  pastedMark(PastedKind::gitHubFineGrained) + QStringLiteral("."));
}

TEST(SetupSheets, TheTokenPageCarriesTheUtcDate) {
    const QUrl web(QStringLiteral("https://github.com"));
    // Just after midnight UTC, while it is still the day before in New York.
    const QDateTime at(QDate(2026, 3, 1), QTime(0, 5), QTimeZone("America/New_York"));
    // 00:05 UTC is 19:05 on February 28 in New York, so a date taken in that local time would be a
    // day early.
    const QDateTime utc = QDateTime(QDate(2026, 3, 1), QTime(0, 5), QTimeZone::utc());
    // Compared in fully encoded form, character by character, so the order of the query items and
    // "+" for a space are part of what is checked.
    EXPECT_EQ(windows::gitHubTokenPage(web, utc).toString(QUrl::FullyEncoded),
              QStringLiteral("https://github.com/settings/personal-access-tokens/new?name=Brenvix+2026-03-01&"
                             "description=Shows+pull+requests+waiting+for+your+review&expires_in=366&pull_requests=read"));
    EXPECT_TRUE(windows::gitHubTokenPage(web, at).toString().contains(QStringLiteral("name=Brenvix+2026-03-01")));
}

struct SheetWorld : test::ServedModelWithSecrets {
    SheetWorld() {
        // Demo mode is on from the start, so a test can tell a save that ends it from one that
        // leaves it alone.
        coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    }
    // Calls the guide's save function directly, without a SetupGuideModel. Nothing trims or checks
    // the values on the way, so they must be given clean and in the order of the guide's fields.
    // Any sheet other than GitHub and Slack takes Linear's guide here, so a case for a further
    // sheet needs its own branch.
    std::optional<QString> save(SetupSheet sheet, QStringList values, bool cancelled = false) {
        windows::SetupGuideContent c = sheet == SetupSheet::github ? windows::gitHubTokenGuide(*model)
                                       : sheet == SetupSheet::slack ? windows::slackSetupGuide(*model)
                                                                    : windows::linearSetupGuide(*model);
        // finish() hands back the answer itself, not a task, so the local content that owns the
        // save function lives until the save is done.
        return test::finish(c.save(std::move(values), [cancelled] { return cancelled; }));
    }
    // Gives an empty string for a missing secret, so comparing with QString() asks whether nothing
    // was stored.
    QString stored(QLatin1StringView name) { return secret(*model, QString(name)).value_or(QString()); }
};

TEST(SetupSheets, ARefusedSecretStoresNothingAndShowsWhy) {
    struct Case {
        SetupSheet sheet;
        QString path;
        Reply reply;
        QLatin1StringView item;
        QString shown; // empty: the refusal's own description, not a fixed line
        QStringList values;
    };
    const QString token = pastedMark(PastedKind::gitHubFineGrained) + QStringLiteral("x");
    const QString key = pastedMark(PastedKind::linearKey) + QStringLiteral("x");
    const QString user = pastedMark(PastedKind::slackUser) + QStringLiteral("x");
    const QString app = pastedMark(PastedKind::slackApp) + QStringLiteral("x");
    // GitHub appears twice because the two statuses mean different things to the user: 401 gets
    // the fixed line about copying the whole token, while 403 must not get it. Slack refuses with
    // status 200 and "ok":false, so the body has to be read and not just the status.
    const Case cases[] = {
        {SetupSheet::github, QStringLiteral("/github/search/issues"), Reply::json(401, R"({"message":"Bad credentials"})"),
         Keychain::githubToken, QStringLiteral("GitHub didn't accept that token. Check that you copied all of it."),
         {token}},
        {SetupSheet::github, QStringLiteral("/github/search/issues"), Reply::json(403, R"({"message":"Forbidden"})"),
         Keychain::githubToken, QString(), {token}},
        {SetupSheet::linear, QStringLiteral("/linear/graphql"),
         Reply::json(401, R"({"errors":[{"message":"Authentication required, not authenticated"}]})"),
         Keychain::linearApiKey, QString(), {key}},
        {SetupSheet::slack, QStringLiteral("/slack/api/auth.test"), Reply::json(200, R"({"ok":false,"error":"invalid_auth"})"),
         Keychain::slackUserToken,
         QStringLiteral("Slack didn't accept that user token. Copy the User OAuth Token from OAuth & Permissions and try "
                        "again."),
         {user, app}},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps the request count, the stored secrets and demo mode
        // apart from the other cases.
        SheetWorld w;
        w.server.on(c.sheet == SetupSheet::linear ? "POST" : "GET", c.path, c.reply);
        const std::optional<QString> shown = w.save(c.sheet, c.values);
        // The refusal must have a text to show. This has to stop the test, since the checks below
        // read the value.
        ASSERT_TRUE(shown) << c.path.toStdString();
        // Exactly one request: the secret was put to the service, and a refusal is not tried
        // again.
        EXPECT_EQ(w.server.count(c.path), 1);
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(*shown, c.shown);
        } else {
            EXPECT_NE(*shown, QStringLiteral("GitHub didn't accept that token. Check that you copied all of it."));
        }
        if (c.sheet == SetupSheet::linear) {
            EXPECT_TRUE(shown->startsWith(QStringLiteral("Linear didn't accept"))) << shown->toStdString();
        }
        // A secret is kept only after the service has accepted it, so a refused one leaves the
        // item empty and demo mode on.
        EXPECT_EQ(w.stored(c.item), QString());
        EXPECT_TRUE(coreState(*w.model).prefs().demoMode);
    }
}

TEST(SetupSheets, AnAcceptedSecretIsStoredAndEndsDemoModeUnlessCancelledMeanwhile) {
    struct Case {
        SetupSheet sheet;
        QByteArray method;
        QString path;
        QByteArray answer;
        // Serves two ends: the values, in field order, are what is handed to the save, and each
        // pair is also what must be found stored afterwards. Slack has two, user token first,
        // because its guide has two fields.
        std::vector<std::pair<QLatin1StringView, QString>> items;
    };
    const QString token = pastedMark(PastedKind::gitHubClassic) + QStringLiteral("abc");
    const QString key = pastedMark(PastedKind::linearKey) + QStringLiteral("abc");
    const QString user = pastedMark(PastedKind::slackUser) + QStringLiteral("abc");
    const QString app = pastedMark(PastedKind::slackApp) + QStringLiteral("abc");
    const Case cases[] = {
        {SetupSheet::github, "GET", QStringLiteral("/github/search/issues"),
         R"({"total_count":0,"incomplete_results":false,"items":[]})", {{Keychain::githubToken, token}}},
        {SetupSheet::linear, "POST", QStringLiteral("/linear/graphql"),
         R"({"data":{"viewer":{"name":"Ana","email":"ana@x.com"}}})", {{Keychain::linearApiKey, key}}},
        {SetupSheet::slack, "GET", QStringLiteral("/slack/api/auth.test"),
         R"({"ok":true,"user_id":"U1","team_id":"T1","url":"https://x.slack.com/"})",
         {{Keychain::slackUserToken, user}, {Keychain::slackAppToken, app}}},
    };
    for (const Case& c : cases) {
        // The cancelled save still sends its request and gets a good answer; it must then drop the
        // secret. So the cancel question has to come between the answer and the storing, and both
        // runs count one request.
        for (const bool cancelled : {true, false}) {
            SheetWorld w;
            w.server.on(c.method, c.path, Reply::json(200, c.answer));
            QStringList values;
            for (const auto& [item, value] : c.items)
                values.append(value);
            const std::optional<QString> shown = w.save(c.sheet, values, cancelled);
            // A cancelled save returns nullopt just like an accepted one, as there is no failure
            // to show. The result alone therefore does not tell whether anything was stored.
            EXPECT_EQ(shown, std::nullopt) << shown.value_or(QString()).toStdString();
            EXPECT_EQ(w.server.count(c.path), 1);
            for (const auto& [item, value] : c.items)
                EXPECT_EQ(w.stored(item), cancelled ? QString() : value) << c.path.toStdString();
            // Demo mode is expected to equal the flag: still on (true) after a cancelled save, off
            // (false) after one that stored its secret.
            EXPECT_EQ(coreState(*w.model).prefs().demoMode, cancelled);
        }
    }
}

} // namespace
} // namespace brx::setup_sheets_test
