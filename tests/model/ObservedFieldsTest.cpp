// The observed fields of the app model: when a write notifies, the work that
// follows some writes, the kept lists, and the table the fields come from.

#include "foundation/Kept.h"
#include "foundation/Observation.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLists.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Pill.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/HistoryByPerson.h"
#include "model/records/Interaction.h"
#include "model/records/Person.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace brx {
namespace {

using test::rankedReply;

// Pins down when a write to the model tells its readers, and what else that write sets off. Apart
// from the first test, which reads only the static field table, each test builds its own model,
// writes through the state objects or the model functions, and then compares signal counts,
// kept-list generations and values. The table comes first because the routing test after it sends
// one notice for each observed row. A QSignalSpy counts from the moment it is made, so its place
// among the setup writes decides what it sees.
TEST(FieldTable, HasEveryFieldOnceInDeclarationOrder) {
    // The three kinds add up to the total: 144 + 257 + 1 = 402. Adding a field, or changing its
    // kind, therefore means editing two of these numbers together.
    EXPECT_EQ(kFieldCount, 402);
    EXPECT_EQ(kObservedFieldCount, 144);
    EXPECT_EQ(kPlainFieldCount, 257);
    EXPECT_EQ(kLazyFieldCount, 1);
    // Strictly rising numbers rule out duplicates as well as disorder, so comparing each row with
    // the one before it is enough.
    for (int i = 1; i < kFieldCount; ++i)
        EXPECT_LT(kFields[i - 1].number, kFields[i].number) << kFields[i].name;
    // The numbers would still rise if a row were lost at either end, so the two end names are
    // fixed by hand.
    EXPECT_STREQ(kFields[0].name, "prefs");
    EXPECT_STREQ(kFields[kFieldCount - 1].name, "keyringNoticeHidden");
}

// The shared registrar's did-change notice of each observed field reaches the
// signal of the one state that holds the field, and no other signal.
TEST(FieldTable, EachNoticeReachesTheSignalOfItsOwnState) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    // These states must hold all the observed fields between them. Leaving out one that has
    // signals lowers the spy count and leaves its fields with no notice heard.
    const QObject* states[] = {&coreState(model),   &listState(model), &sourcesState(model),
                               &agentsState(model), &dayState(model),  &syncState(model)};
    std::map<QByteArray, std::unique_ptr<QSignalSpy>> spies; // by "state.signal"
    for (const QObject* state : states) {
        const QMetaObject* meta = state->metaObject();
        // Starting at methodOffset() skips inherited methods such as QObject's destroyed, so only
        // signals declared by the state class itself get a spy.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            // Slots and invokable methods are in the same list and are passed over. The 2 put
            // before the signature is the prefix Qt's SIGNAL macro adds, which the text form of
            // the QSignalSpy constructor expects.
            if (method.methodType() == QMetaMethod::Signal)
                spies[QByteArray(meta->className()) + "." + method.name()] =
                    std::make_unique<QSignalSpy>(state, ("2" + method.methodSignature()).constData());
        }
    }
    // The keys leave out the parameters, so two overloads of one signal in the same class would
    // share an entry and lower this count.
    EXPECT_EQ(int(spies.size()), kObservedFieldCount);
    int observed = 0;
    for (const FieldInfo& field : kFields) {
        if (!std::string_view(field.kind).starts_with("observed"))
            continue;
        ++observed;
        // The spies live through the whole loop, so notices from earlier fields must be wiped
        // before the next one is sent.
        for (auto& [name, spy] : spies)
            spy->clear();
        // The notice is sent by number alone and no field is written, so only the routing from
        // number to signal is tested. The core state's registrar serves fields of the other states
        // too.
        coreState(model).observationRegistrar.didSet(field.number);
        QByteArray heard;
        int notices = 0;
        for (auto& [name, spy] : spies) {
            notices += int(spy->count());
            if (spy->count() > 0)
                heard = name;
        }
        // The sum runs over the spies of all six states, so a notice that reaches nobody (0) fails
        // just like one that reaches two signals (2).
        EXPECT_EQ(notices, 1) << field.name;
        // The key begins with the class name, so only its end is compared: a field named loops
        // must end in .loopsChanged. The dot keeps a longer name with the same ending from
        // matching.
        EXPECT_TRUE(heard.endsWith(QByteArray(".") + field.name + "Changed"))
            << field.name << " reached " << heard.constData();
    }
    // Keeps the loop from passing without having tested anything, should the kind texts stop
    // matching the prefix.
    EXPECT_EQ(observed, kObservedFieldCount);
}

