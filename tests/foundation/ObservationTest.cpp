#include "foundation/Kept.h"
#include "foundation/Observation.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace brx {
namespace {

// A small owner of two observed fields, shaped like the app model's.
struct Owner {
    enum Field { Count, Name };
    ObservationRegistrar registrar;
    int count = 0;
    QString name;
    std::vector<int> notices; // did-change notices, in order
    int afterCount = 0;
    int countSeenAfter = -1;

    Owner() {
        registrar.setDidChange([this](int f) { notices.push_back(f); });
    }
    int readCount() {
        registrar.access(Count);
        return count;
    }
    QString readName() {
        registrar.access(Name);
        return name;
    }
    void setCount(int v) {
        assignObserved(registrar, Count, count, v, [this] {
            ++afterCount;
            countSeenAfter = count;
        });
    }
    void setName(QString v) { assignObserved(registrar, Name, name, std::move(v), [] {}); }
    void bumpCount() {
        mutateObserved(registrar, Count, count, [](int& c) { c += 0; }, [this] { ++afterCount; });
    }
};

TEST(Observation, EqualWritesAreSilentButRunTheAfterWork) {
    Owner o;
    int fired = 0;
    auto handler = withTracking([&] { o.readCount(); }, [&] { ++fired; });
    o.setCount(0);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(o.notices.empty());
    EXPECT_EQ(o.afterCount, 1);
    o.setCount(5);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(o.countSeenAfter, 5); // the after-change work sees the new value
    EXPECT_EQ(o.notices, std::vector<int>{Owner::Count});
    // One-shot: a second change does not fire the handler again.
    o.setCount(6);
    EXPECT_EQ(fired, 1);
}

TEST(Observation, InPlaceChangesAlwaysNotify) {
    Owner o;
    int fired = 0;
    auto handler = withTracking([&] { o.readCount(); }, [&] { ++fired; });
    o.bumpCount(); // changes nothing, still a change
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(o.notices, std::vector<int>{Owner::Count});
}

TEST(Observation, OnlyFieldsThatWereReadFire) {
    Owner o;
    int fired = 0;
    auto handler = withTracking([&] { o.readName(); }, [&] { ++fired; });
    o.setCount(3);
    EXPECT_EQ(fired, 0);
    o.setName(QStringLiteral("x"));
    EXPECT_EQ(fired, 1);
}

TEST(Observation, NoticesWaitForTheOutermostChange) {
    Owner o;
    std::vector<int> seenAtNotice;
    o.registrar.setDidChange([&](int) { seenAtNotice.push_back(o.count * 100 + o.name.size()); });
    {
        ChangeScope scope;
        o.setCount(1);
        o.setName(QStringLiteral("ab"));
        o.setCount(2);
        EXPECT_TRUE(seenAtNotice.empty());
    }
    // Each field once, after both changes are in place.
    EXPECT_EQ(seenAtNotice, (std::vector<int>{202, 202}));
}

// A slot that changes a field whose notice already went out in the same
// flush announces it again, so its readers see the final value.
TEST(Observation, AFieldChangedAgainByASlotIsAnnouncedAgain) {
    Owner o;
    std::vector<int> countsAtNotice;
    o.registrar.setDidChange([&](int f) {
        o.notices.push_back(f);
        if (f == Owner::Count)
            countsAtNotice.push_back(o.count);
        if (f == Owner::Name && o.count == 1)
            o.setCount(2);
    });
    {
        ChangeScope scope;
        o.setCount(1);
        o.setName(QStringLiteral("a"));
    }
    EXPECT_EQ(o.notices, (std::vector<int>{Owner::Count, Owner::Name, Owner::Count}));
    EXPECT_EQ(countsAtNotice, (std::vector<int>{1, 2}));
}

TEST(Kept, ComputesOnceAndDropsWhenAFieldItReadChanges) {
    Owner o;
    Kept<std::vector<int>> kept;
    QSignalSpy spy(&kept, &KeptBase::generationChanged);
    int runs = 0;
    auto compute = [&] {
        ++runs;
        return std::vector<int>(std::size_t(o.readCount()), 1);
    };
    EXPECT_TRUE(kept.valueOrCompute(compute).empty()); // an empty value is kept too
    EXPECT_TRUE(kept.valueOrCompute(compute).empty());
    EXPECT_EQ(runs, 1);

    o.setName(QStringLiteral("unrelated"));
    kept.valueOrCompute(compute);
    EXPECT_EQ(runs, 1);

    o.setCount(2);
    o.setCount(3); // several changes: one drop
    EXPECT_FALSE(kept.hasValue());
    EXPECT_EQ(kept.generation(), 1);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(kept.valueOrCompute(compute).size(), 3u);
    EXPECT_EQ(runs, 2);
}

// The holder drops its value when a field it read is about to change; a reader
// told by the holder's signal (sent once the change is complete) reads afresh.
TEST(Kept, ReadersOfTheHolderAreToldAndReadTheFreshValue) {
    Owner o;
    Kept<int> kept;
    auto compute = [&] { return o.readCount() * 10; };
    int seen = kept.valueOrCompute(compute);
    QObject::connect(&kept, &KeptBase::generationChanged, [&] { seen = kept.valueOrCompute(compute); });
    EXPECT_EQ(seen, 0);
    o.setCount(4);
    EXPECT_EQ(seen, 40);
    // A tracked reader of the holder is told at will-change, before the store.
    bool told = false;
    auto handler = withTracking([&] { kept.valueOrCompute(compute); }, [&] { told = true; });
    o.setCount(5);
    EXPECT_TRUE(told);
    EXPECT_EQ(seen, 50);
}

TEST(Kept, AComputationThatReadsNothingIsNeverDropped) {
    Owner o;
    Kept<int> kept;
    int runs = 0;
    kept.valueOrCompute([&] { return ++runs; });
    o.setCount(9);
    kept.valueOrCompute([&] { return ++runs; });
    EXPECT_EQ(runs, 1);
}

TEST(Kept, ANoticeAfterTheHolderIsGoneDoesNothing) {
    Owner o;
    {
        Kept<int> kept;
        kept.valueOrCompute([&] { return o.readCount(); });
    }
    o.setCount(1); // must not touch the destroyed holder
    SUCCEED();
}

} // namespace
} // namespace brx
