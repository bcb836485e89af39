/*
 * Tests how the saved state travels from a Snapshot through JSON and sealing to a file, and back
 * again. The fixture gives a test its own home folder and a fake store for the key, and restart()
 * drops the cached key so that a load has to look it up again. StateFile::load works from a path
 * alone, while a StateFile object remembers what it last wrote and skips a save that would change
 * nothing. Much of the rest is about damage: what is dropped, what is set aside as a copy, and
 * when a save must not go over the file.
 */
#include "state/StateFile.h"

#include "foundation/AppFolder.h"
#include "foundation/Codec.h"
#include "foundation/JSONValue.h"
#include "foundation/LocalCipher.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/OwnedModel.h"
#include "model/records/LeftOut.h"
#include "model/records/ThreadBrief.h"
#include "state/JSONFileStore.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <fcntl.h>
#include <functional>
#include "tests/support/LogCapture.h"

#include "tests/support/Files.h"

#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace brx {
namespace {

using test::LogCapture;
using test::contents;
using test::put;

QString t(const char* s) {
    return QString::fromUtf8(s);
}

// The number sets both id and time, so leftOut(1) and leftOut(2) differ: the second has id "2" and
// time 780000002. The text holds letters outside ASCII, which makes the round trip cover UTF-8 as
// well.
LeftOut leftOut(int n) {
    return LeftOut{.id = QString::number(n),
                   .threadId = t("th"),
                   .account = t("me@example.com"),
                   .from = t("Ann"),
                   .email = t("ann@example.com"),
                   .subject = t("Sale"),
                   .at = {780000000.0 + n},
                   .reason = LeftOut::Reason::bulk,
                   .detail = t("list"),
                   .slack = SlackRef{.channel = t("C1"), .ts = t("1.2"), .place = t("#general")},
                   .text = t("Größe"),
                   .slackChannelType = t("channel")};
}

// Every one of the 30 fields present, nested records filled in.
Snapshot fullSnapshot() {
    // A new field of Snapshot has to be filled in here too. An unset optional writes no key, and
    // EveryFieldRoundTripsSealed compares the number of keys with Snapshot::kFieldCount.
    Snapshot s;
    s.loops = {test::fullLoop(1), test::fullLoop(2)};
    s.processedMessageIDs = {t("m1"), t("m2")};
    s.heldLoops = LossyList<Loop>{test::fullLoop(3)};
    s.sentIDs = TextList{t("s1")};
    // Present but empty, which is not the same as absent: the round trip must bring back an empty
    // list and not nullopt.
    s.readingNow = TextList{};
    // The fraction checks that a time keeps its digits below the second when it goes through JSON.
    s.inboxReadThrough = Timestamp{780000000.123456};
    s.readThrough = TimestampMap{{t("me@example.com"), Timestamp{780000001.5}}};
    s.promiseChecks =
        PromiseCheckMap{{t("uid@1700000000"), {.checkedAt = {1.5}, .found = true, .meetingEnd = {2}}}};
    s.slackQuestions = SlackQuestionList{{.channel = t("C1"),
                                          .ts = t("1.2"),
                                          .text = t("Any news?"),
                                          .askedAt = {3},
                                          .partner = t("U1"),
                                          .checkedAt = Timestamp{4},
                                          .thread = std::nullopt,
                                          .place = t("Ann")}};
    s.promiseMailChecked = TextList{t("p1")};
    s.ruleJudged = RuleJudgedList{{.id = t("r1"), .account = t("me@example.com"), .receivedAt = {5}}};
    s.answerMailChecked = TextList{t("a1")};
    s.recapsRead = TextList{t("rc1")};
    s.settledAsked = TextList{t("sa1")};
    s.settledChecks = TimestampMap{{t("k"), Timestamp{6}}};
    s.meetingFindings = MeetingFindingsMap{{t("k"),
                                            {.title = t("Sync"),
                                             .start = {7},
                                             .end = {8},
                                             .attendees = {t("b@x.com")},
                                             .settled = {{t("Bo"), t("ship")}}}}};
    s.mailLookedBack = TextList{t("lb1")};
    s.followUpWaits =
        FollowUpWaitMap{{t("w"), {.threadId = t("t1"), .account = t("me@example.com"), .until = {9}}}};
    s.graph = GraphSyncState{.cursor = 42,
                             .pushed = {{t("a"), t("b")}},
                             .forgets = {t("f")},
                             .accountID = t("acc"),
                             .keepsInStep = true,
                             .cardAccounts = TextList{t("me@example.com")},
                             .readsInTurn = false,
                             .readMarks = GraphTextMap{{t("x"), t("y")}},
                             .checkedWhole = true,
                             .calendarIDs = TextList{t("cal")},
                             .sentFixes = false};
    s.connectionSync = ConnectionSyncState{
        .versions = {{t("slack|T1"), 3}}, .kept = {{t("k"), t("v")}}, .removals = {t("r")}};
    s.aliasesRechecked = TextListMap{{t("me"), {t("me@example.com"), t("me@other.com")}}};
    s.meetingStarts = TimestampMap{{t("ev"), Timestamp{10}}};
    s.meetingMoves = MeetingMoveMap{{t("ev"), {.from = {11}, .noticed = {12}}}};
    s.slackHeard = TimestampMap{{t("C1"), Timestamp{13}}};
    SlackCatchUpWork work;
    work.since = {14};
    work.through = {15};
    work.directCursor = t("dc");
    work.directsListed = true;
    work.conversations = {SlackCatchUpConversation{.id = t("D1"), .isDirect = true, .updated = {16}}};
    s.slackCatchUp = SlackCatchUpMap{{t("T1"), work}};
    s.slackThreadsJoined = TextList{t("C1/1.2")};
    s.leftOut = {leftOut(1)};
    WorkstreamMap map = WorkstreamMap::empty();
    map.areas = {{t("area:acme"), t("Acme")}};
    map.streams = {{t("ws:launch"), t("Launch"), t("area:acme"), {t("thread:1")}}};
    map.placed = {{t("gmail:1"), t("ws:launch")}};
    map.unsure = {t("gmail:2")};
    map.builtAt = Timestamp{17};
    map.moves = 1;
    s.workstreams = map;
    s.threadBriefs = ThreadBriefs{
        .briefs = {{t("gmail:1"),
                    {.messageId = t("m"), .messages = 4, .files = {}, .facts = TextList{t("due Friday")}}}},
        .day = 9000,
        .written = 2};
    s.holdsToRelease = HoldStillOutList{{.eventID = t("e1"),
                                         .account = t("me@example.com"),
                                         .tries = 2,
                                         .title = t("Hold"),
                                         .end = Timestamp{18},
                                         .gaveUpAt = std::nullopt}};
    s.writtenPromisesLookedAt = TimestampMap{{t("me@example.com"), Timestamp{19}}};
    s.writtenPromisesReadAt = TimestampMap{{t("me@example.com"), Timestamp{20}}};
    s.writtenPromiseFailures = CountMap{{t("m1"), 2}};
    s.holdsMaybeWritten = IntervalMap{{t("c1"), DateInterval{Timestamp{21}, 900}}};
    s.plansMaybeWritten = PlanMaybeWrittenMap{{t("plan:1"),
                                               {.plan = t("Writing"),
                                                .account = t("me@example.com"),
                                                .held = true,
                                                .times = {DateInterval{Timestamp{22}, 3600}},
                                                .since = Timestamp{23}}}};
    return s;
}

// Gives each test a fresh app folder and key store. The folder and the key are cached for the
// whole process, so both caches are cleared before and after a test; otherwise one test would work
// with the folder or key of another.
class StateFileTest : public test::TempHome {
  protected:
    void SetUp() override {
        TempHome::SetUp();
        // The temporary home must be in place before this, because appSupportFolder() works out
        // its answer once and then keeps it.
        resetAppSupportFolderForTests();
        LocalCipher::resetKeyCacheForTesting();
        // Installed before anything is sealed, so the key is looked up in the fake store and not
        // in the user's keyring.
        secrets_.install();
        const auto folder = appSupportFolder();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with an
        // empty path.
        ASSERT_TRUE(folder);
        folder_ = *folder;
        path_ = folder_ + QLatin1Char('/') + QLatin1String(StateFile::fileName);
        file_.url = path_;
    }
    void TearDown() override {
        // One test lowers this limit for the whole process; it must not carry over into the next
        // test.
        JSONFileStore::setMaxFileSizeForTesting(0);
        LocalCipher::resetKeyCacheForTesting();
        resetAppSupportFolderForTests();
        TempHome::TearDown();
    }
    // A new run of the app: the key is looked up again.
    void restart() { LocalCipher::resetKeyCacheForTesting(); }
    QStringList setAside() const {
        return QDir(folder_).entryList({QStringLiteral("state-unreadable-*")}, QDir::Files, QDir::Name);
    }
    // Puts the bytes in place of the state file and checks the whole answer to an unreadable one:
    // an empty snapshot, the file moved away under a new name with its bytes unchanged, and a
    // single log line with that name and the reason. The why text must match the logged reason
    // exactly.
    void expectLoadsEmptyAndSetsAside(const QByteArray& bytes, const QString& why) {
        SCOPED_TRACE(why.toStdString());
        put(path_, bytes);
        // Listed before the load, because a test may call this several times and earlier copies
        // stay in the folder. The new copy is the one name that was not there before.
        const QStringList before = setAside();
        LogCapture log;
        EXPECT_EQ(StateFile::load(path_), Snapshot::empty());
        // The file is moved, not copied, so nothing is left at the old path.
        EXPECT_FALSE(QFileInfo::exists(path_));
        const QStringList after = setAside();
        ASSERT_EQ(after.size(), before.size() + 1);
        QString added;
        for (const QString& n : after)
            if (!before.contains(n)) added = n;
        EXPECT_EQ(contents(folder_ + QLatin1Char('/') + added), bytes);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(
            log.lines[0],
            QStringLiteral("Brenvix: state file unreadable, moved to %1: %2").arg(added, why).toStdString());
    }