TEST(ObservedFields, ConstructionNotifiesNobodyAndGivesTheFirstValues) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    EXPECT_EQ(coreState(model).pill(), Pill::initial());
    EXPECT_TRUE(coreState(model).loops().empty());
    // Flooring a whole minute changes nothing, so equality with its own floor shows that the first
    // value carries no seconds.
    EXPECT_EQ(coreState(model).nowMinute(), coreState(model).nowMinute().flooredToMinute());
    EXPECT_FALSE(coreState(model).pillRefreshHeld);
    EXPECT_FALSE(coreState(model).keptNeedsYou.hasValue());
    // The generation goes up when a filled list is dropped, so 0 shows that construction did not
    // build the list and throw it away again.
    EXPECT_EQ(coreState(model).keptNeedsYou.generation(), 0);
}

TEST(ObservedFields, EqualWriteIsSilentButStillDoesItsWork) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    dayState(model).setShutdownOverride(false); // the pill shows the bare count at any hour
    setPillRefreshHeld(model, true);
    addLoop(model, rankedReply("a"));
    coreState(model).pillRefreshHeld = false; // no refresh on giving back
    // Shows that the pill is out of date at this point, so the text "1" further down must come
    // from the equal write.
    EXPECT_EQ(coreState(model).pill(), Pill::initial());

    QSignalSpy loops(&coreState(model), &CoreState::loopsChanged);
    bool fired = false;
    // The first function reads loops so that the tracking covers that field, and the second runs
    // when the field notifies. The result is discarded because only the act of reading matters.
    auto handler = withTracking([&] { (void)coreState(model).loops(); }, [&] { fired = true; });
    coreState(model).setLoops(coreState(model).loops());
    EXPECT_EQ(loops.count(), 0);
    EXPECT_FALSE(fired);
    // The pill was refreshed all the same.
    EXPECT_EQ(coreState(model).pill().text, "1");

    // An in-place change notifies even when it changes nothing.
    coreState(model).mutateLoops([](std::vector<Loop>&) {});
    EXPECT_EQ(loops.count(), 1);
    EXPECT_TRUE(fired);
}

TEST(ObservedFields, NoticesGoOutAfterTheOutermostChange) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    QSignalSpy loops(&coreState(model), &CoreState::loopsChanged);
    {
        // The scope holds the notices back until its closing brace, where two changes to the same
        // field come out as one notice. Without the inner braces it would last to the end of the
        // test and the count would still be 0 at the final check.
        ChangeScope batch;
        addLoop(model, rankedReply("a"));
        addLoop(model, rankedReply("b"));
        EXPECT_EQ(loops.count(), 0);
    }
    EXPECT_EQ(loops.count(), 1);
}

TEST(ObservedFields, ReaderOnTheChangeSignalSeesTheFreshList) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    addLoop(model, rankedReply("a"));
    // Fills the kept list with one item, so that the next addLoop has a stale list to get rid of.
    EXPECT_EQ(needsYou(model).size(), 1u);
    std::vector<std::size_t> seen;
    // A reader hangs on each of the two notices because either may arrive first. Whichever does
    // must already find the old list dropped; otherwise it would record 1 instead of 2.
    QObject::connect(&coreState(model).keptNeedsYou, &KeptBase::generationChanged,
                     [&] { seen.push_back(needsYou(model).size()); });
    QObject::connect(&coreState(model), &CoreState::loopsChanged,
                     [&] { seen.push_back(needsYou(model).size()); });
    addLoop(model, rankedReply("b"));
    // With no reads recorded the loop below would pass unchecked. How many reads there are is left
    // open.
    ASSERT_FALSE(seen.empty());
    for (std::size_t n : seen)
        EXPECT_EQ(n, 2u);
    // And the cache that reader filled is the current one.
    EXPECT_EQ(needsYou(model).size(), 2u);
    closeLoop(model, "a", "Marked done", false, false);
    EXPECT_EQ(needsYou(model).size(), 1u);
    EXPECT_EQ(coreState(model).pill().text, "1");
}

