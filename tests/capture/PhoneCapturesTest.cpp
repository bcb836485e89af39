// Phone capture against the fake service: the capture key and its outcomes,
// switching off, and taking lines one run at a time.

#include "capture/PhoneCaptures.h"

#include "foundation/LocalCipher.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/records/Interaction.h"
#include "model/records/PeopleBook.h"
#include "state/JSONFileStore.h"

#include "tests/service/StoredSession.h"
#include "tests/support/Async.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/Files.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::phone_captures_test {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;
using Outcome = capture::CaptureKeyOutcome;

const QString kKey = QStringLiteral("/brenvix/api/capture/key");
const QString kTake = QStringLiteral("/brenvix/api/capture");

// Each Phone has its own model and its own fake server, with demo mode off and capture on, so a
// poll is held back only by what a test takes away. Signing in is a separate step because several
// tests need a model without a session.
struct Phone {
    explicit Phone(QString folder = {}) : w(std::move(folder)) {
        coreState(model).mutatePrefs([](Preferences& p) {
            p.demoMode = false;
            p.phoneCaptureOn = true;
        });
    }
    void signIn() { test::storeServiceSession(w); }
    // Sets what the next poll gets. Tests call it again midway to change the answer between two
    // runs on the same model.
    void taking(const QByteArray& answer) { w.server.on("GET", kTake, Reply::json(200, answer)); }
    // Runs one poll to its end before returning. A test that needs a poll still in flight calls
    // takePhoneCaptures itself and keeps the task.
    void take() { test::finish(capture::takePhoneCaptures(model)); }
    // Titles come in the order the model holds its loops, so comparing the result checks the order
    // of adding as well as the text.
    std::vector<QString> titles() const {
        std::vector<QString> t;
        for (const Loop& loop : coreState(model).loops())
            t.push_back(loop.title);
        return t;
    }
    // Must stay above the reference below: members are initialised in declaration order, and model
    // is bound to an object that w owns.
    test::ServedModelWithSecrets w;
    AppModel& model = *w.model;
};

// Nothing listens on port 1 of this machine.
void refuseConnections(AppModel& model) {
    // Only the model's idea of the server address changes. The fake server keeps running but sees
    // no request, so callers can't look for one there.
    sourcesState(model).brenvixServer =
        BrenvixServiceAddress{Url(QStringLiteral("http://127.0.0.1:1/brenvix"))};
}

TEST(PhoneCaptureKey, TheOutcomeAndTheSwitchFollowTheServicesAnswer) {
    struct Row {
        const char* name;
        int status;
        QByteArray body;
        bool refused;
        // A position in the outcome's variant, compared with value.index(). Reordering the
        // alternatives of the outcome breaks these rows even when the behaviour stays the same.
        int outcome; // index of the outcome's case
        bool on;
    };
    // Only an answer that carries a key may turn the switch on. A 503 has an outcome of its own,
    // while a 401, a 200 without a key and a dead connection all end in the same case, index 3.
    const Row rows[] = {
        {"made", 200, R"({"key":"K-1"})", false, 0, true},
        {"not offered", 503, R"({"error":"off"})", false, 2, false},
        {"signed out at the service", 401, R"({"error":"expired"})", false, 3, false},
        {"no key in the answer", 200, "{}", false, 3, false},
        {"connection refused", 0, {}, true, 3, false},
    };
    for (const Row& row : rows) {
        Phone p;
        // The Phone starts with capture on. Turning it off first means that a switch found on at
        // the end was set by makeCaptureKey itself.
        coreState(p.model).mutatePrefs([](Preferences& prefs) { prefs.phoneCaptureOn = false; });
        p.signIn();
        p.w.server.on("POST", kKey, Reply::json(row.status, row.body));
        // Comes after the fake's answer is set up, which this row never reaches; its status 0 and
        // empty body are placeholders.
        if (row.refused)
            refuseConnections(p.model);
        const Outcome got = test::finish(capture::makeCaptureKey(p.model));
        // Checked first because the two get_if blocks below are skipped silently for any other
        // case. This line is the one that catches a wrong kind of outcome.
        EXPECT_EQ(int(got.value.index()), row.outcome) << row.name;
        EXPECT_EQ(coreState(p.model).prefs().phoneCaptureOn, row.on) << row.name;
        if (const auto* made = std::get_if<Outcome::Made>(&got.value)) {
            EXPECT_EQ(made->key, QStringLiteral("K-1"));
        }
        if (const auto* failed = std::get_if<Outcome::Failed>(&got.value)) {
            EXPECT_FALSE(failed->description.isEmpty()) << row.name;
        }
        // With the connection refused there is no first request whose header could be read.
        if (!row.refused) {
            EXPECT_EQ(p.w.server.requests().at(0).header("Authorization"), "Bearer ACCESS") << row.name;
        }
    }

    // No session was stored, so the result must be told from the model alone: SignedOut, with
    // nothing sent to the server.
    Phone signedOut;
    EXPECT_EQ(test::finish(capture::makeCaptureKey(signedOut.model)), Outcome{Outcome::SignedOut{}});
    EXPECT_TRUE(signedOut.w.server.requests().empty());
}