    test::FakeSecretStore secrets_;
    QString folder_;
    QString path_;
    StateFile file_;
};

TEST_F(StateFileTest, TheAppFolderIsPrivateAndWorkedOutOnce) {
    EXPECT_EQ(folder_, dataHome() + QStringLiteral("/Brenvix"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder_).constData(), &st), 0);
    // Only the permission bits are compared: the owner may do everything, the group and others
    // nothing.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // The folder is already known, so a changed environment must not move it in the middle of a
    // run.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home() + QStringLiteral("/elsewhere")));
    EXPECT_EQ(appSupportFolder(), folder_);

    qunsetenv("HOME");
    qunsetenv("XDG_DATA_HOME");
    // Without this the remembered folder would still be returned. The two calls below log one line
    // between them, so the failure is reported once and not at each call.
    resetAppSupportFolderForTests();
    LogCapture log;
    EXPECT_FALSE(appSupportFolder());
    EXPECT_FALSE(appSupportFolder());
    EXPECT_EQ(log.lines, std::vector<std::string>{"Brenvix: no data folder; not saving"});
}

TEST_F(StateFileTest, MissingFileLoadsEmptyWithNothingLogged) {
    // No file is the normal case of a first start, not an error, unlike an empty file, which is
    // set aside.
    LogCapture log;
    EXPECT_EQ(StateFile::load(path_), Snapshot::empty());
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(setAside().isEmpty());
}

