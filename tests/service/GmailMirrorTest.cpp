// The service's mirror of the list into Gmail: its lenient colours, the
// change bodies, the connect page, and the sign-in sentence.

#include "service/GmailMirror.h"
#include "foundation/Codec.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/records/PeopleBook.h"

#include "foundation/CodecImpl.h"
#include "model/SourcesState.h"
#include "platform/LinkOpener.h"

#include "tests/service/StoredSession.h"
#include "tests/support/Async.h"

#include <QJsonDocument>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

const QString kMirrorSignInFirst = QStringLiteral("Sign in to your Brenvix account first, in Settings \u2192 Accounts.");
// Expected both when a reply can't be decoded and when the connect reply holds no page to open.
const QString kMirrorGeneral = QStringLiteral("Couldn't reach Brenvix. Try again in a moment.");
const QString kMirror = QStringLiteral("/brenvix/api/gmail/mirror");
// A complete reply, served to reads and changes alike. Its label has a background and a text
// colour but no "color", the optional field that the decoding test expects to stay empty.
const QByteArray kState = R"({"connected":[{"address":"ann@x.com","canWrite":true}],"labels":true,"drafts":false,
  "labelColors":{"preset":"vivid","labels":{"1 To respond":{"backgroundColor":"#fb4c2f","textColor":"#ffffff"}}}})";

// Starts without a stored session, so a test can check the signed-out refusal first and store one
// when it needs it.
struct Mirror : ::testing::Test {
    test::ServedModelWithSecrets w;
    AppModel& model = *w.model;
};

TEST(GmailMirrorRecord, ColoursAreLenientTheRestStrict) {
    std::expected<GmailMirror, DecodeError> full = decodeJson<GmailMirror>(kState);
    ASSERT_TRUE(full) << full.error().message().toStdString();
    EXPECT_EQ(full->connected.at(0).address, "ann@x.com");
    EXPECT_EQ(full->labelColors->labels.at("1 To respond").backgroundColor, "#fb4c2f");
    EXPECT_FALSE(full->labelColors->labels.at("1 To respond").color);

    // Three ways for the colours to be unusable: absent, lacking the preset, or null beside an
    // applied entry that holds only an address. Each one decodes to no colours and leaves the rest
    // of the record readable.
    for (const char* body : {R"({"connected":[],"labels":false,"drafts":true})",
                             R"({"connected":[],"labels":false,"drafts":true,"labelColors":{"labels":{}}})",
                             R"({"connected":[],"labels":false,"drafts":true,"labelColors":null,
                                 "labelColorsApplied":[{"address":"a"}]})"}) {
        std::expected<GmailMirror, DecodeError> mirror = decodeJson<GmailMirror>(QByteArray(body));
        ASSERT_TRUE(mirror) << body;
        EXPECT_FALSE(mirror->labelColors) << body;
        EXPECT_FALSE(mirror->labelColorsApplied) << body;
        EXPECT_TRUE(mirror->drafts);
    }
    // Outside the colours a gap fails the whole record: here "drafts" is missing, and in the next
    // body an account lacks canWrite and "drafts" is a number.
    EXPECT_FALSE(decodeJson<GmailMirror>(QByteArray(R"({"connected":[],"labels":false})")));
    EXPECT_FALSE(decodeJson<GmailMirror>(QByteArray(R"({"connected":[{"address":"a"}],"labels":false,"drafts":1})")));
}

TEST(GmailMirrorRecord, AChangeCarriesOnlyWhatItChanges) {
    const auto json = [](const GmailMirrorChange& c) { return c.json().toJson(); };
    EXPECT_EQ(json({true, std::nullopt, std::nullopt}), R"({"labels":true})");
    GmailLabelColorsChange colors;
    colors.preset = QStringLiteral("soft");
    // A label has three states in a change: left out of the map it isn't mentioned, nullopt is
    // sent as an explicit null, and a value is sent as text.
    colors.labels = std::map<QString, std::optional<QString>>{{QStringLiteral("2 Waiting"), std::nullopt},
                                                              {QStringLiteral("1 To respond"), QStringLiteral("red")}};
    const QJsonObject sent = QJsonDocument::fromJson(json({std::nullopt, false, colors})).object();
    // QJsonObject returns its keys sorted. "drafts" is present although it is false, because only
    // nullopt leaves a field out.
    EXPECT_EQ(sent.keys(), (QStringList{"drafts", "labelColors"}));
    const QJsonObject labels = sent["labelColors"]["labels"].toObject();
    EXPECT_TRUE(labels["2 Waiting"].isNull());
    EXPECT_EQ(labels["1 To respond"].toString(), "red");
    EXPECT_EQ(sent["labelColors"]["preset"].toString(), "soft");
}