TEST(PhoneCaptureKey, SwitchingOffDeletesTheKeyOnlyWithASession) {
    // Capture is on from the constructor, so finding it off below is the work of stopPhoneCapture.
    // Without a session it can't ask the service, and still has to switch off.
    Phone out;
    test::finish(capture::stopPhoneCapture(out.model));
    EXPECT_FALSE(coreState(out.model).prefs().phoneCaptureOn);
    EXPECT_TRUE(out.w.server.requests().empty());

    // A refusal of the delete still leaves the feature off.
    Phone in;
    in.signIn();
    in.w.server.on("DELETE", kKey, Reply::json(500, "{}"));
    test::finish(capture::stopPhoneCapture(in.model));
    EXPECT_FALSE(coreState(in.model).prefs().phoneCaptureOn);
    // One attempt only: the refused delete isn't repeated inside the same call.
    EXPECT_EQ(in.w.server.count(kKey), 1);
}

TEST(PhoneCaptureTaking, LinesAreAddedInOrderAndBadAnswersAddNothing) {
    Phone p;
    p.signIn();
    p.taking(R"({"captures":[{"text":"Book the dentist"},{"text":"Renew the passport"}]})");
    p.take();
    EXPECT_EQ(p.titles(), (std::vector<QString>{"Book the dentist", "Renew the passport"}));
    // The lines pass through this queue on their way to becoming loops. One left here after the
    // run would still be waiting to be added, although its loop already exists.
    EXPECT_TRUE(dayState(p.model).capturesToAdd->empty());

    // An empty list, no list at all, and an entry without a text field. Each gets a fresh Phone so
    // that nothing carries over from the answer before.
    for (const QByteArray& answer : {QByteArray(R"({"captures":[]})"), QByteArray("{}"),
                                    QByteArray(R"({"captures":[{"line":"x"}]})")}) {
        Phone q;
        q.signIn();
        q.taking(answer);
        q.take();
        // Shows that the poll really went out. Without this check the empty list of loops could
        // just as well come from a call that was never made.
        EXPECT_EQ(q.w.server.count(kTake), 1) << answer.constData();
        EXPECT_TRUE(coreState(q.model).loops().empty()) << answer.constData();
    }
}

TEST(PhoneCaptureTaking, DemoModeOffOrNoSessionAsksNothing) {
    // Each setup takes away one condition for polling and leaves the others in place, so each is
    // shown to be enough on its own to stop the call.
    const std::function<void(Phone&)> setups[] = {
        [](Phone& p) { coreState(p.model).mutatePrefs([](Preferences& prefs) { prefs.demoMode = true; }); },
        [](Phone& p) {
            coreState(p.model).mutatePrefs([](Preferences& prefs) { prefs.phoneCaptureOn = false; });
        },
        [](Phone& p) { saveSecret(p.model, QString(), Keychain::brenvixSession); },
    };
    for (const auto& setup : setups) {
        Phone p;
        p.signIn();
        p.taking(R"({"captures":[{"text":"Book the dentist"}]})");
        // Runs after the sign-in and the answer, since it has to undo what they or the constructor
        // set up. Run earlier, the stored session would replace the third setup's change.
        setup(p);
        p.take();
        // Looks at every request and not just the capture path, so a call to any other address
        // would fail the test too.
        EXPECT_TRUE(p.w.server.requests().empty());
    }
}

TEST(PhoneCaptureTaking, AnAnswerHeldPastTheNextPollGivesNoSecondCall) {
    Phone p;
    p.signIn();
    p.w.server.on("GET", kTake, Reply::hang());
    // A QCoro task starts running when it is called, so the poll is under way from here. The task
    // is kept so that it can be finished later.
    QCoro::Task<> first = capture::takePhoneCaptures(p.model);
    // The second poll must overlap the first. Waiting until the server has counted the request
    // makes sure of that before take() is called.
    ASSERT_TRUE(test::spinUntil([&] { return p.w.server.count(kTake) == 1; }));
    // Has to return by itself while the first call still hangs; waiting for that call here would
    // block the test.
    p.take();
    EXPECT_EQ(p.w.server.count(kTake), 1);
    // Once the first has given up, the next run asks again.
    p.w.world.clock.advance(30);
    // The clock has been moved, so the hung call can end without a real wait. It must be finished
    // before the next take(), which would otherwise still meet a poll in flight.
    test::finish(std::move(first));
    p.taking(R"({"captures":[]})");
    p.take();
    // The hung call and this last one. The poll made in between adds nothing to the count.
    EXPECT_EQ(p.w.server.count(kTake), 2);
}