TEST_F(StateFileTest, EveryFieldRoundTripsSealed) {
    const Snapshot full = fullSnapshot();
    const auto plain = encodeJson(full);
    ASSERT_TRUE(plain) << plain.error().message.toStdString();
    // Counts the keys at the top level. A field that fullSnapshot() leaves unset, or that the
    // encoder does not write, makes the two numbers differ.
    EXPECT_EQ(QJsonDocument::fromJson(*plain).object().size(), qsizetype(Snapshot::kFieldCount));

    file_.save(full);
    EXPECT_EQ(file_.writes, 1);
    const QByteArray onDisk = contents(path_);
    EXPECT_TRUE(onDisk.startsWith("BVE1"));
    // Sealing adds a fixed 32 bytes, the BVE1 mark included, and does not otherwise change the
    // length.
    EXPECT_EQ(onDisk.size(), plain->size() + 32);
    // This address appears in many fields of the snapshot, so finding it in the file would mean
    // that the JSON was written in the open.
    EXPECT_FALSE(onDisk.contains("me@example.com"));

    // With the cache dropped, the load succeeds only if the key can be had from the store again,
    // as after a real start.
    restart();
    EXPECT_EQ(StateFile::load(path_), full);
}

TEST_F(StateFileTest, EmptySnapshotWritesItsThreeListsOnly) {
    // Empty lists of these three fields are still written, while unset optionals are left out.
    // processedMessageIDs must always be there, because a file without it is refused on reading.
    EXPECT_EQ(encodeJson(Snapshot::empty()),
              QByteArray(R"({"loops":[],"processedMessageIDs":[],"leftOut":[]})"));
}

