/*
 * Runs the reading of call commitments against a scripted text model, then checks the cards it
 * raises and the record it leaves on disk. The fixture builds a meeting store, user defaults, an
 * app model and the scripted model in a temp home. Most tests save a record, run either the
 * reading of one record or the catch-up pass to its end, and compare three things: the requests
 * the model logged, the loops in the core state, and the record loaded back from the store. Time
 * is set by hand, so the windows and intervals are checked to the second.
 */
#include "capture/CallCommitments.h"
#include "model/AppModel.h"

#include "ai/AIPause.h"
#include "foundation/APIError.h"
#include "foundation/HttpClient.h"
#include "foundation/LocalCipher.h"
#include "foundation/Timestamp.h"
#include "meetings/MeetingFiles.h"
#include "meetings/MeetingNotesFeature.h"
#include "model/AgentDecision.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/Meeting.h"
#include "platform/UserDefaults.h"
#include "tests/support/Async.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"
#include "tests/support/Text.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::callCommitmentsTest {
namespace {

using test::q;

// Two ids, so that a test can hold several records in the store at once; kID is what record() and
// stored() use when given none.
const QString kID = q("6f1c2f34-1e0b-4d52-9a8e-2b8b1d0f6a11");
const QString kOther = q("0b8e4a4e-93a6-4a57-8f5f-0c4a5b7f2d22");
const QString kMe = q("me@example.com");
// The moment the sample call ends. Other times are offsets from it: the call starts 1800 s
// earlier, and the fixture sets now to 600 s later.
const Timestamp kEnd = Timestamp::fromUnixSeconds(1778614200);

// A model that answers each feature with its own text (or failure) and
// counts what it was asked.
class ScriptedModel : public TextModel {
public:
    // One entry per request, in the order they came in.
    struct Asked {
        QString instructions;
        QString input;
        AIFeature feature;
    };
    // Held by pointer because generate() is const: the pointer can't change there, but the list it
    // points to can still grow.
    std::shared_ptr<std::vector<Asked>> asked = std::make_shared<std::vector<Asked>>();
    // A feature with no entry here is answered with an empty string, not with an error.
    std::map<AIFeature, QString> answers;
    // Looked up before the answers, so a feature that has both fails.
    std::map<AIFeature, RequestError> failures;
    // Runs after a request is logged and before it is answered, which lets a test change the world
    // while a reading is waiting.
    std::function<void(AIFeature)> meanwhile;

