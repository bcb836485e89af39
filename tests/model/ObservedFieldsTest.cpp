// The observed fields of the app model: when a write notifies, the work that
// follows some writes, the kept lists, and the table the fields come from.

#include "model/AppModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::rankedReply;

TEST(FieldTable, HasEveryFieldOnceInDeclarationOrder) {
    EXPECT_EQ(kFieldCount, 369);
    EXPECT_EQ(kObservedFieldCount, 140);
    EXPECT_EQ(kPlainFieldCount, 228);
    EXPECT_EQ(kLazyFieldCount, 1);
    for (int i = 1; i < kFieldCount; ++i)
        EXPECT_LT(kFields[i - 1].number, kFields[i].number) << kFields[i].name;
    EXPECT_STREQ(kFields[0].name, "prefs");
    EXPECT_STREQ(kFields[kFieldCount - 1].name, "observationRegistrar");
}

TEST(ObservedFields, ConstructionNotifiesNobodyAndGivesTheFirstValues) {
    AppModel model(test::modelEnv());
    EXPECT_EQ(model.pill(), Pill::initial());
    EXPECT_TRUE(model.loops().empty());
    EXPECT_EQ(model.nowMinute(), model.nowMinute().flooredToMinute());
    EXPECT_FALSE(model.pillRefreshHeld);
    EXPECT_FALSE(model.keptNeedsYou.hasValue());
    EXPECT_EQ(model.keptNeedsYou.generation(), 0);
}

TEST(ObservedFields, EqualWriteIsSilentButStillDoesItsWork) {
    AppModel model(test::modelEnv());
    model.setShutdownOverride(false); // the pill shows the bare count at any hour
    model.setPillRefreshHeld(true);
    model.addLoop(rankedReply("a"));
    model.pillRefreshHeld = false; // no refresh on giving back
    EXPECT_EQ(model.pill(), Pill::initial());

    QSignalSpy loops(&model, &AppModel::loopsChanged);
    bool fired = false;
    auto handler = withTracking([&] { (void)model.loops(); }, [&] { fired = true; });
    model.setLoops(model.loops());
    EXPECT_EQ(loops.count(), 0);
    EXPECT_FALSE(fired);
    // The pill was refreshed all the same.
    EXPECT_EQ(model.pill().text, "1");

    // An in-place change notifies even when it changes nothing.
    model.mutateLoops([](std::vector<Loop>&) {});
    EXPECT_EQ(loops.count(), 1);
    EXPECT_TRUE(fired);
}

TEST(ObservedFields, NoticesGoOutAfterTheOutermostChange) {
    AppModel model(test::modelEnv());
    QSignalSpy loops(&model, &AppModel::loopsChanged);
    {
        ChangeScope batch;
        model.addLoop(rankedReply("a"));
        model.addLoop(rankedReply("b"));
        EXPECT_EQ(loops.count(), 0);
    }
    EXPECT_EQ(loops.count(), 1);
}

TEST(ObservedFields, ReaderOnTheChangeSignalSeesTheFreshList) {
    AppModel model(test::modelEnv());
    model.addLoop(rankedReply("a"));
    EXPECT_EQ(model.needsYou().size(), 1u);
    std::vector<std::size_t> seen;
    QObject::connect(&model.keptNeedsYou, &KeptBase::generationChanged, [&] { seen.push_back(model.needsYou().size()); });
    QObject::connect(&model, &AppModel::loopsChanged, [&] { seen.push_back(model.needsYou().size()); });
    model.addLoop(rankedReply("b"));
    ASSERT_FALSE(seen.empty());
    for (std::size_t n : seen)
        EXPECT_EQ(n, 2u);
    // And the cache that reader filled is the current one.
    EXPECT_EQ(model.needsYou().size(), 2u);
    model.closeLoop("a", "Marked done", false, false);
    EXPECT_EQ(model.needsYou().size(), 1u);
    EXPECT_EQ(model.pill().text, "1");
}

TEST(ObservedFields, EditingAnotherLoopMergesTheHeldCopyOnce) {
    AppModel model(test::modelEnv());
    model.addLoop(rankedReply("a"));
    model.setEditingLoopID(QString("a"));
    Loop copy = rankedReply("a");
    copy.title = "Copy";
    model.takeIncomingLoop(copy);
    QSignalSpy loops(&model, &AppModel::loopsChanged);
    model.setEditingLoopID(QString("a")); // the same id: nothing
    EXPECT_EQ(model.deferredIncoming().size(), 1u);
    model.setEditingLoopID(QString("b")); // moved on: merged
    EXPECT_TRUE(model.deferredIncoming().empty());
    EXPECT_EQ(model.loops()[0].title, "Copy");
    EXPECT_EQ(loops.count(), 1);
}

