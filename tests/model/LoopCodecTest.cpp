/*
 * Exercises the JSON codec, equality and hash of Loop. Tests take an entry from the fixtures or a
 * literal text, pass it through encodeJson and decodeJson, and compare the resulting value, text
 * or error message. encodedObject and valueAt open the written JSON so that single keys can be
 * inspected. The tables hold exact messages, so the wording of an error and the form of its key
 * path are part of what is pinned here. The tests share no changing state and can run in any
 * order.
 */
#include "model/Loop.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brx {
namespace {

using test::fullLoop;
using test::requiredOnlyLoop;

using test::str;

// At namespace scope the lambdas in the tables below can use these without a capture; a capture
// would stop them converting to plain function pointers.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// A failed write is recorded with EXPECT, since ASSERT needs a function returning void. The caller
// then gets an empty object and runs on, so its own key checks are likely to fail as well.
QJsonObject encodedObject(const Loop& l) {
    auto text = encodeJson(l);
    EXPECT_TRUE(text) << (text ? "" : str(text.error().message));
    return text ? QJsonDocument::fromJson(*text).object() : QJsonObject{};
}

// The value at a path such as "promise.reporters[1].gmail".
QJsonValue valueAt(QJsonValue v, const QString& path) {
    // Each match is one step: a run of letters in group 1, or an index in group 2. Dots match
    // neither and are skipped. "recap.to[1]" gives the steps recap, to and 1. A key containing a
    // digit or an underscore would be split, so such keys can't be named in a path.
    static const QRegularExpression step(QStringLiteral(R"(([A-Za-z]+)|\[(\d+)\])"));
    // An empty path has no matches, so the value passed in comes back unchanged. The table below
    // uses "" this way for the entry itself.
    for (auto it = step.globalMatch(path); it.hasNext();) {
        const auto m = it.next();
        // Group 1 has length 0 when the index form matched. A step that doesn't fit, such as a
        // missing key or an index past the end, yields an undefined value instead of a crash, and
        // later steps keep it undefined.
        v = m.capturedLength(1) ? v.toObject().value(m.captured(1)) : v.toArray().at(m.captured(2).toInt());
    }
    return v;
}

// Compares the round trip in three ways. The text check is stricter than the equality check,
// because equality accepts different spellings of the same value, as EqualityAndHashAgree shows.
TEST(LoopCodec, FullEntryRoundTripsEqualWithEqualHash) {
    for (int seed : {0, 1, 7}) {
        const Loop l = fullLoop(seed);
        auto text = encodeJson(l);
        // Has to stop the test here, because the next line dereferences the result.
        ASSERT_TRUE(text) << str(text.error().message);
        auto back = decodeJson<Loop>(*text);
        ASSERT_TRUE(back) << str(back.error().message());
        EXPECT_TRUE(*back == l) << seed;
        EXPECT_EQ(hashOf(*back), hashOf(l)) << seed;
        EXPECT_EQ(*encodeJson(*back), *text) << seed;
    }
    // Guards the loop above: an equality that is true for everything, or a constant hash, would
    // pass it. The last check shows that a seed gives the same entry each time it is built.
    EXPECT_FALSE(fullLoop(1) == fullLoop(2));
    EXPECT_NE(hashOf(fullLoop(1)), hashOf(fullLoop(2)));
    EXPECT_TRUE(fullLoop(3) == fullLoop(3));
}

// Every field of the entry and of each record it holds is written: the full
// fixture leaves nothing absent, so each object has all of its record's keys.
TEST(LoopCodec, FullEntryWritesEveryKeyOfEveryRecord) {
    // A path for valueAt and the number of keys expected in the object found there.
    struct Case {
        const char* path;
        int keys;
    };
    // A field added to a record raises its kFieldCount, so the row fails until the codec writes
    // the field and the fixture sets it. A new record type needs a row of its own. Rows ending in
    // [1] also need the fixture's list to hold at least two items.
    const Case cases[] = {
        {"", Loop::kFieldCount},
        {"stance", Stance::kFieldCount},
        {"hold", HoldRef::kFieldCount},
        {"booked", HoldRef::kFieldCount},
        {"recap", RecapRef::kFieldCount},
        {"recap.to[1]", RecapRef::Recipient::kFieldCount},
        {"recap.leftOff[0]", RecapRef::Recipient::kFieldCount},
        {"recap.slack", RecapPost::kFieldCount},
        {"gmail", GmailRef::kFieldCount},
        {"gmail.blindCopied[1]", EmailAddress::kFieldCount},
        {"slack", SlackRef::kFieldCount},
        {"agent", AgentRef::kFieldCount},
        {"agent.questions[1]", AgentQuestion::kFieldCount},
        {"agent.questions[0].options[1]", AgentQuestion::Option::kFieldCount},
        {"agent.work", TurnWork::kFieldCount},
        {"agent.work.pushedBranch", PushedBranch::kFieldCount},
        {"promise", PromiseRef::kFieldCount},
        {"promise.linearIssue", LinearIssueRef::kFieldCount},
        {"promise.pullRequest", PullRequestRef::kFieldCount},
        {"promise.pushedBranch", PushedBranch::kFieldCount},
        {"promise.agentSession", AgentSessionRef::kFieldCount},
        {"promise.introTo", IntroAsk::kFieldCount},
        {"promise.reporters[1]", FixReporter::kFieldCount},
        {"promise.reporters[0].gmail", FixThread::kFieldCount},
        {"promise.reporters[0].slack", SlackRef::kFieldCount},
        {"promise.issue", FiledIssue::kFieldCount},
        {"promise.cloudRun", CloudRun::kFieldCount},
        {"reminder", ReminderRef::kFieldCount},
        {"judgment", Judgment::kFieldCount},
        {"agentPlan", AgentPlan::kFieldCount},
        {"agentDraft", AgentDraft::kFieldCount},
        {"agentDraft.to[1]", AgentDraft::Recipient::kFieldCount},
        {"agentDraft.thread", GmailRef::kFieldCount},
        {"agentDraft.slack", SlackRef::kFieldCount},
        {"update", UpdateRef::kFieldCount},
        {"connector", ConnectorRef::kFieldCount},
        {"steps[1]", HandoffStep::kFieldCount},
        {"steps[0].draft", AgentDraft::kFieldCount},
        {"prepFor", PrepRef::kFieldCount},
        {"pullDetails", PullDetails::kFieldCount},
        {"proposal", TimeProposal::kFieldCount},
        {"agentRun", AgentRun::kFieldCount},
        {"work", CardWork::kFieldCount},
        {"work.run", CardWork::Run::kFieldCount},
        {"work.then[1]", CardWork::Row::kFieldCount},
        {"offeredSlots[1]", 2},
        {"invitedFor", 2},
    };
    const QJsonValue root = encodedObject(fullLoop(4));
    for (const Case& c : cases) {
        const QJsonValue v = valueAt(root, QString::fromLatin1(c.path));
        // A path that leads nowhere gives an undefined value and stops here, naming the path,
        // rather than being reported as an object with 0 keys.
        ASSERT_TRUE(v.isObject()) << c.path;
        EXPECT_EQ(v.toObject().size(), c.keys) << c.path;
    }
}

TEST(LoopCodec, RequiredOnlyEntryWritesExactlyTheTenRequiredKeys) {
    // The keys stand in the order the encoder writes them, because this same text is compared byte
    // for byte with the output below.
    const QByteArray text =
        R"({"id":"gmail:1","source":"gmail","kind":"reply","status":"open","title":"",)"
        R"("counterpart":"Ana","why":"","rank":2,"receivedAt":760000000.5,"isDemo":false})";
    auto l = decodeJson<Loop>(text);
    ASSERT_TRUE(l) << str(l.error().message());
    // Only four fields are set. The source, kind, status, title, why and isDemo in the text must
    // therefore match what a new Loop starts with: gmail, reply, open, two empty texts and false.
    Loop expected;
    expected.id = QStringLiteral("gmail:1");
    expected.counterpart = QStringLiteral("Ana");
    expected.rank = 2;
    expected.receivedAt = Timestamp{760000000.5};
    EXPECT_TRUE(*l == expected); // every optional absent
    // Pins the key order, the rank written as 2 without a decimal point, the fraction .5 kept in
    // receivedAt, and that absent optionals leave no key behind.
    EXPECT_EQ(*encodeJson(*l), text);

    // Checks the fixture as well as the codec: other tests start from requiredOnlyLoop and count
    // on its optional keys being absent. Both lists are alphabetical, so the order of writing
    // plays no part here.
    QStringList keys = encodedObject(requiredOnlyLoop()).keys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"counterpart", "id", "isDemo", "kind", "rank", "receivedAt", "source",
                                 "status", "title", "why"}));
}