TEST(ObservedFields, EditingAnotherLoopMergesTheHeldCopyOnce) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    addLoop(model, rankedReply("a"));
    coreState(model).setEditingLoopID(QString("a"));
    Loop copy = rankedReply("a");
    copy.title = "Copy";
    // Loop "a" is being edited, so the incoming copy is set aside in deferredIncoming and the list
    // keeps its own version for now.
    takeIncomingLoop(model, copy);
    QSignalSpy loops(&coreState(model), &CoreState::loopsChanged);
    coreState(model).setEditingLoopID(QString("a")); // the same id: nothing
    EXPECT_EQ(coreState(model).deferredIncoming().size(), 1u);
    coreState(model).setEditingLoopID(QString("b")); // moved on: merged
    EXPECT_TRUE(coreState(model).deferredIncoming().empty());
    EXPECT_EQ(coreState(model).loops()[0].title, "Copy");
    // The copy carries the same id, so the merge updates the entry at index 0, and being a single
    // list change it sends one notice.
    EXPECT_EQ(loops.count(), 1);
}

TEST(KeptCaches, DroppedOnceByABurstAndOnlyByWhatTheyRead) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    setPillRefreshHeld(model, true); // nothing reads the list but the test
    addLoop(model, rankedReply("a"));
    (void)needsYou(model);
    (void)promiseGroups(model);
    // Both lists are read before this because only a filled list can be dropped. The generations
    // are noted as a baseline, so the checks below use differences and not absolute numbers.
    const qint64 needs = coreState(model).keptNeedsYou.generation();
    const qint64 groups = coreState(model).keptPromiseGroups.generation();

    addLoop(model, rankedReply("b"));
    changeLoop(model, "b", [](Loop& l) { l.title = "x"; });
    // Two writes raise the generation by one: the first drops the filled list, and the second
    // finds nothing to drop because nobody has read it in between.
    EXPECT_EQ(coreState(model).keptNeedsYou.generation(), needs + 1);
    EXPECT_EQ(coreState(model).keptPromiseGroups.generation(), groups + 1); // chained
    EXPECT_FALSE(coreState(model).keptNeedsYou.hasValue());
    // This read also fills the list again, which gives the next check a value that could be lost.
    EXPECT_EQ(needsYou(model).size(), 2u);

    // A field the list did not read leaves it in place.
    coreState(model).setFocusedLoopID(QString("b"));
    EXPECT_TRUE(coreState(model).keptNeedsYou.hasValue());
    EXPECT_EQ(coreState(model).keptNeedsYou.generation(), needs + 1);

    // An empty result is kept like any other.
    closeLoop(model, "a", "Marked done", false, false);
    closeLoop(model, "b", "Marked done", false, false);
    EXPECT_TRUE(needsYou(model).empty());
    // Having a value is separate from having items. If empty counted as missing, the list would be
    // built again on each read.
    EXPECT_TRUE(coreState(model).keptNeedsYou.hasValue());
}