TEST(KeptCaches, DroppedOnceByABurstAndOnlyByWhatTheyRead) {
    AppModel model(test::modelEnv());
    model.setPillRefreshHeld(true); // nothing reads the list but the test
    model.addLoop(rankedReply("a"));
    (void)model.needsYou();
    (void)model.promiseGroups();
    const qint64 needs = model.keptNeedsYou.generation();
    const qint64 groups = model.keptPromiseGroups.generation();

    model.addLoop(rankedReply("b"));
    model.changeLoop("b", [](Loop& l) { l.title = "x"; });
    EXPECT_EQ(model.keptNeedsYou.generation(), needs + 1);
    EXPECT_EQ(model.keptPromiseGroups.generation(), groups + 1); // chained
    EXPECT_FALSE(model.keptNeedsYou.hasValue());
    EXPECT_EQ(model.needsYou().size(), 2u);

    // A field the list did not read leaves it in place.
    model.setFocusedLoopID(QString("b"));
    EXPECT_TRUE(model.keptNeedsYou.hasValue());
    EXPECT_EQ(model.keptNeedsYou.generation(), needs + 1);

    // An empty result is kept like any other.
    model.closeLoop("a", "Marked done", false, false);
    model.closeLoop("b", "Marked done", false, false);
    EXPECT_TRUE(model.needsYou().empty());
    EXPECT_TRUE(model.keptNeedsYou.hasValue());
}

TEST(KeptCaches, NonFiniteRankSortsLastWithoutHarm) {
    AppModel model(test::modelEnv());
    model.addLoop(rankedReply("nan", std::nan("")));
    model.addLoop(rankedReply("low", 0.1));
    model.addLoop(rankedReply("high", 0.9));
    const std::vector<Loop>& list = model.needsYou();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].id, "high");
    EXPECT_EQ(list[1].id, "low");
    EXPECT_EQ(list[2].id, "nan");
}

} // namespace
} // namespace brx

namespace brx {
namespace {

TEST(AfterChangeWork, FollowsTheWrittenField) {
    AppModel model(test::modelEnv());
    model.exactNow = Timestamp{1000};
    // The error's time is stamped again even when the text is the same.
    model.setLastError(QString("Couldn't read mail. Try again."));
    model.lastErrorSource = ErrorSource{};
    EXPECT_EQ(model.lastErrorAt, Timestamp{1000});
    model.exactNow = Timestamp{2000};
    QSignalSpy errors(&model, &AppModel::lastErrorChanged);
    model.setLastError(QString("Couldn't read mail. Try again."));
    EXPECT_EQ(errors.count(), 0);
    EXPECT_EQ(model.lastErrorAt, Timestamp{2000});
    model.setLastError(std::nullopt);
    EXPECT_FALSE(model.lastErrorAt);
    EXPECT_FALSE(model.lastErrorSource);

    // Closing the history, even when closed, forgets the book's page.
    model.setBookTurnedTo(Book::Page{});
    model.setHistoryOpen(false);
    EXPECT_FALSE(model.bookTurnedTo());

    // The person page.
    const Person ana{"Ana", QString("ana@example.com"), std::nullopt};
    model.setPersonOpen(ana);
    model.setPageItemID(QString("x"));
    model.setPersonReturn(PersonReturn{});
    model.setPersonOpen(ana); // the same person: both kept
    EXPECT_TRUE(model.pageItemID());
    EXPECT_TRUE(model.personReturn());
    model.setPersonOpen(std::nullopt);
    EXPECT_FALSE(model.pageItemID());
    EXPECT_FALSE(model.personReturn());
    model.setPageItemID(QString("y"));
    model.setPersonReturn(PersonReturn{});
    model.setPersonOpen(std::nullopt); // already absent: only the way back goes
    EXPECT_TRUE(model.pageItemID());
    EXPECT_FALSE(model.personReturn());

    // Interactions give the relationships.
    Interaction i{"l1", "ana@example.com", "Ana", LoopSource::gmail, LoopKind::reply, Interaction::Outcome::answered,
                  Timestamp{1}, Timestamp{2}, std::nullopt};
    model.setInteractions({i, i});
    EXPECT_EQ(model.relationships().at("ana@example.com").answered, 2);
}

} // namespace
} // namespace brx

namespace brx {
namespace {

TEST(KeptCaches, HistoryByPersonIsRebuiltAfterTheLogChanges) {
    AppModel model(test::modelEnv());
    Activity entry;
    entry.counterpart = "Ana Lima";
    model.setActivity({entry});
    const HistoryByPerson* first = &model.historyByPerson();
    EXPECT_EQ(first->count, 1);
    EXPECT_EQ(first->byName.at("ana lima"), (HistoryByPerson::Positions{0}));
    // A second read without a change reuses the index.
    EXPECT_EQ(&model.historyByPerson(), first);
    EXPECT_EQ(model.keptHistoryByPerson->count, 1);

    model.mutateActivity([&](std::vector<Activity>& log) { log.push_back(entry); });
    EXPECT_FALSE(model.keptHistoryByPerson); // dropped by the write
    EXPECT_EQ(model.historyByPerson().byName.at("ana lima"), (HistoryByPerson::Positions{0, 1}));
}

} // namespace
} // namespace brx