// A broken value anywhere fails the whole entry, and the error names its path.
TEST(LoopCodec, DecodingFailuresNameTheKeyPath) {
    // One change to an otherwise valid entry, so the reported error can only come from that key.
    struct Case {
        const char* key;
        const char* value; // JSON text put under the key; nullptr removes it
        const char* error;
    };
    // List positions count from 0: the second slot lacks its duration, so the path is
    // offeredSlots[1].duration. A removed key and a null one get different messages. Values aren't
    // converted between types, so 0 is no false and "1" is no number. Nested rows fill in other
    // required keys, such as meetingEnd, so that the intended error is the one reported.
    const Case cases[] = {
        {"isDemo", nullptr, "isDemo: missing"},
        {"rank", nullptr, "rank: missing"},
        {"why", nullptr, "why: missing"},
        {"counterpart", nullptr, "counterpart: missing"},
        {"isDemo", "null", "isDemo: missing (null)"},
        {"isDemo", "0", "isDemo: expected true/false, found a number"},
        {"status", R"("Open")", R"(status: unknown value "Open")"},
        {"kind", R"("Reply")", R"(kind: unknown value "Reply")"},
        {"source", R"("mail")", R"(source: unknown value "mail")"},
        {"rank", R"("1")", "rank: expected a number, found text"},
        {"receivedAt", "true", "receivedAt: expected a number, found true/false"},
        {"draft", "5", "draft: expected text, found a number"},
        {"todo", R"("1")", "todo: expected a number, found text"},
        {"timesAsked", "2.5", "timesAsked: expected a whole number"},
        {"photo", R"("")", "photo: not a valid URL"},
        {"offeredSlots", "{}", "offeredSlots: expected a list, found an object"},
        {"offeredSlots", R"([{"start":1,"duration":60},{"start":2}])", "offeredSlots[1].duration: missing"},
        {"rsvp", R"("maybe")", R"(rsvp: unknown value "maybe")"},
        {"promise", "{}", "promise.meetingEnd: missing"},
        {"promise", R"({"meetingEnd":1,"fixes":"Bug"})", R"(promise.fixes: unknown value "Bug")"},
        {"promise", R"({"meetingEnd":1,"issue":{"tracker":"GitHub"}})",
         R"(promise.issue.tracker: unknown value "GitHub")"},
        {"promise", R"({"meetingEnd":1,"cloudRun":{"lane":"cursorApi"}})",
         R"(promise.cloudRun.lane: unknown value "cursorApi")"},
        {"promise", R"({"meetingEnd":1,"agentSession":{"agent":"claude","sessionId":"s","cwd":"/"}})",
         R"(promise.agentSession.agent: unknown value "claude")"},
        {"promise",
         R"({"meetingEnd":1,"reporters":[{"name":"a","words":"w","reportedAt":1},{"name":"b","reportedAt":1}]})",
         "promise.reporters[1].words: missing"},
        {"gmail", R"({"threadId":"t","messageId":"m","subject":"s"})", "gmail.replyTo: missing"},
        {"slack", R"({"members":1.5})", "slack.members: expected a whole number"},
        {"agent",
         R"({"sessionId":"s","cwd":"/","work":{"files":[],"commands":0,"failed":0,"openedPullRequest":false}})",
         "agent.work.ranTests: missing"},
        {"agent", R"({"sessionId":"s","cwd":"/","questions":[{"question":"q","multiSelect":false}]})",
         "agent.questions[0].options: missing"},
        {"agentDraft", R"({"via":"email","agent":"Codex"})", R"(agentDraft.agent: unknown value "Codex")"},
        {"steps", R"([{"title":"a"},{"title":"b","draft":{"via":"sms"}}])",
         R"(steps[1].draft.via: unknown value "sms")"},
        {"judgment", R"({"report":"neither"})", R"(judgment.report: unknown value "neither")"},
        {"reminder", R"({"moment":"Meeting"})", R"(reminder.moment: unknown value "Meeting")"},
        {"proposal", R"({"times":[],"answer":"Declined"})", R"(proposal.answer: unknown value "Declined")"},
        {"pullDetails", R"({"checks":"ok"})", R"(pullDetails.checks: unknown value "ok")"},
        // A state text of no case reads as "started"; a state that is not text fails.
        {"work", R"({"run":{"state":1}})", "work.run.state: expected text, found a number"},
        {"work", R"({"then":[{"state":["open"]}]})", "work.then[0].state: expected text, found a list"},
        {"recap", R"({"meeting":"m","meetingEnd":1,"to":[{"name":"a"}]})", "recap.to[0].email: missing"},
    };
    const QJsonObject base = encodedObject(requiredOnlyLoop());
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one broken value from leaking into the next.
        QJsonObject o = base;
        // fromJson expects an array or object at the top, so the value is wrapped in brackets and
        // taken out again: 5 becomes [5], and item 0 is 5. If the text in a row is malformed, item
        // 0 is undefined and insert removes the key, so the row then tests a missing key.
        if (c.value)
            o.insert(QLatin1String(c.key),
                     QJsonDocument::fromJson(QByteArray("[") + c.value + "]").array().at(0));
        else
            o.remove(QLatin1String(c.key));
        auto l = decodeJson<Loop>(QJsonDocument(o).toJson(QJsonDocument::Compact));
        ASSERT_FALSE(l) << c.key << " " << (c.value ? c.value : "removed");
        EXPECT_EQ(str(l.error().message()), c.error);
    }
}