TEST(PhoneCaptureTaking, LinesLeftByAnEarlierRunAreAddedBeforeTheNextCall) {
    // The sealed file's key, for both runs.
    test::FakeSecretStore keys;
    // The store goes in before the cached key is forgotten, so the next use of the cipher looks
    // the key up here and not in whatever an earlier test left behind.
    keys.install();
    LocalCipher::resetKeyCacheForTesting();
    // The key cache outlives a single test. Declared after the store and before both Phones, the
    // guard runs once the Phones are gone and while the store still exists.
    const auto forget = qScopeGuard([] { LocalCipher::resetKeyCacheForTesting(); });
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/phone-captures.json");
    // Written before the Phone is built, as if an earlier run had taken this line from the service
    // and ended before adding it.
    ASSERT_TRUE(JSONFileStore::write(R"({"lines":["Call the plumber"]})", file, QStringLiteral("test")));
    Phone p(dir.path());
    p.signIn();
    p.taking(R"({"captures":[{"text":"Book the dentist"}]})");
    p.take();
    // The line from the file comes first, although both are added during the same take().
    EXPECT_EQ(p.titles(), (std::vector<QString>{"Call the plumber", "Book the dentist"}));

    // Everything was added: a new run starts with nothing left over.
    Phone again(dir.path());
    again.signIn();
    again.taking(R"({"captures":[]})");
    again.take();
    // A fresh model on the same folder, with nothing offered by the service: a loop here could
    // only come from a line still left in the file.
    EXPECT_TRUE(coreState(again.model).loops().empty());
}

// A start whose key comes late: the captures' file waits for it, what is
// taken meanwhile is added and not written over the file, and once the
// keyring answers the file's lines are added too and its pending drop of
// the old key is known again, unless a key made meanwhile ended it.
TEST(PhoneCaptureTaking, AFileThatWaitsForTheKeyIsJoinedWithWhatWasTakenMeanwhile) {
    // The file says keyToDrop in both rows. Only a key made during the wait cancels it, so
    // dropAfter is the opposite of newKeyMeanwhile.
    const struct {
        const char* name;
        bool newKeyMeanwhile;
        bool dropAfter;
    } rows[] = {{"taken meanwhile", false, true}, {"a new key made meanwhile", true, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/phone-captures.json");
        // No separate secret store is used here: the one inside the Phone is locked and unlocked
        // below. It therefore has to exist before the file is sealed.
        Phone p(dir.path());
        LocalCipher::resetKeyCacheForTesting();
        const auto forget = qScopeGuard([] { LocalCipher::resetKeyCacheForTesting(); });
        p.signIn();
        ASSERT_TRUE(
            JSONFileStore::write(R"({"lines":["Call the plumber"],"keyToDrop":true})", file, QStringLiteral("test")));
        // Kept as raw bytes because the contents can't be read while the store is locked;
        // comparing bytes is enough to show that nobody wrote to the file.
        const QByteArray sealed = test::contents(file);
        LocalCipher::resetKeyCacheForTesting(); // as at a start, with the keyring locked
        // Comes after the write, which needs the key to seal the file.
        p.w.store.setUnavailable(true);

        capture::PhoneKeyState& state = capture::PhoneKeyState::of(p.model);
        // The file holds a pending drop, but it can't be opened yet, so none is known at this
        // point.
        EXPECT_FALSE(state.dropPending());
        if (row.newKeyMeanwhile) {
            p.w.server.on("POST", kKey, Reply::json(200, R"({"key":"K-2"})"));
            test::finish(capture::makeCaptureKey(p.model));
        }
        p.taking(R"({"captures":[{"text":"Book the dentist"}]})");
        p.take();
        EXPECT_EQ(p.titles(), std::vector<QString>{"Book the dentist"});
        // The line taken meanwhile is already a loop, yet the file is untouched. Writing the new
        // state now would lose the plumber's line and the pending drop.
        EXPECT_EQ(test::contents(file), sealed);

        p.w.store.setUnavailable(false);
        LocalCipher::askAgain();
        // One turn of the event loop lets the keyring's answer reach the waiting state before it
        // is read on the next line.
        QCoreApplication::processEvents();
        EXPECT_EQ(state.dropPending(), row.dropAfter);
        // The service offers nothing this time, so the second title can come only from the file.
        p.taking(R"({"captures":[]})");
        p.take();
        // The other way round from a file that is readable at the start: here the service's line
        // was added while the file was still waiting.
        EXPECT_EQ(p.titles(), (std::vector<QString>{"Book the dentist", "Call the plumber"}));
        // The disk must agree with memory: the joined lines are gone from the file, and keyToDrop
        // matches what dropPending() said above.
        const QJsonObject onDisk =
            QJsonDocument::fromJson(JSONFileStore::read(file, QStringLiteral("test"), true).value_or("{}")).object();
        EXPECT_TRUE(onDisk.value(QStringLiteral("lines")).toArray().isEmpty());
        EXPECT_EQ(onDisk.value(QStringLiteral("keyToDrop")).toBool(), row.dropAfter);
    }
}

} // namespace brx::phone_captures_test
