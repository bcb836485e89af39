/*
 * Checks the log of what the user and the app did, from the wording of one entry to the saved
 * file. Entries made by entry() and replyEntry() go through the text, search, trimming and JSON
 * functions on their own. The file tests then pass lists through ActivityFile in a sealed folder,
 * and the model tests record through the data:: functions and compare the list in ListState with
 * the file. saveLater hands its list to a worker, so a test that reads the raw file first waits,
 * saves on its own thread or destroys the model.
 */
#include "model/Activity.h"

#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "foundation/LocalCipher.h"
#include "foundation/LossyList.h"
#include "foundation/Timestamp.h"
#include "model/ActivityFile.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SaveJSONFile.h"
#include "state/JSONFileStore.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/SealedFolderHome.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QLocale>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using Kind = Activity::Kind;

// Every entry made here has the same id and the gmail source. A test that tells entries apart by
// id, or needs another source, sets it afterwards.
Activity entry(Kind kind, QString counterpart, QString title, Timestamp at = Timestamp{1000}) {
    Activity a;
    a.id = QStringLiteral("7C1B5E2A-0000-4000-8000-000000000001");
    a.at = at;
    a.kind = kind;
    a.source = LoopSource::gmail;
    a.counterpart = std::move(counterpart);
    a.title = std::move(title);
    return a;
}

// A reply entry with a kept card to `counterpartEmail` and a reply-to list.
Activity replyEntry(Kind kind, const QString& replyTo, std::optional<QString> counterpartEmail) {
    Activity a = entry(kind, QStringLiteral("Ann Lee"), QStringLiteral("Budget"));
    Loop card = test::requiredOnlyLoop();
    // The shorter "Sent" wording depends on this kind. The tests below change it, or remove the
    // card or the Gmail reference, to show that the name then stays.
    card.kind = LoopKind::reply;
    card.counterpartEmail = std::move(counterpartEmail);
    a.card = card;
    GmailRef ref;
    ref.replyTo = replyTo;
    a.gmail = ref;
    return a;
}

// Local time as UTC and US English, for the back phrase.
struct FixedLocale {
    test::ScopedTimeZone zone{"UTC"};
    test::ScopedLocale usEnglish;
};

TEST(ActivityLine, ReadsByKind) {
    struct Case {
        Kind kind;
        const char* counterpart;
        const char* title;
        const char* line;
    };
    // The line names the counterpart, or quotes the title when there is none: "Budget" without a
    // counterpart gives “Budget”. For permission entries a title that starts with "Wants to" is
    // worked into the sentence. A wish to run something becomes "run a command", so the command
    // itself is not shown, while "edit main.cpp" is carried over as it is. A title without that
    // opening is quoted whole.
    const Case cases[] = {
        {Kind::replied, "Ann", "Budget", "Replied to Ann"},
        {Kind::nudged, "Ann", "Budget", "Nudged Ann"},
        {Kind::markedDone, "", "Budget", "Done with “Budget”"},
        {Kind::stoppedWaiting, "Ann", "x", "Stopped waiting on Ann"},
        {Kind::snoozed, "Ann", "x", "Later: Ann"},
        {Kind::recapped, "Weekly sync", "x", "Sent a recap of Weekly sync"},
        {Kind::closedOnItsOwn, "Ann", "x", "Closed by Brenvix: Ann"},
        {Kind::sent, "Ann", "x", "Sent to Ann"},
        {Kind::fixStarted, "", "Login fails", "Started a fix on its own: “Login fails”"},
        {Kind::prepped, "Ann", "x", "Prepped for Ann"},
        // Permission entries add what the agent wanted.
        {Kind::allowed, "Claude Code", "Wants to run rm -rf build && make", "Allowed Claude Code to run a command"},
        {Kind::allowed, "Codex", "Wants to edit main.cpp", "Allowed Codex to edit main.cpp"},
        {Kind::denied, "Codex", "Wants to run ls", "Didn't allow Codex to run a command"},
        {Kind::denied, "Codex", "Wants to fetch a page", "Didn't allow Codex to fetch a page"},
        {Kind::allowed, "", "Edit main.cpp", "Allowed “Edit main.cpp”"},
        // Only permission entries read the title's wish.
        {Kind::answered, "Codex", "Wants to edit main.cpp", "Answered Codex"},
    };
    for (const Case& c : cases) {
        const Activity a = entry(c.kind, QString::fromUtf8(c.counterpart), QString::fromUtf8(c.title));
        EXPECT_EQ(a.sentence(), QString::fromUtf8(c.line)) << c.line;
    }
}