    QCoro::Task<std::expected<QString, RequestError>> generate(HttpClient&, QString instructions, QString input,
                                                               AIFeature feature) const override {
        // Logged ahead of the failure check, so failed requests count in the tests' totals too.
        asked->push_back({instructions, input, feature});
        // Calling an empty std::function throws, so the hook is tested first.
        if (meanwhile)
            meanwhile(feature);
        if (auto f = failures.find(feature); f != failures.end())
            co_return std::unexpected(f->second);
        // at() rather than [], which would insert a missing key and so can't be used in a const
        // method.
        co_return answers.count(feature) ? answers.at(feature) : QString();
    }
};

// A finished call with two people and one turn from each side. Its summary is left unset, so
// reading it takes two requests; tests that want just the commitments question set an empty
// summary.
MeetingRecord record(const QString& id = kID) {
    MeetingRecord r;
    r.id = id;
    r.title = q("Launch sync");
    r.start = kEnd - 1800.0;
    r.end = kEnd;
    // The last field tells who organises: Ann's true and Bo's missing value come out as true and
    // false in TheMeetingOfARecord.
    r.attendees = {MeetingPerson{q("Ann Lee"), q("ann@acme.com"), q("accepted"), true},
                   MeetingPerson{q("Bo Chen"), q("bo@acme.com"), q("declined"), std::nullopt}};
    r.turns = {MeetingTurn{MeetingSpeaker::you, 0, 2, q("I'll send the deck")},
               MeetingTurn{MeetingSpeaker::them, 2, 4, q("I'll share the numbers")}};
    r.confirmedByMe = true;
    return r;
}

// Each line holds the kind, the person, the commitment and the due, parted by bars. One line of
// each kind gives one promise card and one owed card.
const QString kAnswer = q("PROMISE | Ann Lee | send Ann your deck | Friday\n"
                          "OWED | Ann Lee | share the numbers | none");

class CallCommitmentsTest : public test::TempHome {
public:
    // Also called by hand between the cases of EarlyStopsLeaveTheRecordUnread, so whatever a case
    // may change has to be built anew here.
    void SetUp() override {
        TempHome::SetUp();
        // Drops the cached key before this test's own secret store goes in, so that a key from an
        // earlier test isn't carried over.
        LocalCipher::resetKeyCacheForTesting();
        secrets_.install();
        files_ = std::make_shared<meetings::MeetingFiles>(dataHome() + q("/Brenvix/meetings"));
        defaults_.emplace(configHome() + q("/defaults.json"));
        // Meeting notes take two switches, this key and the meetingNotes preference set below.
        // TheCatchUpPass turns this one off and expects no request.
        defaults_->set(QString::fromLatin1(meetings::kMeetingNotesPreviewKey), true);
        AppModelEnv env = test::modelEnv();
        // The env keeps a pointer into defaults_, so defaults_ is filled before the model is built
        // from it.
        env.defaults = &*defaults_;
        model_.emplace(env);
        coreState(*model_).mutatePrefs([](Preferences& p) { p.meetingNotes = true; });
        // The user's own address goes into the prompt; without a Google account a reading stops
        // before its first request.
        sourcesState(*model_).setGoogleAccounts({test::googleAccount(kMe)});
        test::setNow(*model_, kEnd + 600.0);
        text_ = std::make_shared<ScriptedModel>();
        text_->answers[AIFeature::meetingSummary] = q("## Decided\n- Ship on Friday");
        text_->answers[AIFeature::meetingPromises] = kAnswer;
    }
    // The lambda holds its own share of the scripted model and makes a new Drafter per call.
    // Answers or failures a test sets later still reach it, as they all point to the same model.
    capture::CallReading reading() {
        std::shared_ptr<ScriptedModel> text = text_;
        return capture::CallReading{files_, [text]() -> std::optional<Drafter> {
                                        Drafter d;
                                        d.model = text;
                                        return d;
                                    }};
    }
    // Runs the coroutine to its end. The record is passed as const, so what the reading changed
    // has to be looked up with stored().
    void read(const MeetingRecord& r) {
        test::finish(capture::readCallPromises(*model_, r, reading()));
    }
    void catchUp(bool idle = true) { test::finish(capture::readPendingNotes(*model_, reading(), idle)); }
    std::size_t asked(AIFeature feature) const {
        return std::ranges::count_if(*text_->asked, [feature](const auto& a) { return a.feature == feature; });
    }
    // Cards are told apart by the start of their id, and come back in the order of the core
    // state's loops.
    QStringList ids(const char* prefix) const {
        QStringList out;
        for (const Loop& l : coreState(*model_).loops())
            if (l.id.startsWith(QLatin1String(prefix)))
                out << l.id;
        return out;
    }
    // A record missing from the store comes back as an empty one, so checks for an unread record
    // without a summary hold for a deleted one as well.
    MeetingRecord stored(const QString& id = kID) { return files_->load(id).value_or(MeetingRecord{}); }