TEST(LoopCodec, NullReadsAbsentEmptyListStaysPresentUnknownKeysDrop) {
    QJsonObject o = encodedObject(requiredOnlyLoop());
    // Null is accepted here because draft is optional; the table above shows a required key
    // failing on null.
    o.insert(QStringLiteral("draft"), QJsonValue::Null);
    o.insert(QStringLiteral("offeredSlots"), QJsonArray{});
    o.insert(QStringLiteral("futureField"), QJsonObject{{QStringLiteral("x"), 1}});
    // Repeats the null and the unknown key one level down, since a nested record has to follow the
    // same rules as the entry.
    QJsonObject promise{{QStringLiteral("meetingEnd"), 5},
                        {QStringLiteral("forMe"), QJsonValue::Null},
                        {QStringLiteral("laterKey"), true}};
    o.insert(QStringLiteral("promise"), promise);
    auto l = decodeJson<Loop>(QJsonDocument(o).toJson(QJsonDocument::Compact));
    ASSERT_TRUE(l) << str(l.error().message());
    EXPECT_FALSE(l->draft);
    // Present but empty is a state of its own, so the optional must hold a value before its list
    // is looked at.
    ASSERT_TRUE(l->offeredSlots);
    EXPECT_TRUE(l->offeredSlots->empty());
    EXPECT_FALSE(l->promise->forMe);

    // Writing again leaves out what was read as absent instead of writing null, and doesn't carry
    // unknown keys along. Of the three promise keys only meetingEnd is left.
    const QJsonObject again = encodedObject(*l);
    EXPECT_FALSE(again.contains(QStringLiteral("draft")));
    EXPECT_FALSE(again.contains(QStringLiteral("futureField")));
    EXPECT_EQ(again.value(QStringLiteral("offeredSlots")), QJsonValue(QJsonArray{}));
    EXPECT_EQ(again.value(QStringLiteral("promise")),
              QJsonValue(QJsonObject{{QStringLiteral("meetingEnd"), 5}}));

    // An absent list and an empty one must differ in both equality and hash, or a change from one
    // to the other would go unnoticed.
    Loop absent = *l;
    absent.offeredSlots.reset();
    EXPECT_FALSE(absent == *l);
    EXPECT_NE(hashOf(absent), hashOf(*l));
}