TEST(ActivityLine, SnoozeSaysWhenItComesBack) {
    // The phrase uses local time and the locale's clock format, so without this the expected text
    // would depend on the machine.
    FixedLocale fixed;
    Activity a = entry(Kind::snoozed, QStringLiteral("Ann"), QStringLiteral("Budget"));
    // Monday 2026-01-05 09:05 UTC.
    a.until = Timestamp::fromUnixSeconds(1767603900);
    const QString line = a.sentence();
    // The start and the end are checked separately because locale data differ on the character
    // between the time and "AM", which may be an ordinary or a narrow no-break space.
    EXPECT_TRUE(line.startsWith(QStringLiteral("Later: Ann, back Mon 9:05"))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral("AM"))) << line.toStdString();
    // Without a domain the page line leaves the name out but keeps the time.
    EXPECT_TRUE(a.pageLine(std::nullopt).startsWith(QStringLiteral("Later, back Mon 9:05")));
}

TEST(ActivityLine, ReadsAsSentOnlyWhenTheReplyWentBeyondTheCounterpart) {
    // Builds a reply to the given reply-to list on a card for the given counterpart address, and
    // returns its sentence.
    const auto at = [](const char* replyTo, std::optional<QString> email) {
        return replyEntry(Kind::replied, QString::fromUtf8(replyTo), std::move(email)).sentence();
    };
    const QString ann = QStringLiteral("ann@acme.com");
    // The name stays when the reply went to one plain address that is the counterpart's own or
    // shares its domain, with letter case ignored. Two addresses, another domain or text that is
    // no address give "Sent", since naming Ann would then claim too much or the wrong thing.
    EXPECT_EQ(at("ann@acme.com, bob@acme.com", ann), QStringLiteral("Sent"));
    EXPECT_EQ(at("team@acme.com", ann), QStringLiteral("Replied to Ann Lee"));
    EXPECT_EQ(at("Ann@ACME.com", ann), QStringLiteral("Replied to Ann Lee"));
    EXPECT_EQ(at("desk@other.org", ann), QStringLiteral("Sent"));
    EXPECT_EQ(at("not an address", ann), QStringLiteral("Sent"));
    // Without the counterpart's address only the plain-address test counts.
    EXPECT_EQ(at("desk@other.org", std::nullopt), QStringLiteral("Replied to Ann Lee"));
    // A named address is not a plain address.
    EXPECT_EQ(at("\"Lee, Ann\" <ann@acme.com>", ann), QStringLiteral("Sent"));
    // With no reply-to list there is nothing to say the reply went elsewhere, so the name stays.
    EXPECT_EQ(at("", ann), QStringLiteral("Replied to Ann Lee"));
    // An entry of kind sent follows the same rule as a reply.
    EXPECT_EQ(replyEntry(Kind::sent, QStringLiteral("a@x.com, b@x.com"), ann).sentence(), QStringLiteral("Sent"));

    // Never without a kept card, a reply card or a Gmail reference.
    Activity noCard = replyEntry(Kind::replied, QStringLiteral("a@x.com, b@x.com"), ann);
    // Each copy below lacks one condition while its two addresses would otherwise give "Sent", so
    // the full sentence can be put down to that one change.
    noCard.card.reset();
    EXPECT_EQ(noCard.sentence(), QStringLiteral("Replied to Ann Lee"));
    Activity followUp = replyEntry(Kind::replied, QStringLiteral("a@x.com, b@x.com"), ann);
    followUp.card->kind = LoopKind::followUp;
    EXPECT_EQ(followUp.sentence(), QStringLiteral("Replied to Ann Lee"));
    Activity noGmail = replyEntry(Kind::replied, QStringLiteral("a@x.com, b@x.com"), ann);
    noGmail.gmail.reset();
    EXPECT_EQ(noGmail.sentence(), QStringLiteral("Replied to Ann Lee"));
    // Other kinds never read "Sent".
    EXPECT_EQ(replyEntry(Kind::nudged, QStringLiteral("a@x.com, b@x.com"), ann).sentence(),
              QStringLiteral("Nudged Ann Lee"));
}