TEST_F(StateFileTest, UnchangedSnapshotIsWrittenOnce) {
    const Snapshot s = fullSnapshot();
    file_.save(s);
    const auto stamp = StateFile::currentStamp(path_);
    // The snapshot equals the last one written and the file still has the stamp noted then, so
    // this save does nothing. Both conditions are needed: the next test changes only the file.
    file_.save(s);
    EXPECT_EQ(file_.writes, 1);
    EXPECT_EQ(StateFile::currentStamp(path_), stamp);
    ASSERT_TRUE(file_.written);
    EXPECT_EQ(file_.written->stamp, stamp);

    Snapshot changed = s;
    changed.processedMessageIDs.push_back(t("m3"));
    file_.save(changed);
    EXPECT_EQ(file_.writes, 2);
}

// A change from outside is not read back, but makes the next save write.
TEST_F(StateFileTest, FileChangedFromOutsideIsWrittenAgain) {
    // Three ways for the file to stop being the one that was written: only its times change,
    // another file with the same bytes takes its place, or it is gone. In none of them does the
    // snapshot itself change.
    const std::vector<std::pair<const char*, std::function<void(const QString&)>>> outside = {
        {"touched",
         [](const QString& p) {
             // The two entries are the access time and the modification time, both set to a moment
             // long past. The content stays the same, so only the stamp can give the change away.
             const struct timespec times[2] = {{1600000000, 0}, {1600000000, 0}};
             ::utimensat(AT_FDCWD, QFile::encodeName(p).constData(), times, 0);
         }},
        {"replaced",
         [](const QString& p) {
             const QByteArray bytes = contents(p);
             QFile::rename(p, p + QStringLiteral(".old"));
             put(p, bytes);
         }},
        {"deleted", [](const QString& p) { QFile::remove(p); }},
    };
    const Snapshot s = fullSnapshot();
    file_.save(s);
    qint64 writes = file_.writes;
    for (const auto& [what, change] : outside) {
        SCOPED_TRACE(what);
        change(path_);
        file_.save(s);
        // Exactly one more write per round. Each save also notes the new stamp, which the next
        // change then has to upset again.
        EXPECT_EQ(file_.writes, ++writes);
        restart();
        EXPECT_EQ(StateFile::load(path_), s);
    }
}

TEST_F(StateFileTest, PlainFileLoadsAndIsSealedAtTheNextSave) {
    Snapshot s = Snapshot::empty();
    s.loops = {test::requiredOnlyLoop()};
    s.processedMessageIDs = {t("m1")};
    // Written as plain JSON without sealing, which the loader also accepts.
    put(path_, *encodeJson(s));
    const Snapshot loaded = StateFile::load(path_);
    EXPECT_EQ(loaded, s);
    file_.save(loaded); // the app model applied it, so nothing was written yet
    EXPECT_EQ(file_.writes, 1);
    EXPECT_TRUE(contents(path_).startsWith("BVE1"));
}