TEST(KeptCaches, NonFiniteRankSortsLastWithoutHarm) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    // NaN compares false with every number, so a plain less-than on the rank would break the
    // ordering rules that std::sort requires. The loop is added first, so insertion order alone
    // would leave it at the front.
    addLoop(model, rankedReply("nan", std::nan("")));
    addLoop(model, rankedReply("low", 0.1));
    addLoop(model, rankedReply("high", 0.9));
    const std::vector<Loop>& list = needsYou(model);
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
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    // The error's time is taken from exactNow, so setting that by hand gives stamps that can be
    // compared exactly.
    coreState(model).exactNow = Timestamp{1000};
    // The error's time is stamped again even when the text is the same.
    listState(model).setLastError(QString("Couldn't read mail. Try again."));
    // Filled in by hand so that clearing the error further down has a source to remove.
    listState(model).lastErrorSource = ErrorSource{};
    EXPECT_EQ(listState(model).lastErrorAt, Timestamp{1000});
    coreState(model).exactNow = Timestamp{2000};
    QSignalSpy errors(&listState(model), &ListState::lastErrorChanged);
    listState(model).setLastError(QString("Couldn't read mail. Try again."));
    // An equal text sends no signal, yet the stamp moves from 1000 to 2000, so lastErrorChanged
    // does not announce a newer time.
    EXPECT_EQ(errors.count(), 0);
    EXPECT_EQ(listState(model).lastErrorAt, Timestamp{2000});
    listState(model).setLastError(std::nullopt);
    EXPECT_FALSE(listState(model).lastErrorAt);
    EXPECT_FALSE(listState(model).lastErrorSource);

    // Closing the history, even when closed, forgets the book's page.
    listState(model).setBookTurnedTo(Book::Page{});
    listState(model).setHistoryOpen(false);
    EXPECT_FALSE(listState(model).bookTurnedTo());

    // The person page.
    const Person ana{"Ana", QString("ana@example.com"), std::nullopt};
    listState(model).setPersonOpen(ana);
    listState(model).setPageItemID(QString("x"));
    listState(model).setPersonReturn(PersonReturn{});
    listState(model).setPersonOpen(ana); // the same person: both kept
    EXPECT_TRUE(listState(model).pageItemID());
    EXPECT_TRUE(listState(model).personReturn());
    listState(model).setPersonOpen(std::nullopt);
    EXPECT_FALSE(listState(model).pageItemID());
    EXPECT_FALSE(listState(model).personReturn());
    listState(model).setPageItemID(QString("y"));
    listState(model).setPersonReturn(PersonReturn{});
    listState(model).setPersonOpen(std::nullopt); // already absent: only the way back goes
    // Old and new person are both absent here, so the item id "y" stays, unlike "x" above, which
    // went when the person changed from Ana to nobody.
    EXPECT_TRUE(listState(model).pageItemID());
    EXPECT_FALSE(listState(model).personReturn());

    // Interactions give the relationships.
    Interaction i{"l1", "ana@example.com", "Ana", LoopSource::gmail, LoopKind::reply, Interaction::Outcome::answered,
                  Timestamp{1}, Timestamp{2}, std::nullopt};
    // The same answered interaction is given twice. Repeats are not removed, and both fall under
    // the one address, so it counts 2.
    listState(model).setInteractions({i, i});
    EXPECT_EQ(listState(model).relationships().at("ana@example.com").answered, 2);
}

} // namespace
} // namespace brx

namespace brx {
namespace {

TEST(KeptCaches, HistoryByPersonIsRebuiltAfterTheLogChanges) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    Activity entry;
    entry.counterpart = "Ana Lima";
    listState(model).setActivity({entry});
    // Held as a pointer to show that the next read returns the same object. It must not be used
    // once the log changes, because that write drops the index.
    const HistoryByPerson* first = &historyByPerson(model);
    EXPECT_EQ(first->count, 1);
    // Names are looked up in lower case, and the values are positions in the activity list, so the
    // single entry sits at 0.
    EXPECT_EQ(first->byName.at("ana lima"), (HistoryByPerson::Positions{0}));
    // A second read without a change reuses the index.
    EXPECT_EQ(&historyByPerson(model), first);
    EXPECT_EQ(listState(model).keptHistoryByPerson->count, 1);

    listState(model).mutateActivity([&](std::vector<Activity>& log) { log.push_back(entry); });
    EXPECT_FALSE(listState(model).keptHistoryByPerson); // dropped by the write
    EXPECT_EQ(historyByPerson(model).byName.at("ana lima"), (HistoryByPerson::Positions{0, 1}));
}

} // namespace
} // namespace brx