TEST(ActivityLine, PersonPageShortensOnlyWithoutDomainAndWithCounterpart) {
    struct Case {
        Kind kind;
        const char* counterpart;
        std::optional<QString> domain;
        const char* line;
    };
    // On a person's own page the name is dropped where the sentence still reads without it:
    // "Replied to Ann" becomes "Replied". Recaps, permissions and fixes keep it, because their
    // wording needs an object. With a domain given, the full sentence stays. With no counterpart
    // the title is quoted as usual.
    const Case cases[] = {
        {Kind::replied, "Ann", std::nullopt, "Replied"},
        {Kind::markedDone, "Ann", std::nullopt, "Done"},
        {Kind::snoozed, "Ann", std::nullopt, "Later"},
        {Kind::closedOnItsOwn, "Ann", std::nullopt, "Closed by Brenvix"},
        {Kind::recapped, "Ann", std::nullopt, "Sent a recap of Ann"},
        {Kind::allowed, "Ann", std::nullopt, "Allowed Ann"},
        {Kind::denied, "Ann", std::nullopt, "Didn't allow Ann"},
        {Kind::fixStarted, "Ann", std::nullopt, "Started a fix on its own: Ann"},
        {Kind::fixStopped, "Ann", std::nullopt, "Stopped the fix for Ann"},
        {Kind::replied, "Ann", QStringLiteral("acme.com"), "Replied to Ann"},
        {Kind::replied, "", std::nullopt, "Replied to “T”"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entry(c.kind, QString::fromUtf8(c.counterpart), QStringLiteral("T")).pageLine(c.domain),
                  QString::fromUtf8(c.line))
            << c.line;
}

TEST(ActivityLine, SymbolsNamesAndSearch) {
    EXPECT_EQ(entry(Kind::replied, {}, {}).symbol(), QStringLiteral("arrowshape.turn.up.left"));
    EXPECT_EQ(entry(Kind::movedToLinear, {}, {}).symbol(), QStringLiteral("arrow.up.forward.square"));
    EXPECT_EQ(entry(Kind::prepped, {}, {}).symbol(), QStringLiteral("sparkles"));

    // The copies below differ from this one in a single field, so each refusal has one cause: an
    // agent as the source, or a count that makes it a group entry. The last check has no
    // counterpart to name.
    Activity person = entry(Kind::replied, QStringLiteral("Ann"), QStringLiteral("Budget"));
    EXPECT_TRUE(person.namesPerson());
    Activity agent = person;
    agent.source = LoopSource::cursor;
    EXPECT_FALSE(agent.namesPerson());
    Activity group = person;
    group.count = 3;
    EXPECT_FALSE(group.namesPerson());
    EXPECT_FALSE(entry(Kind::replied, {}, QStringLiteral("Budget")).namesPerson());

    Activity found = entry(Kind::dismissed, QStringLiteral("Ann"), QStringLiteral("Q3 Budget"));
    found.text = QStringLiteral("Too Late");
    found.place = QStringLiteral("#Finance");
    // No words means no filter, so the entry matches.
    EXPECT_TRUE(found.matches({}));
    // Each word may be found in a different field: "dismissed" comes from the kind, "q3" from the
    // title, "late" from the text and "#finance" from the place.
    EXPECT_TRUE(found.matches({QStringLiteral("dismissed"), QStringLiteral("q3"), QStringLiteral("late"),
                               QStringLiteral("#finance")}));
    // The words are used as given: upper case never matches the lowered text.
    EXPECT_FALSE(found.matches({QStringLiteral("Ann")}));
    // One word that is found nowhere is enough to refuse the entry, even though "ann" matches.
    EXPECT_FALSE(found.matches({QStringLiteral("ann"), QStringLiteral("absent")}));
}

TEST(ActivityKeptCard, CutsTheMessageAndEmptiesWorkInProgress) {
    Loop item = test::fullLoop(1);
    struct Case {
        QString message;
        QString kept;
    };
    const QString a2000(2000, u'a');
    // Every x becomes an e followed by a combining accent, so the string has 3,000 UTF-16 units.
    const QString accented = QString(1500, u'x').replace(u'x', QStringLiteral("e\u0301")); // 1,500 characters
    // The limit is 2,000 characters as a reader counts them, not UTF-16 units. The accented text
    // has 3,000 units but 1,500 characters and stays whole. Twice that is 3,000 characters, so it
    // is cut to 1,500 plus 500 more, and those 500 are the left(1000) units. The ellipsis is added
    // after the limit, and text of exactly 2,000 characters gets none.
    const Case cases[] = {
        {a2000 + QStringLiteral("b"), a2000 + QStringLiteral("…")},
        {a2000, a2000},
        {accented, accented},
        {accented + accented, accented + accented.left(1000) + QStringLiteral("…")},
    };
    for (const Case& c : cases) {
        item.message = c.message;
        EXPECT_EQ(Activity::keptCard(item).message, c.kept) << c.message.size();
    }

    // Only the message is cut: a preview of the card's own length stays whole.
    item.preview = QString(3000, u'p');
    const Loop kept = Activity::keptCard(item);
    EXPECT_EQ(kept.preview, item.preview);
    EXPECT_FALSE(kept.draft || kept.originalDraft || kept.modelDraft || kept.draftEditedAt ||
                 kept.droppedRecipients || kept.bccSender || kept.sendInterrupted || kept.sendStartedAt ||
                 kept.sendAt || kept.hold || kept.judgment || kept.agentDraft || kept.agentRun);
    // Everything else stays as it was.
    Loop expected = item;
    // Taken from the result because the cut was checked above; the item still holds the last row's
    // overlong message.
    expected.message = kept.message;
    expected.draft = expected.originalDraft = expected.modelDraft = std::nullopt;
    expected.draftEditedAt = expected.sendStartedAt = expected.sendAt = std::nullopt;
    expected.droppedRecipients.reset();
    expected.bccSender = expected.sendInterrupted = std::nullopt;
    expected.hold.reset();
    expected.judgment.reset();
    expected.agentDraft.reset();
    expected.agentRun.reset();
    EXPECT_EQ(kept, expected);
}

TEST(ActivityKeepRecent, DropsEntriesNinetyDaysOldKeepingOrder) {
    const Timestamp now{900000000};
    // Ninety days are 90 × 86,400 = 7,776,000 seconds. An entry one second younger stays and one
    // of exactly that age goes. Entries dated after now stay as well.
    std::vector<Activity> list{
        entry(Kind::nudged, QStringLiteral("young"), {}, now - 7775999),
        entry(Kind::nudged, QStringLiteral("exact"), {}, now - 7776000),
        entry(Kind::nudged, QStringLiteral("older"), {}, now - 9000000),
        entry(Kind::nudged, QStringLiteral("new"), {}, now),
        entry(Kind::nudged, QStringLiteral("later"), {}, now + 50),
    };
    const std::vector<Activity> kept = Activity::keepRecent(list, now);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].counterpart, QStringLiteral("young"));
    EXPECT_EQ(kept[1].counterpart, QStringLiteral("new"));
    EXPECT_EQ(kept[2].counterpart, QStringLiteral("later"));
}