TEST_F(StateFileTest, BadElementsOfTheLossyListsAreDroppedAndTheRestKept) {
    Loop a = test::fullLoop(1);
    Loop b = test::requiredOnlyLoop();
    // Of the four elements of loops, the bad record and the null are dropped, and a and b keep
    // their order. heldLoops loses its only element and still comes back as a present, empty list.
    const QByteArray json = "{\"loops\":[" + *encodeJson(a) + R"(,{"id":"bad"},)" + *encodeJson(b) +
                            R"(,null],"processedMessageIDs":["m"],"heldLoops":[{"id":"bad"}],)" +
                            R"("leftOut":[{"id":"x"},)" + *encodeJson(leftOut(2)) + "]}";
    ASSERT_TRUE(JSONFileStore::write(json, path_, QStringLiteral("state")));
    const Snapshot s = StateFile::load(path_);
    EXPECT_EQ(s.loops, (LossyList<Loop>{a, b}));
    ASSERT_TRUE(s.heldLoops);
    EXPECT_TRUE(s.heldLoops->empty());
    EXPECT_EQ(s.leftOut, (LossyList<LeftOut>{leftOut(2)}));
    EXPECT_EQ(s.processedMessageIDs, TextList{t("m")});
    // The file stays, and a copy of it as it was is kept before any save
    // goes over it.
    EXPECT_TRUE(QFileInfo::exists(path_));
    // One copy for the whole file, although four elements were dropped from three lists.
    ASSERT_EQ(setAside().size(), 1);
    EXPECT_EQ(contents(folder_ + QLatin1Char('/') + setAside()[0]), contents(path_));
}

// A free-form value nested as deeply as the reader takes from its own root
// sits a few levels below the root of the file. Saved, it is cut where the
// reader would refuse it; a file holding a deeper one (from before that cut)
// loses only the item that holds it.
TEST_F(StateFileTest, DeeplyNestedValueCostsAtMostItsOwnItem) {
    // Wraps the number in kJsonMaxDepth - 1 arrays. In the file, the root object, the loops list
    // and the loop itself add three more levels, which takes the value past what the reader
    // accepts.
    JSONValue deep = JSONValue::number(1);
    for (int i = 0; i < kJsonMaxDepth - 1; ++i)
        deep = JSONValue::array({deep});
    Loop nested = test::fullLoop(1);
    nested.conversation = deep;
    const Loop plain = test::requiredOnlyLoop();
    Snapshot s = Snapshot::empty();
    s.loops = {nested, plain};
    s.processedMessageIDs = {t("m")};
    file_.save(s);
    EXPECT_EQ(file_.writes, 1);
    restart();
    Snapshot loaded = StateFile::load(path_);
    ASSERT_EQ(loaded.loops.size(), 2u);
    // The value was cut when it was saved. Putting the full one back in the next line then makes
    // the snapshots equal, which shows that nothing else was lost.
    EXPECT_NE(loaded.loops[0].conversation, deep);
    loaded.loops[0].conversation = deep;
    EXPECT_EQ(loaded, s);

    const QByteArray tooDeep = QByteArray(300, '[') + QByteArray(300, ']');
    const QByteArray plainJson = *encodeJson(plain);
    // mid(1) takes the opening brace off the plain loop, so its keys continue the object begun
    // with the conversation. The first element is therefore a complete loop whose only trouble is
    // the depth, and the second is the same loop without it.
    const QByteArray json = R"({"loops":[{"conversation":)" + tooDeep + "," + plainJson.mid(1) + "," +
                            plainJson + R"(],"processedMessageIDs":["m"]})";
    ASSERT_TRUE(JSONFileStore::write(json, path_, QStringLiteral("state")));
    const Snapshot older = StateFile::load(path_);
    EXPECT_EQ(older.loops, LossyList<Loop>{plain});
    EXPECT_EQ(older.processedMessageIDs, TextList{t("m")});
    // The item that was left out is kept in a copy of the file.
    EXPECT_TRUE(QFileInfo::exists(path_));
    EXPECT_EQ(setAside().size(), 1);
}

