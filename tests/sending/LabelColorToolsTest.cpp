// The chat agent's label-colour tools against a fake service: one change
// request per call, also when the connection drops after the request was
// read (then the answer says the colours may have changed, read back), none
// with sample data, and the record that the change may have gone saved
// before the request leaves, so that it outlives a restart.
#include "sending/LabelColorTools.h"
#include "model/AppModel.h"
#include "model/OwnedModel.h"

#include "agents/ToolServer.h"
#include "foundation/Codec.h"
#include "foundation/Endpoints.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "foundation/LocalCipher.h"
#include "foundation/Timestamp.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/records/MayHaveGone.h"
#include "model/records/PeopleBook.h"
#include "sending/SendReports.h"
#include "state/Preferences.h"
#include "triage/LabelColors.h"

#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

namespace brx {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// Takes the label-colour tools from the agent's call through the HTTP client to a fake server, and
// checks the reply, the requests and the record that a change may have gone. Setting colours saves
// that record, sends one PUT and, if the connection drops, reads the state back with a GET; the
// record is cleared once the outcome is known. The fixture keeps the folder, the secrets and the
// server outside the model, so that a second model can be made over them, as after a restart.
const QString kMirror = QStringLiteral("/brenvix/api/gmail/mirror");
// Serves both as the server's answer and, decoded, as the source of the expected texts, so the two
// can't drift apart.
const QByteArray kState = R"({"connected":[{"address":"ann@x.com","canWrite":true}],"labels":true,"drafts":false,
  "labelColors":{"preset":"soft","labels":{"1 To respond":{"backgroundColor":"#fb4c2f","textColor":"#ffffff"}}}})";
constexpr double kNow = 800000000;

class LabelColorTools : public test::TempHome {
  protected:
    void SetUp() override {
        TempHome::SetUp();
        // The key cache outlives a single test, so it is emptied before this test's secrets go in
        // and again at the end; a key left from another test wouldn't fit them.
        LocalCipher::resetKeyCacheForTesting();
        secrets.install();
        secrets.put(QString(Keychain::brenvixSession), "ACCESS");
        // The expiry is 86400 above kNow, so the session is still good and no renewal request
        // mixes with the ones the tests count.
        secrets.put(QString(Keychain::brenvixRenewal),
                    R"({"refreshToken":"r","expiresAt":800086400,"accountID":"acct-1","signInEmails":["a@x.com"]})");
        folder = dataHome() + QStringLiteral("/Brenvix");
        QDir().mkpath(folder);
        world = std::make_unique<test::ModelWorld>(folder);
        client = std::make_unique<HttpClient>(world->clock);
        model = makeModel();
    }
    void TearDown() override {
        // The model has to go first: it uses the client and the secrets, and the temporary home is
        // torn down below, before the fixture's members are destroyed.
        model.reset();
        LocalCipher::resetKeyCacheForTesting();
        TempHome::TearDown();
    }

    // Each call makes a new model over the same world, folder, secrets and server. Calling it a
    // second time is how a restart is played.
    ModelHolder makeModel() {
        AppModelEnv env = world->env();
        env.endpoints = Endpoints::under(server.baseUrl());
        env.http = client.get();
        env.secrets = &secrets;
        // The brx:: is needed, because the plain name would find this member function and not the
        // one outside the class.
        auto m = brx::makeModel(env);
        coreState(*m).exactNow = Timestamp{kNow};
        // With sample data on, the tools would refuse before asking the server anything.
        coreState(*m).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        return m;
    }
    MCPToolHandlers tools() {
        MCPToolHandlers h;
        sending::offerLabelColorTools(model.get(), h);
        return h;
    }
    QCoro::Task<ToolReply> setSoft() { return tools().setLabelColors.call(QJsonObject{{"preset", "soft"}}); }
    // Counts the PUTs alone, so reading the colours back with a GET doesn't look like a second
    // change.
    int changes() const {
        int n = 0;
        for (const FakeHttpServer::Request& r : server.requests())
            if (r.method == "PUT" && r.path == kMirror) ++n;
        return n;
    }
    std::optional<MayHaveGone> record() {
        // The record is looked up by its kind and by the exact body of the request. This text and
        // the body compared in the first test therefore have to change together.
        return sending::mayHaveGone(*model, QString::fromLatin1(sending::kLabelColorsRecord),
                                    QStringLiteral(R"({"labelColors":{"preset":"soft"}})"));
    }

    test::FakeSecretStore secrets;
    QString folder;
    FakeHttpServer server;
    std::unique_ptr<test::ModelWorld> world;
    std::unique_ptr<HttpClient> client;
    ModelHolder model;
};