// JSON has no notation for NaN or infinity, so the write has to fail rather than produce text that
// can't be read back.
TEST(LoopCodec, NonFiniteNumberFailsTheWriteAndNamesTheField) {
    struct Case {
        void (*spoil)(Loop&);
        const char* error;
    };
    // The rows cover a required number, an optional one, numbers inside nested records and one
    // inside a list item. The last three reach through optionals, which is why the loop starts
    // from the full fixture.
    const Case cases[] = {
        {[](Loop& l) { l.rank = nan; }, "rank: not a finite number"},
        {[](Loop& l) { l.rank = -inf; }, "rank: not a finite number"},
        {[](Loop& l) { l.todo = inf; }, "todo: not a finite number"},
        {[](Loop& l) { l.todo = nan; }, "todo: not a finite number"},
        {[](Loop& l) { l.judgment->urgency = nan; }, "judgment.urgency: not a finite number"},
        {[](Loop& l) { l.update->every = inf; }, "update.every: not a finite number"},
        {[](Loop& l) { (*l.offeredSlots)[1].duration = inf; },
         "offeredSlots[1].duration: not a finite number"},
    };
    for (const Case& c : cases) {
        Loop l = fullLoop(1);
        c.spoil(l);
        auto text = encodeJson(l);
        ASSERT_FALSE(text) << c.error;
        // A write error has its message as a field, while a read error builds it through a call to
        // message().
        EXPECT_EQ(str(text.error().message), c.error);
    }
}