    test::FakeSecretStore secrets_;
    std::shared_ptr<meetings::MeetingFiles> files_;
    // Optional, as both this and the model can be built only once the temp home exists. Members
    // are destroyed in reverse order, so the model goes before the defaults it points to.
    std::optional<UserDefaults> defaults_;
    std::optional<AppModel> model_;
    std::shared_ptr<ScriptedModel> text_;
};

// A record without a summary asks for it first, then for the commitments,
// both with the same call input; the cards carry the record's notes id, and
// the record ends read with its summary and the answer kept.
TEST_F(CallCommitmentsTest, ASummaryFirstThenTheCommitmentsAndTheirCards) {
    // Saved first, because a reading whose record is gone from the store ends after the summary
    // request.
    ASSERT_TRUE(files_->save(record()));
    read(record());
    ASSERT_EQ(text_->asked->size(), 2u);
    EXPECT_EQ(text_->asked->at(0).feature, AIFeature::meetingSummary);
    EXPECT_EQ(text_->asked->at(1).feature, AIFeature::meetingPromises);
    EXPECT_EQ(text_->asked->at(0).input, text_->asked->at(1).input);
    EXPECT_EQ(text_->asked->at(0).input, Drafter::callPrompt(record(), kMe, QString()));
    EXPECT_TRUE(text_->asked->at(1).instructions.startsWith(
        q("You read the transcript of a call and list the commitments that involve the user.")));

    // The number at the end counts within a kind: the owed line is second in the answer, yet its
    // card ends in :0 like the promise's.
    const QString notes = q("notes-") + kID;
    EXPECT_EQ(ids("promise:"), QStringList{q("promise:recap:") + notes + q(":0")});
    EXPECT_EQ(ids("owed:"), QStringList{q("owed:recap:") + notes + q(":0")});
    const Loop& promise = *findLoop(*model_, q("promise:recap:") + notes + q(":0"));
    // The answer gives just the name Ann Lee; the address comes from the record's attendee of that
    // name.
    EXPECT_EQ(promise.counterpartEmail, q("ann@acme.com"));
    EXPECT_EQ(promise.promise->due, q("Friday"));
    EXPECT_EQ(promise.source, Loop::Source::gmail);

    const MeetingRecord after = stored();
    ASSERT_TRUE(after.summary.has_value());
    EXPECT_EQ(after.summary->at(0).heading, q("Decided"));
    EXPECT_EQ(after.promisesRead, true);
    EXPECT_EQ(after.promisesAnswer, kAnswer);

    // A record that has its summary (even an empty one) asks one question.
    text_->asked->clear();
    MeetingRecord summed = record(kOther);
    // An empty summary is still a summary: what counts is that the value is set, not what it
    // holds.
    summed.summary = MeetingSummary{};
    ASSERT_TRUE(files_->save(summed));
    read(summed);
    ASSERT_EQ(text_->asked->size(), 1u);
    EXPECT_EQ(text_->asked->front().feature, AIFeature::meetingPromises);
}

// What the commitments answer gives: at most five promises, "none" as no
// due, placeholder lines skipped, NONE giving no cards but a read record.
TEST_F(CallCommitmentsTest, TheAnswersLinesBecomeCards) {
    struct Case {
        const char* name;
        QString answer;
        int promises;
        int owed;
    };
    // Seven lines against the limit of five, each with its due left blank.
    QString seven;
    for (int n = 0; n < 7; ++n)
        seven += q("PROMISE | Ann Lee | send Ann item %1 | \n").arg(n);
    const Case cases[] = {
        {"seven promises", seven, 5, 0},
        {"a due of none", q("PROMISE | Ann Lee | send Ann the deck | none"), 1, 0},
        {"placeholders", q("PROMISE | the person it's for, by name or email | what the user will do | when"), 0, 0},
        {"NONE", q("NONE"), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coreState(*model_).setLoops({});
        // Saving a fresh record over the same id wipes the read mark and answer of the case
        // before, so the checks below speak for this case alone.
        MeetingRecord r = record();
        r.summary = MeetingSummary{};
        ASSERT_TRUE(files_->save(r));
        text_->answers[AIFeature::meetingPromises] = c.answer;
        read(r);
        EXPECT_EQ(ids("promise:").size(), std::size_t(c.promises));
        EXPECT_EQ(ids("owed:").size(), std::size_t(c.owed));
        // Holds with no cards too; otherwise a call without commitments would be asked about again
        // on later passes.
        EXPECT_EQ(stored().promisesRead, true);
    }
    coreState(*model_).setLoops({});
    MeetingRecord r = record();
    r.summary = MeetingSummary{};
    text_->answers[AIFeature::meetingPromises] = q("PROMISE | Ann Lee | send Ann the deck | none");
    read(r);
    ASSERT_EQ(ids("promise:").size(), 1u);
    // The word none leaves the due unset instead of becoming its text.
    EXPECT_EQ(findLoop(*model_, ids("promise:").front())->promise->due, std::nullopt);
}

// A kept answer is read again and never asked anew: a reading cut short
// after the answer was saved raises the same cards on the next pass.
TEST_F(CallCommitmentsTest, AKeptAnswerIsReadAgainNotAsked) {
    MeetingRecord r = record();
    r.summary = MeetingSummary{};
    // An answer with no read mark is the state a reading leaves when it is cut short between
    // saving the answer and raising the cards.
    r.promisesAnswer = kAnswer;
    ASSERT_TRUE(files_->save(r));
    catchUp();
    EXPECT_TRUE(text_->asked->empty());
    EXPECT_EQ(ids("promise:").size(), 1u);
    EXPECT_EQ(ids("owed:").size(), 1u);
    EXPECT_EQ(stored().promisesRead, true);
}

// Each early stop leaves the record unread, and nothing is raised.
TEST_F(CallCommitmentsTest, EarlyStopsLeaveTheRecordUnread) {
    struct Case {
        const char* name;
        // Gets the fixture and the record, and runs after SetUp but before the record is saved.
        std::function<void(CallCommitmentsTest&, MeetingRecord&)> set;
        std::size_t requests;
        bool summarySaved;
    };
    const Case cases[] = {
        {"no Google address",
         [](CallCommitmentsTest& t, MeetingRecord&) { sourcesState(*t.model_).setGoogleAccounts({}); }, 0,
         false},
        {"no turns", [](CallCommitmentsTest&, MeetingRecord& r) { r.turns.clear(); }, 0, false},
        {"the summary fails",
         [](CallCommitmentsTest& t, MeetingRecord&) {
             t.text_->failures.emplace(AIFeature::meetingSummary, APIError::http(q("Anthropic"), 500, q("{}")));
         },
         1, false},
        {"the commitments fail",
         [](CallCommitmentsTest& t, MeetingRecord&) {
             // The summary is saved before the commitments are asked for, so it outlives their
             // failure: two requests, and the summary kept.
             t.text_->failures.emplace(AIFeature::meetingPromises, APIError::http(q("Anthropic"), 500, q("{}")));
         },
         2, true},
        {"the record is deleted after the summary",
         [](CallCommitmentsTest& t, MeetingRecord&) {
             // Deletes the record while the summary request is open. The reading then finds no
             // record to write to: it asks nothing more and doesn't create the file again.
             t.text_->meanwhile = [&t](AIFeature f) {
                 if (f == AIFeature::meetingSummary)
                     t.files_->deleteRecord(kID);
             };
         },
         1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new temp home, app model and scripted model per case, so that no failure, hook or
        // account change leaks into the next.
        TearDown();
        SetUp();
        MeetingRecord r = record();
        c.set(*this, r);
        ASSERT_TRUE(files_->save(r));
        read(r);
        EXPECT_EQ(text_->asked->size(), c.requests);
        EXPECT_TRUE(coreState(*model_).loops().empty());
        const MeetingRecord after = stored();
        EXPECT_NE(after.promisesRead, true);
        EXPECT_EQ(after.summary.has_value(), c.summarySaved);
        EXPECT_FALSE(after.promisesAnswer.has_value());
    }
}

// The catch-up pass: at most once per 900 s, only with the recorder idle,
// over the records that ended within 74 hours; a daily-limit answer pauses
// AI, and the pass does nothing while it lasts.
TEST_F(CallCommitmentsTest, TheCatchUpPass) {
    // 74 hours are 266400 s. Against this now, Edge ended one second inside the window and Old one
    // second outside it.
    const Timestamp now = kEnd + 300000.0;
    const QString kEdge = q("c3d1f6a0-7a1e-4bb8-9e63-5f4e2a1b0c33");
    // The title is what askedFor() looks for, and the empty summary keeps each record to one
    // request per pass.
    const auto save = [&](const QString& id, const char* title, Timestamp end) {
        MeetingRecord r = record(id);
        r.title = q(title);
        r.summary = MeetingSummary{};
        r.end = end;
        ASSERT_TRUE(files_->save(r));
    };
    save(kID, "Recent", now - 600.0);
    save(kEdge, "Edge", now - 266399.0);
    save(kOther, "Old", now - 266401.0);
    const auto askedFor = [&](const char* title) {
        return std::ranges::count_if(*text_->asked, [&](const auto& a) {
            // The line break after the title makes the match cover the whole line of the prompt.
            return a.input.contains(q("The call: ") + q(title) + u'\n');
        });
    };
    test::setNow(*model_, now);

    // A pass with the recorder busy doesn't note its time either, so the next idle one isn't held
    // back for 900 s.
    catchUp(false);
    EXPECT_TRUE(text_->asked->empty());
    EXPECT_FALSE(dayState(*model_).lastPendingNotesRead.has_value());

    // Failing commitments leave the records unread, so they stay due for the later passes.
    text_->failures.emplace(AIFeature::meetingPromises, APIError::http(q("Anthropic"), 500, q("{}")));
    catchUp();
    EXPECT_EQ(askedFor("Recent"), 1);
    EXPECT_EQ(askedFor("Edge"), 1);
    EXPECT_EQ(askedFor("Old"), 0);
    // The time is noted even though both requests failed, which keeps failures from being retried
    // at once.
    EXPECT_EQ(dayState(*model_).lastPendingNotesRead, now);
    test::setNow(*model_, now + 899.0);
    catchUp();
    EXPECT_EQ(text_->asked->size(), 2u);
    // Exactly 900 s after the last pass is enough. Recent ended 1500 s ago by now, Edge 267299 s
    // ago.
    test::setNow(*model_, now + 900.0);
    catchUp();
    EXPECT_EQ(askedFor("Recent"), 2);
    EXPECT_EQ(text_->asked->size(), 3u); // the edge is out of the window by now
    EXPECT_NE(stored().promisesRead, true);

    // Assigned, as emplace would leave the 500 already stored for this feature in place.
    text_->failures[AIFeature::meetingPromises] =
        APIError::http(q("Brenvix"), 429, q(R"({"error":"daily_limit","purpose":"extra"})"));
    test::setNow(*model_, now + 1800.0);
    catchUp();
    EXPECT_EQ(text_->asked->size(), 4u);
    EXPECT_TRUE(ai::isAIPaused(*model_));
    // Another 900 s have gone by, so it is the pause and not the interval that stops this pass.
    test::setNow(*model_, now + 2700.0);
    catchUp();
    EXPECT_EQ(text_->asked->size(), 4u);

    // Meeting notes off: nothing; on again, the record is read.
    syncState(*model_).extrasPausedUntil = std::nullopt;
    text_->failures.clear();
    defaults_->set(QString::fromLatin1(meetings::kMeetingNotesPreviewKey), false);
    test::setNow(*model_, now + 3600.0);
    catchUp();
    EXPECT_EQ(text_->asked->size(), 4u);
    defaults_->set(QString::fromLatin1(meetings::kMeetingNotesPreviewKey), true);
    // Same time as the pass before it. That one did nothing and didn't count as a run, or the 900
    // s would stop this one as well.
    catchUp();
    EXPECT_EQ(text_->asked->size(), 5u);
    EXPECT_EQ(stored().promisesRead, true);
    EXPECT_NE(stored(kOther).promisesRead, true);
}

// The meeting of a record: its people's answers read from their text, an
// unknown answer as none, the organiser kept.
TEST(CallCommitments, TheMeetingOfARecord) {
    MeetingRecord r = record();
    r.attendees.push_back(MeetingPerson{q("Cy"), q("cy@acme.com"), q("maybe"), false});
    const Meeting m = capture::meetingOfRecord(r);
    // The same notes id that the cards carry inside theirs.
    EXPECT_EQ(m.id, q("notes-") + kID);
    ASSERT_EQ(m.attendees.size(), 3u);
    EXPECT_EQ(m.attendees[0].answer, Meeting::Answer::accepted);
    EXPECT_TRUE(m.attendees[0].organizes);
    EXPECT_EQ(m.attendees[1].answer, Meeting::Answer::declined);
    EXPECT_FALSE(m.attendees[1].organizes);
    EXPECT_EQ(m.attendees[2].answer, std::nullopt);
    EXPECT_TRUE(m.confirmedByMe);
    EXPECT_FALSE(m.uid.has_value());
}

} // namespace
} // namespace brx::callCommitmentsTest
