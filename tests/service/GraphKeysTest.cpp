// The fact keys, ending ids and meeting-promise ids of the graph.

#include "service/GraphKeys.h"

#include "model/records/Interaction.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

// Checks the ids by which graph facts are named and the order in which facts are put. An ending's
// id is its card, an @ and the closing time with its fraction cut off toward zero: -1.5 gives -1
// and not -2, and -0.5 gives 0 without a sign. A fact key joins kind and id with a bar. The other
// tests take promise ids apart again and sort drafts behind the rest.
TEST(GraphKeys, EndingIdsCountWholeSecondsFrom1970TowardZero) {
    struct Row {
        double unixSeconds;
        const char* id;
    };
    for (const Row& row : {Row{1.9, "c@1"}, Row{-0.5, "c@0"}, Row{-1.5, "c@-1"}, Row{1741183402.999, "c@1741183402"}}) {
        Interaction ending;
        ending.loopID = QStringLiteral("c");
        ending.closedAt = Timestamp::fromUnixSeconds(row.unixSeconds);
        EXPECT_EQ(service::endingID(ending), QString::fromLatin1(row.id)) << row.unixSeconds;
    }
    EXPECT_EQ(service::factKey(QStringLiteral("draft"), QStringLiteral("c1")), "draft|c1");
}

TEST(GraphKeys, MeetingPromiseIds) {
    struct Row {
        const char* id;
        bool promise;
        const char* meeting; // none when no key
    };
    // After the prefix and an optional recap part come the meeting key and a whole number, signed
    // or not. The twenty nines do not fit in 64 bits and so are no number. The id promise:5 passes
    // without having a key, and with a trailing colon the key is what stands before the last
    // colon, m1:3.
    const Row rows[] = {
        {"promise:m1:3", true, "m1"},
        {"owed:m1:3", true, "m1"},
        {"promise:recap:m1:3", true, "m1"},
        {"promise:m1:-3", true, "m1"},
        {"promise:m1:+3", true, "m1"},
        {"promise:wrote:m1:3", false, nullptr},
        {"promise:slack:m1:3", false, nullptr},
        {"owed:email:m1:3", false, nullptr},
        {"owed:slack:m1:3", false, nullptr},
        {"promise:m1", false, nullptr},
        {"promise:m1:3x", false, nullptr},
        {"promise:m1:99999999999999999999", false, nullptr},
        {"promise:5", true, nullptr},
        {"promise:m1:3:", true, "m1:3"},
        {"loop:m1:3", false, nullptr},
        {"promise:", false, nullptr},
    };
    for (const Row& row : rows) {
        const QString id = QString::fromLatin1(row.id);
        EXPECT_EQ(service::isMeetingPromiseID(id), row.promise) << row.id;
        const std::optional<QString> key = service::meetingKeyOfPromiseID(id);
        if (row.meeting) {
            EXPECT_EQ(key, QString::fromLatin1(row.meeting)) << row.id;
        } else {
            EXPECT_FALSE(key.has_value()) << row.id;
        }
    }
}

TEST(GraphKeys, DraftsComeApartInOrder) {
    const auto f = [](const char* kind, const char* id) {
        GraphFact g;
        g.kind = QString::fromLatin1(kind);
        g.id = QString::fromLatin1(id);
        return g;
    };
    const std::vector<GraphFact> facts{f("draft", "1"), f("draft", "2"), f("loop", "a"), f("interaction", "b")};
    // The answer is positions in the input, not facts: 2 and 3 are the others, 0 and 1 the drafts,
    // each group in its old order.
    EXPECT_EQ(service::draftsLastOrder(facts), (std::vector<std::size_t>{2, 3, 0, 1}));
}

} // namespace
} // namespace brx