TEST(LoopCodec, EqualityAndHashAgree) {
    const Loop base = fullLoop(2);
    // Equal values written differently.
    Loop zero = base, negativeZero = base;
    // 0.0 and -0.0 compare equal but have different bits, so a hash taken from the raw bits would
    // break the rule that equal entries hash alike.
    zero.rank = 0.0;
    negativeZero.rank = -0.0;
    zero.todo = 0.0;
    negativeZero.todo = -0.0;
    EXPECT_TRUE(zero == negativeZero);
    EXPECT_EQ(hashOf(zero), hashOf(negativeZero));
    Loop decomposed = base;
    // Spells the accented letters as a base letter plus a combining mark, for instance e followed
    // by U+0308 instead of the single U+00EB. Equality and hash must both treat the two spellings
    // as one text. The check depends on fullLoop using this same name, so changing it there means
    // changing it here.
    decomposed.counterpart = QStringLiteral("Zoe\u0308 A\u030angstro\u0308m");
    EXPECT_TRUE(decomposed == base);
    EXPECT_EQ(hashOf(decomposed), hashOf(base));

    // Entries that differ in one field only, the first, the last and a few
    // in between.
    struct Case {
        const char* field;
        void (*change)(Loop&);
    };
    // The two sameAs rows tell another value from no value. NaN must make an entry unequal to its
    // base, and the steps row changes a text three levels down.
    const Case cases[] = {
        {"id", [](Loop& l) { l.id += u'x'; }},
        {"why", [](Loop& l) { l.why += u'.'; }},
        {"isDemo", [](Loop& l) { l.isDemo = !l.isDemo; }},
        {"sameAs", [](Loop& l) { l.sameAs = QStringLiteral("other"); }},
        {"sameAs absent", [](Loop& l) { l.sameAs.reset(); }},
        {"rank nan", [](Loop& l) { l.rank = nan; }},
        {"promise.heldOff", [](Loop& l) { l.promise->heldOff.reset(); }},
        {"steps[1].draft", [](Loop& l) { (*l.steps)[1].draft->text += u'!'; }},
        {"conversation", [](Loop& l) { l.conversation = JSONValue::null(); }},
    };
    for (const Case& c : cases) {
        // The copy must own its nested records. If it shared promise or a step's draft with base,
        // the change would show in both and they would still compare equal.
        Loop changed = base;
        c.change(changed);
        EXPECT_FALSE(changed == base) << c.field;
        EXPECT_NE(hashOf(changed), hashOf(base)) << c.field;
    }
}

TEST(LoopCodec, IdWithoutKnownPrefixReadsBackUnchanged) {
    Loop l = fullLoop(5);
    // Puts non-ASCII letters and a slash into the id, so these also have to survive the trip
    // through JSON text.
    l.id = QStringLiteral("meeting:\u00e9t\u00e9/42");
    auto back = decodeJson<Loop>(*encodeJson(l));
    ASSERT_TRUE(back) << str(back.error().message());
    EXPECT_EQ(back->id, l.id);
    EXPECT_TRUE(*back == l);
}

// Copies of entries are made for undo and saving; the large records are boxed
// to keep a copy cheap.
TEST(LoopCodec, EntryStaysSmall) {
    // Counts only the bytes of Loop itself, not what its boxes, lists and texts hold elsewhere. A
    // large record held by value adds its full size here, whereas a boxed one adds little more
    // than a pointer.
    EXPECT_LT(sizeof(Loop), 2048u);
}

} // namespace
} // namespace brx
