// A meeting recorded by the app, written up as a new user sees it: the
// reading of the call (a fake drafter) puts its summary on the notes page
// and one recap card on the list with its promise and owed cards under it;
// Send mails the recap and posts it in the channel the meeting's series
// remembers, once each; "Close this loop" on a recap whose promise has a
// plan starts the coding agent on it once. Gmail and Slack are one fake
// server; the model is the app's own composition.

#include "capture/CallCommitments.h"
#include "foundation/APIError.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "foundation/LocalCipher.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "meetings/MeetingFiles.h"
#include "meetings/MeetingStore.h"
#include "meetings/RecapCards.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/records/Moment.h"
#include "sending/RecapClose.h"
#include "sending/SendLoop.h"
#include "shell/TickSteps.h"
#include "slack/SlackClient.h"
#include "tests/sending/SendingWorld.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/Text.h"
#include "windows/pages/MeetingNotesPane.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::recordedMeetingWalk {
namespace {

using test::q;
using Reply = test::FakeHttpServer::Reply;

const QString kID = q("6f1c2f34-1e0b-4d52-9a8e-2b8b1d0f6a11");
// The recap's loop id is fixed text plus the meeting's id, so the tests can look the card up
// directly instead of searching the list for it.
const QString kRecap = q("recap:notes-") + kID;
const QString kPostPath = q("/slack/api/chat.postMessage");
const Timestamp kEnd = Timestamp::fromUnixSeconds(1778614200);

// The drafter's model: the write-up and the commitments of the call.
class CallModel : public TextModel {
  public:
    // Canned replies by feature. In the second, each line is one commitment with its fields
    // between bars: the PROMISE line ends up as the promise "Fix the login bug" under the recap,
    // the OWED line as the follow-up whose counterpart is Ann Lee.
    std::map<AIFeature, QString> answers = {
        {AIFeature::meetingSummary, q("## Decided\n- Ship on Friday")},
        {AIFeature::meetingPromises, q("PROMISE | Ann Lee | fix the login bug | Friday\n"
                                       "OWED | Ann Lee | share the numbers | none")},
    };
    QCoro::Task<std::expected<QString, RequestError>> generate(HttpClient&, QString, QString,
                                                               AIFeature feature) const override {
        // A feature with no canned reply gets NONE; the count check comes first because at()
        // throws on a missing key.
        co_return answers.count(feature) ? answers.at(feature) : q("NONE");
    }
};

// Called twice by Walk, once to save and once to hand to the reading, so it has to give the same
// id and content each time. It sets no summary: the one on the notes page comes from the reading.
MeetingRecord recorded() {
    MeetingRecord r;
    r.id = kID;
    r.title = q("Launch sync");
    r.start = kEnd - 1800.0;
    r.end = kEnd;
    r.attendees = {MeetingPerson{q("Ann Lee"), q("ann@acme.com"), q("accepted"), std::nullopt}};
    r.turns = {MeetingTurn{MeetingSpeaker::you, 0, 2, q("I'll fix the login bug by Friday")},
               MeetingTurn{MeetingSpeaker::them, 2, 4, q("I'll share the numbers")}};
    r.confirmedByMe = true;
    return r;
}

// Everything a test needs, built in the constructor, which also runs the reading to its end. Each
// test thus begins with the recap and its cards already on the list.
struct Walk {
    test::FakeSecretStore secrets;
    QTemporaryDir dir;
    std::shared_ptr<meetings::MeetingFiles> files;
    test::SendingWorld s;
    // Bound to the model inside s, so s has to be declared above it: members are initialised in
    // the order of their declaration.
    AppModel& model = s.model;
    std::vector<Url> started;