TEST_F(Mirror, ReadingNeedsARenewalRecordChangingOnlyAToken) {
    // Both routes would answer with success, so the refusals and the empty request list show that
    // the decision is made before anything is sent.
    w.server.on("GET", kMirror, Reply::json(200, kState));
    w.server.on("PUT", kMirror, Reply::json(200, kState));
    EXPECT_EQ(test::finish(service::gmailMirror(model)).error().text, kMirrorSignInFirst);
    EXPECT_EQ(test::finish(service::changeGmailMirror(model, true, {}, {})).error().text, kMirrorSignInFirst);
    EXPECT_TRUE(w.server.requests().empty());

    // An older session: a token without a renewal record.
    test::storeServiceSession(w, QStringLiteral("acc"), false);
    EXPECT_EQ(test::finish(service::gmailMirror(model)).error().text, kMirrorSignInFirst);
    // The same session that was just refused a read may make a change, since the token alone is
    // enough to authorise it.
    service::GmailMirrorResult changed = test::finish(service::changeGmailMirror(model, true, {}, {}));
    ASSERT_TRUE(changed);
    EXPECT_TRUE(changed->labels);
    EXPECT_EQ(w.server.requests().back().body, R"({"labels":true})");
    EXPECT_EQ(w.server.requests().back().header("Authorization"), "Bearer ACCESS");

    // With its default arguments the helper stores the renewal record too, and that is what lets
    // the read through.
    test::storeServiceSession(w);
    service::GmailMirrorResult read = test::finish(service::gmailMirror(model));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->labelColors->preset, "vivid");
}

TEST_F(Mirror, FailuresReadAsTheServiceProblemSentence) {
    test::storeServiceSession(w);
    struct Row {
        Reply reply;
        QString text;
    };
    // One row for each source of the sentence: a 200 that doesn't decode gives the general one,
    // 403 has its own, and the 422 passes on the message in the body.
    const Row rows[] = {
        {Reply::json(200, R"({"connected":[],"labels":true})"), kMirrorGeneral}, // no "drafts"
        {Reply::json(403, "{}"), "Not switched on for this account yet."},
        {Reply::json(422, R"({"message":"Pick a colour Gmail knows."})"), "Pick a colour Gmail knows."},
    };
    for (const Row& row : rows) {
        w.server.on("GET", kMirror, row.reply);
        EXPECT_EQ(test::finish(service::gmailMirror(model)).error().text, row.text);
    }
}

TEST_F(Mirror, TheConnectPageOpensOnlyWhenItIsAPage) {
    std::vector<QUrl> opened;
    // The link handler is shared by the whole process, and the one set here writes to a local
    // vector. The previous one is kept so that the last line can put it back.
    const LinkHandler desktop = linkHandler();
    linkHandler() = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    const QString connect = QStringLiteral("/brenvix/api/google/connect");
    EXPECT_EQ(test::finish(service::connectGmailForMirror(model)), kMirrorSignInFirst);
    test::storeServiceSession(w);
    // An empty address decodes well but is no page, so the caller gets the general sentence and
    // the handler isn't called.
    w.server.on("POST", connect, Reply::json(200, R"({"url":""})"));
    EXPECT_EQ(test::finish(service::connectGmailForMirror(model)), kMirrorGeneral);
    EXPECT_EQ(w.server.requests().back().body, R"({"gmail":true})");
    EXPECT_TRUE(opened.empty());
    // The page address is built from the test server's own, to make it absolute. The handler only
    // records it, so /write needs no reply.
    const QByteArray page = "{\"url\":\"" + w.server.url(QStringLiteral("/write")).toString().toUtf8() + "\"}";
    w.server.on("POST", connect, Reply::json(200, page));
    EXPECT_EQ(test::finish(service::connectGmailForMirror(model)), std::nullopt);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].path(), "/write");
    linkHandler() = desktop;
}

TEST_F(Mirror, ALapsedSessionThatStaysSignedOutAsksNothing) {
    test::storeServiceSession(w);
    // The renewal record is still stored, so the refusal comes from the lapse and the missing
    // token.
    sourcesState(model).brenvixLapsed = true;
    // Signing in again leaves no token here.
    saveSecret(model, QString(), Keychain::brenvixSession);
    // A good reply is ready, so the count of 0 proves that no request was made, not that one
    // failed.
    w.server.on("GET", kMirror, Reply::json(200, kState));
    EXPECT_EQ(test::finish(service::gmailMirror(model)).error().text, kMirrorSignInFirst);
    EXPECT_EQ(w.server.count(kMirror), 0);
}

} // namespace
} // namespace brx
