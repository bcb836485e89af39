// The saved promise checks read entry by entry: a bad entry costs only itself.

#include "state/Snapshot.h"

#include <gtest/gtest.h>

namespace brx::promise_checks_decode {
namespace {

TEST(PromiseChecksDecode, ABadEntryIsDroppedAndCountedTheRestKept) {
    const QByteArray json = R"({"processedMessageIDs":[],"promiseChecks":{
        "good@1":{"checkedAt":10,"found":true,"meetingEnd":5},
        "nofound@1":{"checkedAt":10,"meetingEnd":5},
        "mistyped@1":{"checkedAt":10,"found":"yes","meetingEnd":5},
        "notarecord@1":7,
        "later@1":{"checkedAt":20,"found":false,"meetingEnd":15}}})";
    qsizetype dropped = 0;
    const auto s = decodeJson<Snapshot>(json, &dropped);
    ASSERT_TRUE(s) << s.error().message().toStdString();
    ASSERT_TRUE(s->promiseChecks);
    EXPECT_EQ(*s->promiseChecks, (LossyMap<PromiseCheck>{{QStringLiteral("good@1"), PromiseCheck{Timestamp{10}, true, Timestamp{5}}},
                                                         {QStringLiteral("later@1"), PromiseCheck{Timestamp{20}, false, Timestamp{15}}}}));
    EXPECT_EQ(dropped, 3);

    // Still an object or nothing: another value fails the file.
    EXPECT_FALSE(decodeJson<Snapshot>(QByteArray(R"({"processedMessageIDs":[],"promiseChecks":[]})")));
    // One record on its own needs all three keys.
    EXPECT_FALSE(decodeJson<PromiseCheck>(QByteArray(R"({"checkedAt":10,"meetingEnd":5})")));

    // Written back, the kept entries read the same.
    const auto again = decodeJson<Snapshot>(*encodeJson(*s));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->promiseChecks, s->promiseChecks);
}

} // namespace
} // namespace brx::promise_checks_decode
