// The observed fields of the app model: when a write notifies, the work that
// follows some writes, the kept lists, and the table the fields come from.

#include "model/AgentsState.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string_view>

namespace brx {
namespace {

using test::rankedReply;

TEST(FieldTable, HasEveryFieldOnceInDeclarationOrder) {
    EXPECT_EQ(kFieldCount, 394);
    EXPECT_EQ(kObservedFieldCount, 142);
    EXPECT_EQ(kPlainFieldCount, 251);
    EXPECT_EQ(kLazyFieldCount, 1);
    for (int i = 1; i < kFieldCount; ++i)
        EXPECT_LT(kFields[i - 1].number, kFields[i].number) << kFields[i].name;
    EXPECT_STREQ(kFields[0].name, "prefs");
    EXPECT_STREQ(kFields[kFieldCount - 1].name, "connectorGoneDoubted");
}

// The shared registrar's did-change notice of each observed field reaches the
// signal of the one state that holds the field, and no other signal.
TEST(FieldTable, EachNoticeReachesTheSignalOfItsOwnState) {
    AppModel model(test::modelEnv());
    const QObject* states[] = {&model.core(),   &model.list(), &model.sources(),
                               &model.agents(), &model.day(),  &model.sync()};
    std::map<QByteArray, std::unique_ptr<QSignalSpy>> spies; // by "state.signal"
    for (const QObject* state : states) {
        const QMetaObject* meta = state->metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal)
                spies[QByteArray(meta->className()) + "." + method.name()] =
                    std::make_unique<QSignalSpy>(state, ("2" + method.methodSignature()).constData());
        }
    }
    EXPECT_EQ(int(spies.size()), kObservedFieldCount);
    int observed = 0;
    for (const FieldInfo& field : kFields) {
        if (!std::string_view(field.kind).starts_with("observed"))
            continue;
        ++observed;
        for (auto& [name, spy] : spies)
            spy->clear();
        model.core().observationRegistrar.didSet(field.number);
        QByteArray heard;
        int notices = 0;
        for (auto& [name, spy] : spies) {
            notices += int(spy->count());
            if (spy->count() > 0)
                heard = name;
        }
        EXPECT_EQ(notices, 1) << field.name;
        EXPECT_TRUE(heard.endsWith(QByteArray(".") + field.name + "Changed"))
            << field.name << " reached " << heard.constData();
    }
    EXPECT_EQ(observed, kObservedFieldCount);
}

TEST(ObservedFields, ConstructionNotifiesNobodyAndGivesTheFirstValues) {
    AppModel model(test::modelEnv());
    EXPECT_EQ(model.core().pill(), Pill::initial());
    EXPECT_TRUE(model.core().loops().empty());
    EXPECT_EQ(model.core().nowMinute(), model.core().nowMinute().flooredToMinute());
    EXPECT_FALSE(model.core().pillRefreshHeld);
    EXPECT_FALSE(model.core().keptNeedsYou.hasValue());
    EXPECT_EQ(model.core().keptNeedsYou.generation(), 0);
}

TEST(ObservedFields, EqualWriteIsSilentButStillDoesItsWork) {
    AppModel model(test::modelEnv());
    model.day().setShutdownOverride(false); // the pill shows the bare count at any hour
    model.setPillRefreshHeld(true);
    model.addLoop(rankedReply("a"));
    model.core().pillRefreshHeld = false; // no refresh on giving back
    EXPECT_EQ(model.core().pill(), Pill::initial());

    QSignalSpy loops(&model.core(), &CoreState::loopsChanged);
    bool fired = false;
    auto handler = withTracking([&] { (void)model.core().loops(); }, [&] { fired = true; });
    model.core().setLoops(model.core().loops());
    EXPECT_EQ(loops.count(), 0);
    EXPECT_FALSE(fired);
    // The pill was refreshed all the same.
    EXPECT_EQ(model.core().pill().text, "1");

    // An in-place change notifies even when it changes nothing.
    model.core().mutateLoops([](std::vector<Loop>&) {});
    EXPECT_EQ(loops.count(), 1);
    EXPECT_TRUE(fired);
}

TEST(ObservedFields, NoticesGoOutAfterTheOutermostChange) {
    AppModel model(test::modelEnv());
    QSignalSpy loops(&model.core(), &CoreState::loopsChanged);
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
    QObject::connect(&model.core().keptNeedsYou, &KeptBase::generationChanged,
                     [&] { seen.push_back(model.needsYou().size()); });
    QObject::connect(&model.core(), &CoreState::loopsChanged,
                     [&] { seen.push_back(model.needsYou().size()); });
    model.addLoop(rankedReply("b"));
    ASSERT_FALSE(seen.empty());
    for (std::size_t n : seen)
        EXPECT_EQ(n, 2u);
    // And the cache that reader filled is the current one.
    EXPECT_EQ(model.needsYou().size(), 2u);
    model.closeLoop("a", "Marked done", false, false);
    EXPECT_EQ(model.needsYou().size(), 1u);
    EXPECT_EQ(model.core().pill().text, "1");
}

