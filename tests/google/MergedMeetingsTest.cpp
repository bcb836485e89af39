/*
 * Checks how calendar meetings gathered from several accounts become one list. The helpers build
 * small meetings that differ only in what a test needs, mergedMeetings folds them given the user's
 * own addresses, and ids reduces the result to something easy to compare in order.
 */
#include "google/MergedMeetings.h"

#include <gtest/gtest.h>

using namespace brx;

namespace {

Meeting::Attendee guest(const QString& email, bool confirmed = false) {
    Meeting::Attendee a;
    a.email = email;
    a.answer = confirmed ? std::optional(Meeting::Answer::accepted) : std::nullopt;
    return a;
}

// The default guests are the user plus one outsider, so a meeting survives the merge unless a test
// replaces its attendees.
Meeting meetingAt(const QString& id, double start, std::optional<QString> uid = {}) {
    Meeting m;
    m.id = id;
    m.uid = std::move(uid);
    m.start = Timestamp{start};
    m.attendees = {guest(QStringLiteral("me@work.example")), guest(QStringLiteral("ann@other.example"))};
    return m;
}

const TextList kOwn{QStringLiteral("me@work.example"), QStringLiteral("me@home.example")};

std::vector<QString> ids(const std::vector<Meeting>& meetings) {
    std::vector<QString> out;
    for (const Meeting& m : meetings)
        out.push_back(m.id);
    return out;
}

TEST(MergedMeetings, FoldsCopiesKeepingTheCallLinkAndTheConfirmation) {
    // Each copy carries one distinguishing trait. The result has id b1, so the copy with the call
    // link wins even though it comes second, and c1's confirmation is carried over to it.
    Meeting first = meetingAt(QStringLiteral("a1"), 2000, QStringLiteral("uid-1"));
    Meeting second = meetingAt(QStringLiteral("b1"), 2000, QStringLiteral("uid-1"));
    second.joinURL = Url(QStringLiteral("https://meet.example/abc"));
    Meeting third = meetingAt(QStringLiteral("c1"), 2000, QStringLiteral("uid-1"));
    third.confirmedByMe = true;
    const auto merged = google::mergedMeetings(std::vector<std::vector<Meeting>>{{first}, {second, third}}, kOwn);
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].id, QStringLiteral("b1"));
    EXPECT_TRUE(merged[0].joinURL.has_value());
    EXPECT_TRUE(merged[0].confirmedByMe);
    // The user's own address is gone from the guests.
    ASSERT_EQ(merged[0].attendees.size(), 1u);
    EXPECT_EQ(merged[0].attendees[0].email, QStringLiteral("ann@other.example"));
}

TEST(MergedMeetings, KeepsCopiesAtOtherTimesDropsMeetingsWithNobodyElseAndOrdersByStart) {
    // The same uid at 5000 and at 1000 must give two meetings: the start time is part of what
    // makes two copies equal.
    Meeting later = meetingAt(QStringLiteral("later"), 5000, QStringLiteral("uid-1"));
    Meeting earlier = meetingAt(QStringLiteral("earlier"), 1000, QStringLiteral("uid-1"));
    Meeting alone = meetingAt(QStringLiteral("alone"), 3000);
    // The case differs from kOwn on purpose; both guests count as the user only if addresses are
    // compared without regard to case.
    alone.attendees = {guest(QStringLiteral("ME@Home.Example")), guest(QStringLiteral("Me@Work.example"))};
    Meeting empty = meetingAt(QStringLiteral("empty"), 4000);
    empty.attendees.clear();
    // Without a shared identifier the id stands in for it.
    Meeting byId = meetingAt(QStringLiteral("same"), 2000);
    Meeting byIdAgain = meetingAt(QStringLiteral("same"), 2000);
    // Neither list is in start order (5000, 3000, 2000 and 4000, 1000, 2000), so the expected
    // 1000, 2000, 5000 has to come from sorting.
    TextMap<std::vector<Meeting>> byAccount{{QStringLiteral("me@home.example"), {later, alone, byId}},
                                            {QStringLiteral("me@work.example"), {empty, earlier, byIdAgain}}};
    EXPECT_EQ(ids(google::mergedMeetings(byAccount, kOwn)),
              (std::vector<QString>{QStringLiteral("earlier"), QStringLiteral("same"), QStringLiteral("later")}));
    EXPECT_TRUE(google::mergedMeetings(TextMap<std::vector<Meeting>>{}, kOwn).empty());
}

} // namespace