// The reading rules of the file, one document each.
TEST(SnapshotDecode, ReadingRules) {
    struct Case {
        const char* json;
        const char* error; // empty when it reads
    };
    // Only processedMessageIDs is required; unknown keys are passed over, and null counts as
    // absent for the others tried here. A lossy list forgives a bad element, but not a value that
    // is no list, nor broken JSON inside it such as the missing comma. Lists such as ruleJudged
    // are strict, and one bad record fails the document.
    const Case cases[] = {
        {R"({"processedMessageIDs":[]})", ""},
        {R"({"loops":null,"leftOut":null,"heldLoops":null,"processedMessageIDs":["a"],"other":{"x":1}})", ""},
        {R"({"loops":[]})", "processedMessageIDs: missing"},
        {R"({"processedMessageIDs":null})", "processedMessageIDs: missing (null)"},
        {R"({"loops":{},"processedMessageIDs":[]})", "loops"},
        {R"({"leftOut":"x","processedMessageIDs":[]})", "leftOut"},
        {R"({"heldLoops":7,"processedMessageIDs":[]})", "heldLoops"},
        {R"({"loops":[{"id":"a"} {"id":"b"}],"processedMessageIDs":[]})", "loops"},
        {R"({"processedMessageIDs":[],"graph":5})", "graph"},
        {R"({"processedMessageIDs":[],"ruleJudged":[{"id":"a","account":"b"}]})",
         "ruleJudged[0].receivedAt: missing"},
        {R"({"processedMessageIDs":[],"workstreams":{"areas":[],"streams":[],"placed":{},"unsure":[],"builtBy":"rules","renames":0,"merges":0}})",
         "workstreams.moves: missing"},
        {R"({"processedMessageIDs":[],"workstreams":{"areas":[],"streams":[{"id":"ws:a","name":"A","areaID":"area:a"}],"placed":{},"unsure":[],"builtBy":"rules","moves":0,"renames":0,"merges":0}})",
         "workstreams.streams[0].keys: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto s = decodeJson<Snapshot>(QByteArray(c.json));
        if (!*c.error) {
            ASSERT_TRUE(s) << s.error().message().toStdString();
            // None of the documents that read puts anything in these three, so they must be empty
            // or absent. heldLoops given as null stays unset and does not become an empty list.
            EXPECT_TRUE(s->loops.empty());
            EXPECT_TRUE(s->leftOut.empty());
            EXPECT_FALSE(s->heldLoops);
        } else {
            ASSERT_FALSE(s);
            EXPECT_TRUE(s.error().message().startsWith(QLatin1String(c.error)))
                << s.error().message().toStdString();
        }
    }
}

TEST_F(StateFileTest, FileWithoutProcessedMessageIDsIsSetAside) {
    // The JSON is well formed, but a missing required key costs the whole file, unlike a bad
    // element in a lossy list.
    expectLoadsEmptyAndSetsAside(R"({"loops":[]})", t("processedMessageIDs: missing"));
}

TEST_F(StateFileTest, BrokenFilesAreSetAsideAndTheAppStartsEmpty) {
    file_.save(fullSnapshot());
    const QByteArray sealed = contents(path_);
    // Twenty bytes keep the BVE1 mark but are fewer than the 32 that sealing adds, so the data
    // cannot be whole.
    expectLoadsEmptyAndSetsAside(sealed.left(20), t("the sealed data is damaged"));
    // An empty file is not taken for a missing one: it is malformed at byte 0 and set aside like
    // any other broken file.
    expectLoadsEmptyAndSetsAside(QByteArray(), t("malformed JSON at byte 0: a value was expected"));
    // The text is 27 bytes long, so byte 27 is its end, where the list should have gone on or been
    // closed.
    expectLoadsEmptyAndSetsAside(R"({"processedMessageIDs":["a")",
                                 t("processedMessageIDs: malformed JSON at byte 27: ',' or ']' expected"));
}

TEST_F(StateFileTest, TamperedFileIsSetAsideAndNothingOverwritesIt) {
    file_.save(fullSnapshot());
    QByteArray first = contents(path_);
    // One flipped bit is enough: the seal has to notice any change, not just a broken structure.
    first[40] = char(first[40] ^ 0x80);
    expectLoadsEmptyAndSetsAside(first, t("the sealed data is damaged"));

    // The next save writes a fresh file; the copy set aside stays.
    StateFile next;
    // A new object knows of no earlier write, as after a start, so it writes even an empty
    // snapshot.
    next.url = path_;
    next.save(Snapshot::empty());
    EXPECT_EQ(next.writes, 1);
    const QString firstName = setAside().value(0);
    EXPECT_EQ(contents(folder_ + QLatin1Char('/') + firstName), first);

    // A second damaged file, most likely within the same second, goes beside it.
    QByteArray second = contents(path_);
    // The file is now the fresh one that next saved, so this damage gives different bytes from the
    // first copy.
    second[20] = char(second[20] ^ 0x01);
    expectLoadsEmptyAndSetsAside(second, t("the sealed data is damaged"));
    EXPECT_EQ(setAside().size(), 2);
    // The second copy needs a name of its own even within the same second. If it took the first
    // name, the older state would be lost.
    EXPECT_EQ(contents(folder_ + QLatin1Char('/') + firstName), first);
}

// A key the keyring has not given yet (its password asked for at login) is
// no key at all for the moment: the file stays as it is and no save goes
// over it, until the key comes and the file is read.
TEST_F(StateFileTest, AKeyNotGivenYetLeavesTheFileUntilItIsRead) {
    const Snapshot s = fullSnapshot();
    file_.save(s);
    const QByteArray sealed = contents(path_);

    // Drops the cached key first; with it the load would succeed and never ask the store that is
    // about to be unavailable.
    restart();
    secrets_.setUnavailable(true);
    LogCapture log;
    // The caller gets an empty snapshot here although the file is whole. Saving that snapshot
    // would wipe the real state, which is why the saves below must be refused.
    EXPECT_EQ(StateFile::load(path_), Snapshot::empty());
    EXPECT_EQ(log.lines, std::vector<std::string>{"Brenvix: state file's key unavailable; not saving over it "
                                                  "until the keyring gives it"});

    StateFile run;
    run.url = path_;
    run.save(Snapshot::empty());
    EXPECT_TRUE(run.waitsForKey);
    // The keyring answers now, but the file is not read yet: still nothing
    // goes over it.
    secrets_.setUnavailable(false);
    // The key can be had again from here on, yet the save below is still refused. What counts is
    // that the file has been read, not that the key is there.
    LocalCipher::askAgain();
    run.save(Snapshot::empty());
    EXPECT_EQ(run.writes, 0);
    EXPECT_FALSE(run.written);
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[2], "Brenvix: not saving state: the file there waits for the keyring to be read");
    EXPECT_EQ(contents(path_), sealed);
    // A file that waits for its key is not a broken one, so it must not be moved away.
    EXPECT_TRUE(setAside().isEmpty());

    // Read once the key came, in the same run: whole, and saved over again.
    EXPECT_EQ(StateFile::load(path_), s);
    Snapshot changed = s;
    changed.loops.pop_back();
    // load is static and knows nothing of run, yet it lifts the block for it. The flag in run is
    // down once this save has gone through.
    run.save(changed);
    EXPECT_EQ(run.writes, 1);
    EXPECT_FALSE(run.waitsForKey);
    EXPECT_EQ(StateFile::load(path_), changed);
}