TEST(ActivityKeepRecent, KeepsEveryEntryOfTheWindowHoweverMany) {
    const Timestamp now{900000000};
    // The entries are identical but for the first, so this also shows that equal entries are not
    // merged. The marked first one shows that nothing is trimmed from the front.
    std::vector<Activity> list(6000, entry(Kind::nudged, QStringLiteral("Ann"), {}, now - 60));
    list.front().counterpart = QStringLiteral("first");
    const std::vector<Activity> kept = Activity::keepRecent(list, now);
    ASSERT_EQ(kept.size(), 6000u);
    EXPECT_EQ(kept.front().counterpart, QStringLiteral("first"));
}

TEST(ActivityCodec, RoundTripsAndLeavesOutAbsentFields) {
    // The optional fields are filled in below, so a field that the encoder or the decoder forgets
    // makes the comparison fail.
    Activity full = entry(Kind::allowed, QStringLiteral("Claude Code"), QStringLiteral("Wants to run make"));
    full.text = QStringLiteral("one\ntwo");
    full.place = QStringLiteral("brenvix");
    full.count = 2;
    // A fraction, to show that times are not rounded to whole seconds on the way through JSON.
    full.until = Timestamp{12.5};
    full.gmail = *test::fullLoop(2).gmail;
    full.slack = *test::fullLoop(2).slack;
    full.card = test::fullLoop(3);
    full.judged = true;
    full.allowedRule = Activity::AllowedRule{QStringLiteral("Bash(make:*)"), QStringLiteral("/src/b"), true};
    full.prepFor = QStringLiteral("Board meeting");
    full.cardForgotten = true;
    const auto text = encodeJson(full);
    ASSERT_TRUE(text);
    const auto back = decodeJson<Activity>(*text);
    ASSERT_TRUE(back) << back.error().message().toStdString();
    EXPECT_EQ(*back, full);
    // Equal entries must have equal hashes.
    EXPECT_EQ(hashOf(*back), hashOf(full));
    EXPECT_EQ(*encodeJson(*back), *text); // read and written back, byte for byte

    const auto bare = encodeJson(entry(Kind::prepped, {}, QStringLiteral("T")));
    ASSERT_TRUE(bare);
    // Absent fields are left out, not written as null, while the empty counterpart stays because
    // it is a required field. The order of the keys and the whole number 1000 are pinned too.
    EXPECT_EQ(*bare, QByteArray(R"({"id":"7C1B5E2A-0000-4000-8000-000000000001","at":1000,"kind":"prepped",)"
                                R"("source":"gmail","counterpart":"","title":"T"})"));
    // An unknown kind, and in the next check a missing title, make a single entry fail to decode.
    // The list loader relies on such failures to drop bad entries one by one.
    EXPECT_FALSE(decodeJson<Activity>(R"({"id":"x","at":1,"kind":"waved","source":"gmail","counterpart":"",)"
                                      R"("title":""})"));
    EXPECT_FALSE(decodeJson<Activity>(R"({"id":"x","at":1,"kind":"nudged","source":"gmail","counterpart":""})"));
}