TEST_F(LabelColorTools, OneChangePerCallWhateverTheServiceAnswers) {
    std::expected<GmailMirror, DecodeError> state = decodeJson<GmailMirror>(kState);
    ASSERT_TRUE(state);
    const QString mayHave = sending::labelColorsMayHaveChangedText();
    struct Row {
        const char* what;
        Reply change;
        Reply read;
        QString text;
        bool isError;
        bool recordKept;
    };
    // The record stays in one case only: the change was cut off and the read failed too, so nobody
    // knows the outcome. A 422 is a clear no, so the record goes and the server's own message is
    // passed on as an error.
    const Row rows[] = {
        {"changed", Reply::json(200, kState), Reply::json(200, kState), triage::labelColorsChangedText(*state),
         false, false},
        {"dropped after reading, read back", Reply::close(), Reply::json(200, kState),
         mayHave + QStringLiteral(" What Brenvix's server shows now:\n") + triage::labelColorsText(*state), true,
         false},
        {"dropped after reading, not read back", Reply::close(), Reply::close(),
         mayHave + QStringLiteral(" Check with get_label_colors before changing them again."), true, true},
        {"refused", Reply::json(422, R"({"message":"Pick a colour Gmail knows."})"), Reply::json(200, kState),
         QStringLiteral("Pick a colour Gmail knows."), true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        server.clearRequests();
        // The rows share one model, and the third leaves its record behind; without this the next
        // row would start with a change still in doubt.
        sending::loadedSendReports(*model).mayHaveGone.clear();
        server.on("PUT", kMirror, row.change);
        server.on("GET", kMirror, row.read);
        const ToolReply reply = test::finish(setSoft());
        EXPECT_EQ(reply.text.toStdString(), row.text.toStdString());
        EXPECT_EQ(reply.isError, row.isError);
        // A client that repeated the PUT by itself after the dropped connection would show 2 here.
        EXPECT_EQ(changes(), 1);
        ASSERT_FALSE(server.requests().empty());
        EXPECT_EQ(server.requests().front().body, R"({"labelColors":{"preset":"soft"}})");
        EXPECT_EQ(record().has_value(), row.recordKept);
    }
}

TEST_F(LabelColorTools, SampleDataAndBadArgumentsAskNothing) {
    server.on("PUT", kMirror, Reply::json(200, kState));
    server.on("GET", kMirror, Reply::json(200, kState));
    // Sample data is still off at this point, so the error comes from the unknown preset alone.
    const ToolReply wrong = test::finish(tools().setLabelColors.call(QJsonObject{{"preset", "neon"}}));
    EXPECT_TRUE(wrong.isError);
    coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    for (const ToolReply& reply : {test::finish(setSoft()), test::finish(tools().labelColors.call(QJsonObject{}))}) {
        EXPECT_EQ(reply.text, sending::labelColorsSampleDataText());
        EXPECT_TRUE(reply.isError);
    }
    // Covers all three calls above: the bad preset and the two made with sample data on.
    EXPECT_TRUE(server.requests().empty());

    coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    // The same tool answers once sample data is off, which shows that the setting kept it silent
    // before and not a missing route.
    const ToolReply read = test::finish(tools().labelColors.call(QJsonObject{}));
    EXPECT_FALSE(read.isError);
    EXPECT_TRUE(read.text.startsWith(u"Brenvix's labels in Gmail use the ")) << read.text.toStdString();
}

// The app ends while the change is out: the record was saved before it
// left, the next run finds it, and the next call sends one change and
// clears it.
TEST_F(LabelColorTools, TheRecordOfAChangeOutWhenTheAppEndedOutlivesTheRestart) {
    // The request arrives but gets no answer, which leaves the call waiting at the point where its
    // outcome is unknown.
    server.on("PUT", kMirror, Reply::hang());
    auto cutOff = setSoft();
    // Waits until the server has the PUT. The record must be saved by then, so the restart can't
    // come too early for it.
    ASSERT_TRUE(test::spinUntil([&] { return changes() == 1; }));

    // The new model is built while the old one still exists, so it can know of the record only
    // from what was saved. The old one is kept alive for now because the waiting call began on it.
    ModelHolder ended = std::exchange(model, makeModel());
    EXPECT_TRUE(record());

    // This answers later requests; the first one goes on hanging.
    server.on("PUT", kMirror, Reply::json(200, kState));
    const ToolReply again = test::finish(setSoft());
    EXPECT_FALSE(again.isError);
    // The hung change and the new one, with no further PUT sent at the restart.
    EXPECT_EQ(changes(), 2);
    EXPECT_FALSE(record());

    // The old model goes while its call is still waiting, so the call has to be able to end
    // without it. Moving the clock on lets the hung request run out of time, and finishing the
    // call here keeps it from outliving the client and the server.
    ended.reset();
    world->clock.advance(120);
    (void)test::finish(std::move(cutOff));
}

} // namespace
} // namespace brx