TEST_F(StateFileTest, SnapshotThatCannotBeEncodedIsLoggedAndTheNextSaveWrites) {
    const Snapshot good = fullSnapshot();
    file_.save(good);
    const QByteArray before = contents(path_);
    Snapshot bad = good;
    // JSON has no way to write NaN, so encoding fails, and the error names the exact place,
    // loops[1].rank.
    bad.loops[1].rank = std::nan("");

    LogCapture log;
    file_.save(bad);
    EXPECT_EQ(file_.writes, 1);
    // The failed save forgets what was written before. That is why saving good again below writes,
    // although the file already holds the same state.
    EXPECT_FALSE(file_.written);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.lines[0].starts_with("Brenvix: failed to save state: loops[1].rank")) << log.lines[0];
    EXPECT_EQ(contents(path_), before);

    file_.save(good); // same as on disk, but nothing is known to be written
    EXPECT_EQ(file_.writes, 2);
}

// A state grown past what is read back must not replace the saved one: the
// next start would set it aside and begin with an empty list.
TEST_F(StateFileTest, AStateTooLargeToReadBackLeavesTheSavedOneAndTheUserIsToldOnce) {
    test::ModelWorld world(folder_);
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    // Goes through the model's own scheduling and not straight to StateFile, so that the notice to
    // the user is covered as well.
    const auto save = [&] {
        scheduleSave(model);
        saveIfScheduled(model);
        QCoreApplication::processEvents(); // the notice comes through the event loop
    };
    addLoop(model, test::loop(t("kept")));
    save();
    const QByteArray saved = contents(path_);
    // Leaves room for 64 bytes more than the state just saved. The loop added next carries a
    // message as long as that whole file, so the new state cannot fit.
    JSONFileStore::setMaxFileSizeForTesting(saved.size() + 64);

    LogCapture log;
    Loop large = test::loop(t("large"));
    large.message = QString(qsizetype(saved.size()), u'x');
    addLoop(model, large);
    save();
    EXPECT_EQ(contents(path_), saved);
    ASSERT_TRUE(currentProblem(model));
    EXPECT_TRUE(
        currentProblem(model)->startsWith(t("Brenvix can't save state.json any more: it would be larger")))
        << currentProblem(model)->toStdString();
    EXPECT_TRUE(log.all().contains(t("Brenvix: failed to save state: "))) << log.all().toStdString();

    // Clears the first notice so that a second one would show. The large loop is still in the
    // model, so the next save fails too, but it must stay silent.
    listState(model).setLastError(std::nullopt);
    addLoop(model, test::loop(t("later")));
    save();
    EXPECT_FALSE(currentProblem(model));
    EXPECT_EQ(contents(path_), saved);

    // After a start the user is back at the last state that fitted, with the one loop "kept", and
    // not at an empty list.
    restart();
    const Snapshot loaded = StateFile::load(path_);
    ASSERT_EQ(loaded.loops.size(), 1u);
    EXPECT_EQ(loaded.loops[0].id, t("kept"));
}