class ActivityFileTest : public test::SealedFolderHome {
  protected:
    // Passes the function that gives the log's location, so path_ is the same file that a model on
    // this folder reads and writes.
    void SetUp() override { setUpSealedFolder(&ActivityFile::location); }
};

TEST_F(ActivityFileTest, SavesSealedAndLoadsBack) {
    EXPECT_EQ(path_, folder_ + QStringLiteral("/activity.json"));
    // A missing file is an empty log, not an error.
    EXPECT_TRUE(ActivityFile::load(path_).empty()); // no file yet
    std::vector<Activity> list{entry(Kind::nudged, QStringLiteral("Ann"), QStringLiteral("é")),
                               entry(Kind::sent, QStringLiteral("Bob"), QStringLiteral("B"))};
    // A full card on one entry sends nested data through the sealed file as well.
    list[1].card = test::fullLoop(4);
    ASSERT_TRUE(ActivityFile::save(list, path_));
    EXPECT_FALSE(test::contents(path_).contains("Ann")); // sealed on disk
    EXPECT_EQ(ActivityFile::load(path_), list);
}

TEST_F(ActivityFileTest, DropsEntriesThatDoNotDecodeAndSetsAsideWhatIsNoList) {
    // Just the middle entry can be decoded: the first has an unknown kind and the last has no
    // title.
    const QByteArray plain =
        R"([{"id":"a","at":1,"kind":"waved","source":"gmail","counterpart":"","title":"x"},)"
        R"({"id":"b","at":2,"kind":"nudged","source":"slack","counterpart":"Ann","title":"y"},)"
        R"({"id":"c","at":3,"kind":"nudged","source":"slack","counterpart":"Ann"}])";
    // Written through the store instead of as raw bytes, so that load can open the file and the
    // failure lies in the entries alone.
    ASSERT_TRUE(JSONFileStore::write(plain, path_, QStringLiteral("activity")));
    const std::vector<Activity> loaded = ActivityFile::load(path_);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].id, QStringLiteral("b"));

    // The file with the entries left out was kept as it was.
    QStringList left = files();
    // What remains after taking out the log's own name must be the one copy that still holds the
    // dropped entries.
    left.removeAll(QStringLiteral("activity.json"));
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left[0].startsWith(QStringLiteral("activity-unreadable-"))) << left[0].toStdString();

    // Valid JSON, but an object where a list is expected, so no entry can be rescued.
    ASSERT_TRUE(JSONFileStore::write(R"({"not":"a list"})", path_, QStringLiteral("activity")));
    test::LogCapture log;
    EXPECT_TRUE(ActivityFile::load(path_).empty());
    left = files();
    // The copy from the first load is still there and a second one has joined it. Since every name
    // has to carry the prefix, the log's own file must be gone.
    ASSERT_EQ(left.size(), 2);
    for (const QString& name : left)
        EXPECT_TRUE(name.startsWith(QStringLiteral("activity-unreadable-"))) << name.toStdString();
}