    Walk() {
        LocalCipher::resetKeyCacheForTesting();
        secrets.install();
        files = std::make_shared<meetings::MeetingFiles>(dir.filePath(q("meetings")));
        coreState(model).mutatePrefs([&](Preferences& p) {
            p.demoMode = false;
            p.firstName = q("Mo");
            // The series is remembered under "name:" and the meeting's title in lower case, so
            // "Launch sync" is found as "name:launch sync". The id C1 is where the post goes;
            // #launch is the name the resolution shows.
            p.meetingSlackChannels[q("name:launch sync")] = MeetingSlackChannel{q("C1"), q("#launch")};
            p.agentsHeardFrom = {q("claudeCode")};
            p.agentFolders = {dir.path()};
            p.codingAgent = q("claudeCode");
        });
        saveSecret(model, q("xoxp-1"), Keychain::slackUserToken);
        sourcesState(model).slackIdentity = SlackClient::Identity{q("U1"), q("T1"), {}};
        agentsState(model).claudeLinkHandler = true;
        // Stands in for opening the link: it notes the address and reports success, so the size of
        // started is the number of agent starts. It captures this, so a Walk must stay where it
        // was built.
        agentsState(model).openClaudeLink = [this](const Url& u) {
            started.push_back(u);
            return true;
        };
        s.w.server.on("POST", test::kGmailSendPath, Reply::json(200, R"({"id":"g-1","threadId":"t-1"})"));
        s.w.server.on("GET", test::kGmailListPath, Reply::json(200, R"({"resultSizeEstimate":0})"));
        s.w.server.on("POST", kPostPath, Reply::json(200, R"({"ok":true,"ts":"4102444800.000100"})"));
        test::setNow(model, kEnd + 600.0);

        // Saved before the reading, which gets the same files: the notes page test loads the
        // record from them again and expects the summary there.
        EXPECT_TRUE(files->save(recorded()));
        const std::shared_ptr<CallModel> text = std::make_shared<CallModel>();
        // Waits for the reading to finish, since the tests look at its results at once. The lambda
        // holds its own shared pointer to the fake model, which keeps it alive for the Drafter.
        test::finish(capture::readCallPromises(model, recorded(),
                                               capture::CallReading{files, [text]() -> std::optional<Drafter> {
                                                                        Drafter d;
                                                                        d.model = text;
                                                                        return d;
                                                                    }}));
    }
    // Looks the card up afresh at each call, so it gives the current status and not an earlier
    // copy. The card has to exist, as the result is dereferenced directly.
    const Loop& recap() const { return *findLoop(model, kRecap); }
};

TEST(RecordedMeetingWalk, TheWriteUpShowsItsSummaryAndOneRecapCardWithItsPromises) {
    Walk w;
    const std::unique_ptr<meetings::MeetingStore> store = meetings::MeetingStore::overFiles(w.files);
    windows::MeetingNotesPane pane(w.model, *store, kID, [] {});
    pane.take(w.files->load(kID).value_or(MeetingRecord{}));
    ASSERT_EQ(pane.sections().size(), 1);
    const QVariantMap section = pane.sections().front().toMap();
    EXPECT_EQ(section.value(q("heading")).toString(), q("Decided"));
    EXPECT_EQ(section.value(q("points")).toStringList(), QStringList{q("Ship on Friday")});

    int recaps = 0;
    // Counts by kind and not by id, so a second recap under some other id would show up too.
    for (const Loop& l : coreState(w.model).loops())
        recaps += l.kind == Loop::Kind::recap;
    EXPECT_EQ(recaps, 1);
    ASSERT_TRUE(findLoop(w.model, kRecap));
    EXPECT_EQ(w.recap().title, q("Send a recap to Ann"));
    std::vector<QString> shown;
    for (const Loop& l : needsYou(w.model))
        shown.push_back(l.id);
    EXPECT_NE(std::ranges::find(shown, kRecap), shown.end());

    const std::vector<Loop> promises = meetings::recapPromises(w.model, w.recap());
    ASSERT_EQ(promises.size(), 1u);
    EXPECT_EQ(promises[0].title, q("Fix the login bug"));
    EXPECT_EQ(list::recapCard(w.model, promises[0]).value_or(Loop{}).id, kRecap)
        << "the promise goes with its recap card";
    EXPECT_EQ(std::ranges::find(shown, promises[0].id), shown.end()) << "shown under the recap, not beside it";
    const std::vector<Loop> owed = meetings::recapFollowUps(w.model, w.recap());
    ASSERT_EQ(owed.size(), 1u);
    EXPECT_EQ(owed[0].counterpart, q("Ann Lee"));
}

TEST(RecordedMeetingWalk, SendMailsTheRecapAndPostsItInTheRememberedChannelOnce) {
    Walk w;
    ASSERT_TRUE(findLoop(w.model, kRecap));
    // The press leaves the send held. The test moves the clock itself, eight seconds on from this
    // start, and startHeldSends then lets the mail and the post go.
    const Timestamp start = coreState(w.model).exactNow;
    sending::sendLoop(w.model, kRecap);
    coreState(w.model).exactNow = start + 8.0;
    shell::startHeldSends(w.model);
    ASSERT_TRUE(test::spinUntil([&] { return w.recap().status == Loop::Status::done; }));
    // A second press and later ticks send nothing more.
    sending::sendLoop(w.model, kRecap);
    coreState(w.model).exactNow = start + 30.0;
    shell::startHeldSends(w.model);
    // A second send would be on the wire by now.
    test::spinUntil([] { return false; }, 50);

    EXPECT_EQ(w.s.w.server.count(test::kGmailSendPath), 1);
    ASSERT_EQ(w.s.w.server.count(kPostPath), 1);
    EXPECT_EQ(w.s.requestsTo(kPostPath).front().json().value("channel").toString(), q("C1"));
    EXPECT_EQ(w.recap().resolution, q("Sent to Ann, posted in #launch"));
}

TEST(RecordedMeetingWalk, CloseThisLoopStartsTheAgentOnThePlannedPromiseOnce) {
    Walk w;
    const std::vector<Loop> promises = meetings::recapPromises(w.model, w.recap());
    ASSERT_EQ(promises.size(), 1u);
    // Gives the promise its plan by hand; closing the recap needs a planned promise to have
    // something to start.
    changeLoop(w.model, promises[0].id, [&](Loop& l) {
        l.agentPlan = AgentPlan{q("1. Reproduce it\n2. Fix it"), kEnd};
    });
    meetings::closeRecapLoop(w.model, kRecap);
    // Called again with no event loop turn in between, so whatever stops a second start has to be
    // in place when the first call returns.
    meetings::closeRecapLoop(w.model, kRecap);
    EXPECT_EQ(w.started.size(), 1u);
}

} // namespace
} // namespace brx::recordedMeetingWalk