// A workstream map this build cannot read costs the map alone: the rest of
// the state loads, and the map is kept beside the file.
TEST_F(StateFileTest, UnreadableWorkstreamMapLeavesTheRestOfTheState) {
    const Snapshot full = fullSnapshot();
    const auto bytes = encodeJson(full);
    ASSERT_TRUE(bytes);
    // Edited as an object and written out again. Qt may order and space the keys differently,
    // which does not matter because they are read by name.
    QJsonObject object = QJsonDocument::fromJson(*bytes).object();
    QJsonObject map = object.value(QLatin1String("workstreams")).toObject();
    // Makes sure that the key is there to be removed; otherwise the map would stay readable and
    // the test would prove nothing.
    ASSERT_TRUE(map.contains(QLatin1String("moves")));
    map.remove(QLatin1String("moves"));
    object.insert(QLatin1String("workstreams"), map);
    ASSERT_TRUE(JSONFileStore::write(QJsonDocument(object).toJson(), path_, QStringLiteral("state")));

    LogCapture log;
    Snapshot expected = full;
    // Only the map is missing from the result. Decoding a Snapshot directly fails on the same gap,
    // as ReadingRules shows, so it is StateFile::load that saves the rest.
    expected.workstreams.reset();
    EXPECT_EQ(StateFile::load(path_), expected);
    EXPECT_TRUE(QFileInfo::exists(path_));
    // The state file stays where it is and gets no copy of its own; only the map is kept, under
    // another name.
    EXPECT_TRUE(setAside().isEmpty());
    const QStringList kept =
        QDir(folder_).entryList({QStringLiteral("workstreams-unreadable-*.json")}, QDir::Files, QDir::Name);
    ASSERT_EQ(kept.size(), 1);
    const auto raw = JSONFileStore::read(folder_ + QLatin1Char('/') + kept[0], QStringLiteral("workstreams"), false);
    ASSERT_TRUE(raw);
    // Compared as objects, so the order of keys and the spacing in the kept file play no part.
    EXPECT_EQ(QJsonDocument::fromJson(*raw).object(), map);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("workstreams.moves: missing"), std::string::npos) << log.lines[0];
}

TEST_F(StateFileTest, NoURLSavesNothing) {
    StateFile none;
    // Without a url there is nowhere to write: the save returns without counting a write or
    // falling back to the usual path.
    none.save(fullSnapshot());
    EXPECT_EQ(none.writes, 0);
    EXPECT_FALSE(QFileInfo::exists(path_));
}

} // namespace
} // namespace brx