TEST_F(ActivityFileTest, NonFiniteDateFailsTheSaveAndKeepsTheFile) {
    std::vector<Activity> list{entry(Kind::nudged, QStringLiteral("Ann"), QStringLiteral("A"))};
    // A good file has to exist first, so that there is something the failed save could destroy.
    ASSERT_TRUE(ActivityFile::save(list, path_));
    const QByteArray before = test::contents(path_);

    list.push_back(entry(Kind::snoozed, QStringLiteral("Bob"), QStringLiteral("B")));
    // JSON has no way to write NaN, so this one entry makes encoding fail for the whole list.
    list.back().until = Timestamp{std::numeric_limits<double>::quiet_NaN()};
    test::LogCapture log;
    EXPECT_FALSE(ActivityFile::save(list, path_));
    // The same bytes as before show that the failure came before anything was written over the
    // file.
    EXPECT_EQ(test::contents(path_), before);
    EXPECT_TRUE(log.all().contains(QStringLiteral("Brenvix: failed to save activity: "))) << log.all().toStdString();
    EXPECT_EQ(ActivityFile::load(path_).size(), 1u);
}

TEST_F(ActivityFileTest, SideFilesOfMapsAndListsRoundTrip) {
    // The quote in the key checks that map keys are escaped: k"ey has to appear as k\"ey in the
    // file.
    TextMap<Activity> map{{QStringLiteral("k\"ey"), entry(Kind::nudged, QStringLiteral("Ann"), QStringLiteral("A"))}};
    const QString mapPath = folder_ + QStringLiteral("/map.json");
    ASSERT_TRUE(saveJSONFile(map, mapPath, QStringLiteral("prep steps")));
    const auto back = JSONFileStore::read(mapPath, QStringLiteral("prep steps"), true);
    ASSERT_TRUE(back);
    // The start is enough to show a JSON object with the escaped key and an entry as its value;
    // the codec test covers the rest of an entry.
    EXPECT_TRUE(back->startsWith(R"({"k\"ey":{"id":)")) << back->toStdString();
}

// What the worker holds for the file, read without waiting for it.
std::vector<Activity> onDisk(const QString& path) {
    // Goes to the store directly because ActivityFile::load also sees lists that are still waiting
    // to be written, which would hide a missing write.
    std::optional<LossyList<Activity>> entries = JSONFileStore::load<LossyList<Activity>>(path, QStringLiteral("activity"));
    // When nothing could be read the result is an empty list, so a comparison with a filled log
    // fails plainly.
    return entries ? std::vector<Activity>(*entries) : std::vector<Activity>();
}

TEST_F(ActivityFileTest, HandedInLogsLandNewestLastAndBeforeAWriteHere) {
    // Makes a log of n entries, so the length alone tells which of the lists handed in has reached
    // the file.
    auto log = [&](int n) {
        std::vector<Activity> entries;
        for (int i = 0; i < n; ++i)
            entries.push_back(entry(Kind::nudged, QStringLiteral("P%1").arg(i), QStringLiteral("t")));
        return entries;
    };
    // Several handed in at once: the file ends with the last of them.
    for (int n = 1; n <= 20; ++n)
        ActivityFile::saveLater(log(n), path_);
    // Needed because onDisk doesn't wait; without it an earlier list, or none at all, could be
    // found.
    ActivityFile::waitForWrites();
    EXPECT_EQ(onDisk(path_), log(20));

    // A write on this thread comes after what the worker still held.
    ActivityFile::saveLater(log(3), path_);
    // If the worker's three entries landed after this write, the file would end with the older
    // list.
    ASSERT_TRUE(ActivityFile::save(log(2), path_));
    EXPECT_EQ(onDisk(path_), log(2));

    // Reading the file sees what was last handed in.
    ActivityFile::saveLater(log(5), path_);
    // There is no wait before this load, so it has to take the pending list into account by
    // itself.
    EXPECT_EQ(ActivityFile::load(path_), log(5));
}

// Shares the sealed folder setup, so a model built on folder_ keeps its log at path_.
class ActivityModelTest : public ActivityFileTest {};

TEST_F(ActivityModelTest, AppendPrunesSavesAndLoadsAtStart) {
    // Declared outside the block because both models use it, and its clock carries on from the
    // first to the second.
    test::ModelWorld world(folder_);
    {
        OwnedModel modelOwned(world.env());
        AppModel& model = *modelOwned;
        // The model's own time is set by hand to the world's clock, so the ages used below are
        // exact.
        coreState(model).exactNow = world.clock.now();
        // The first entry is exactly 90 days old and therefore due to go, but it is the append
        // further down that has to remove it.
        listState(model).setActivity(
            {entry(Kind::nudged, QStringLiteral("old"), {}, coreState(model).exactNow - 7776000),
             entry(Kind::nudged, QStringLiteral("kept"), {}, coreState(model).exactNow - 10)});
        Activity added = entry(Kind::sent, QStringLiteral("new"), {}, coreState(model).exactNow);
        // An id of its own, so the value that append returns can be traced to this entry.
        added.id = QStringLiteral("NEW");
        EXPECT_EQ(data::appendActivity(model, added), QStringLiteral("NEW"));
        ASSERT_EQ(listState(model).activity().size(), 2u);
        EXPECT_EQ(listState(model).activity()[0].counterpart, QStringLiteral("kept"));
        EXPECT_EQ(listState(model).activity()[1].counterpart, QStringLiteral("new"));
        EXPECT_EQ(ActivityFile::load(path_), listState(model).activity());
    }
    // A model built later keeps what is still within 90 days of its clock.
    world.clock.advance(7776000 - 5);
    OwnedModel laterOwned(world.env());
    AppModel& later = *laterOwned;
    data::loadActivityLog(later);
    ASSERT_EQ(listState(later).activity().size(), 1u);
    EXPECT_EQ(listState(later).activity()[0].counterpart, QStringLiteral("new"));
}

TEST_F(ActivityModelTest, QuittingLeavesTheLastLogOnDisk) {
    test::ModelWorld world(folder_);
    std::vector<Activity> last;
    {
        OwnedModel modelOwned(world.env());
        AppModel& model = *modelOwned;
        coreState(model).exactNow = world.clock.now();
        for (int i = 0; i < 40; ++i) {
            Loop card = test::fullLoop(i);
            // Demo cards are not recorded, so without this the loop would log nothing and its
            // ASSERT would fail.
            card.isDemo = false;
            // Long messages make each save larger, so a write is more likely to be still pending
            // when the model goes away.
            card.message = QString(3000, u'm');
            ASSERT_TRUE(data::recordActivity(model, Kind::markedDone, card));
        }
        // Copied while the model exists, as the block's end destroys it.
        last = listState(model).activity();
    }
    // Reads without waiting, so it holds only if destroying the model finished the pending writes.
    EXPECT_EQ(onDisk(path_), last);
}

TEST_F(ActivityModelTest, RecordsCardsWithTheirDetails) {
    test::ModelWorld world(folder_);
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    // A fixed time, so that the recorded moment can be compared exactly.
    coreState(model).exactNow = Timestamp{70000};

    Loop demo = test::fullLoop(5);
    demo.isDemo = true;
    // A demo card gives no id and leaves the log untouched.
    EXPECT_FALSE(data::recordActivity(model, Kind::markedDone, demo));
    EXPECT_TRUE(listState(model).activity().empty());

    Loop mail = test::fullLoop(6);
    mail.isDemo = false;
    mail.source = LoopSource::gmail;
    // A draft in progress, which must not reach the log; the comparison with keptCard below would
    // show it.
    mail.draft = QStringLiteral("half written");
    ActivityDetails details;
    details.until = Timestamp{80000};
    const auto id = data::recordActivity(model, Kind::snoozed, mail, QStringLiteral("why"), details);
    ASSERT_TRUE(id);
    ASSERT_EQ(listState(model).activity().size(), 1u);
    // Refers to an entry inside the model's list. The next recording may move the entries, so the
    // checks through this reference come before it.
    const Activity& a = listState(model).activity()[0];
    EXPECT_EQ(a.id, *id);
    EXPECT_EQ(a.at, Timestamp{70000});
    EXPECT_EQ(a.counterpart, mail.counterpart);
    EXPECT_EQ(a.title, mail.title);
    EXPECT_EQ(a.text, QStringLiteral("why"));
    EXPECT_EQ(a.until, Timestamp{80000});
    EXPECT_EQ(a.gmail, std::optional<GmailRef>(*mail.gmail));
    ASSERT_TRUE(a.card);
    EXPECT_EQ(*a.card, Activity::keptCard(mail));
    EXPECT_FALSE(a.judged); // false is never stored
    EXPECT_FALSE(a.count);

    Loop agent = mail;
    // An entry for an agent's card keeps no card, unlike the mail above.
    agent.source = LoopSource::claudeCode;
    details.judged = true;
    ASSERT_TRUE(data::recordActivity(model, Kind::allowed, agent, std::nullopt, details));
    EXPECT_FALSE(listState(model).activity().back().card);
    EXPECT_EQ(listState(model).activity().back().judged, true);

    // The rule is attached to an entry already in the log, found by its id. The final comparison
    // shows that the file was updated too, not just the list in memory.
    data::attachAllowedRule(model, listState(model).activity().back().id, QStringLiteral("Bash(ls)"),
                            QStringLiteral("/p"));
    ASSERT_TRUE(listState(model).activity().back().allowedRule);
    EXPECT_EQ(ActivityFile::load(path_), listState(model).activity());
}

TEST_F(ActivityModelTest, GroupEntriesCountTheCards) {
    test::ModelWorld world(folder_);
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    Loop a = test::requiredOnlyLoop();
    a.counterpart = QStringLiteral("Ann");
    a.title = QStringLiteral("One");
    a.kind = LoopKind::followUp;
    Loop b = a;
    // Without a counterpart this card's line in the group text is the title alone, with no "name:
    // " before it.
    b.counterpart.clear();
    b.title = QStringLiteral("Two");
    Loop demo = a;
    demo.isDemo = true;

    // Nothing remains once the demo card is left out, so no entry is made.
    EXPECT_FALSE(data::recordGroupActivity(model, Kind::dismissed, {demo}, QStringLiteral("All")));
    ASSERT_TRUE(data::recordGroupActivity(model, Kind::dismissed, {a, demo}, QStringLiteral("All")));
    EXPECT_FALSE(listState(model).activity().back().count); // one card is a plain entry
    // The single card's own title is used, not the group title that was passed in.
    EXPECT_EQ(listState(model).activity().back().title, QStringLiteral("One"));

    ASSERT_TRUE(data::recordGroupActivity(model, Kind::stoppedWaiting, {a, b, demo}, QStringLiteral("All")));
    const Activity& group = listState(model).activity().back();
    // Three cards were passed in, but the demo card doesn't count.
    EXPECT_EQ(group.count, 2);
    EXPECT_EQ(group.counterpart, QStringLiteral("2 follow-ups"));
    EXPECT_EQ(group.title, QStringLiteral("All"));
    // One line per counted card, in the order given.
    EXPECT_EQ(group.text, QStringLiteral("Ann: One\nTwo"));
    EXPECT_FALSE(group.card);

    // The kinds now differ, so the group can't be called "2 follow-ups" and falls back to the
    // general word.
    b.kind = LoopKind::reply;
    ASSERT_TRUE(data::recordGroupActivity(model, Kind::dismissed, {a, b}, QStringLiteral("All")));
    EXPECT_EQ(listState(model).activity().back().counterpart, QStringLiteral("2 things"));
}

} // namespace
} // namespace brx