TEST(ObservedFields, EditingAnotherLoopMergesTheHeldCopyOnce) {
    AppModel model(test::modelEnv());
    model.addLoop(rankedReply("a"));
    model.core().setEditingLoopID(QString("a"));
    Loop copy = rankedReply("a");
    copy.title = "Copy";
    model.takeIncomingLoop(copy);
    QSignalSpy loops(&model.core(), &CoreState::loopsChanged);
    model.core().setEditingLoopID(QString("a")); // the same id: nothing
    EXPECT_EQ(model.core().deferredIncoming().size(), 1u);
    model.core().setEditingLoopID(QString("b")); // moved on: merged
    EXPECT_TRUE(model.core().deferredIncoming().empty());
    EXPECT_EQ(model.core().loops()[0].title, "Copy");
    EXPECT_EQ(loops.count(), 1);
}

TEST(KeptCaches, DroppedOnceByABurstAndOnlyByWhatTheyRead) {
    AppModel model(test::modelEnv());
    model.setPillRefreshHeld(true); // nothing reads the list but the test
    model.addLoop(rankedReply("a"));
    (void)model.needsYou();
    (void)model.promiseGroups();
    const qint64 needs = model.core().keptNeedsYou.generation();
    const qint64 groups = model.core().keptPromiseGroups.generation();

    model.addLoop(rankedReply("b"));
    model.changeLoop("b", [](Loop& l) { l.title = "x"; });
    EXPECT_EQ(model.core().keptNeedsYou.generation(), needs + 1);
    EXPECT_EQ(model.core().keptPromiseGroups.generation(), groups + 1); // chained
    EXPECT_FALSE(model.core().keptNeedsYou.hasValue());
    EXPECT_EQ(model.needsYou().size(), 2u);

    // A field the list did not read leaves it in place.
    model.core().setFocusedLoopID(QString("b"));
    EXPECT_TRUE(model.core().keptNeedsYou.hasValue());
    EXPECT_EQ(model.core().keptNeedsYou.generation(), needs + 1);

    // An empty result is kept like any other.
    model.closeLoop("a", "Marked done", false, false);
    model.closeLoop("b", "Marked done", false, false);
    EXPECT_TRUE(model.needsYou().empty());
    EXPECT_TRUE(model.core().keptNeedsYou.hasValue());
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
    model.core().exactNow = Timestamp{1000};
    // The error's time is stamped again even when the text is the same.
    model.list().setLastError(QString("Couldn't read mail. Try again."));
    model.list().lastErrorSource = ErrorSource{};
    EXPECT_EQ(model.list().lastErrorAt, Timestamp{1000});
    model.core().exactNow = Timestamp{2000};
    QSignalSpy errors(&model.list(), &ListState::lastErrorChanged);
    model.list().setLastError(QString("Couldn't read mail. Try again."));
    EXPECT_EQ(errors.count(), 0);
    EXPECT_EQ(model.list().lastErrorAt, Timestamp{2000});
    model.list().setLastError(std::nullopt);
    EXPECT_FALSE(model.list().lastErrorAt);
    EXPECT_FALSE(model.list().lastErrorSource);

    // Closing the history, even when closed, forgets the book's page.
    model.list().setBookTurnedTo(Book::Page{});
    model.list().setHistoryOpen(false);
    EXPECT_FALSE(model.list().bookTurnedTo());

    // The person page.
    const Person ana{"Ana", QString("ana@example.com"), std::nullopt};
    model.list().setPersonOpen(ana);
    model.list().setPageItemID(QString("x"));
    model.list().setPersonReturn(PersonReturn{});
    model.list().setPersonOpen(ana); // the same person: both kept
    EXPECT_TRUE(model.list().pageItemID());
    EXPECT_TRUE(model.list().personReturn());
    model.list().setPersonOpen(std::nullopt);
    EXPECT_FALSE(model.list().pageItemID());
    EXPECT_FALSE(model.list().personReturn());
    model.list().setPageItemID(QString("y"));
    model.list().setPersonReturn(PersonReturn{});
    model.list().setPersonOpen(std::nullopt); // already absent: only the way back goes
    EXPECT_TRUE(model.list().pageItemID());
    EXPECT_FALSE(model.list().personReturn());

    // Interactions give the relationships.
    Interaction i{"l1", "ana@example.com", "Ana", LoopSource::gmail, LoopKind::reply, Interaction::Outcome::answered,
                  Timestamp{1}, Timestamp{2}, std::nullopt};
    model.list().setInteractions({i, i});
    EXPECT_EQ(model.list().relationships().at("ana@example.com").answered, 2);
}

} // namespace
} // namespace brx

namespace brx {
namespace {

TEST(KeptCaches, HistoryByPersonIsRebuiltAfterTheLogChanges) {
    AppModel model(test::modelEnv());
    Activity entry;
    entry.counterpart = "Ana Lima";
    model.list().setActivity({entry});
    const HistoryByPerson* first = &model.historyByPerson();
    EXPECT_EQ(first->count, 1);
    EXPECT_EQ(first->byName.at("ana lima"), (HistoryByPerson::Positions{0}));
    // A second read without a change reuses the index.
    EXPECT_EQ(&model.historyByPerson(), first);
    EXPECT_EQ(model.list().keptHistoryByPerson->count, 1);

    model.list().mutateActivity([&](std::vector<Activity>& log) { log.push_back(entry); });
    EXPECT_FALSE(model.list().keptHistoryByPerson); // dropped by the write
    EXPECT_EQ(model.historyByPerson().byName.at("ana lima"), (HistoryByPerson::Positions{0, 1}));
}

} // namespace
} // namespace brx
