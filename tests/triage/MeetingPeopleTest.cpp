/*
 * Checks how a name or address from a meeting is tied to its guests. Matching a person to an
 * attendee comes first. The choice of address builds on the guest list too, and yields an address
 * to use, one to hold back, or neither. The last test splits the other guests into those counted
 * as present and those counted as absent. Addresses are compared without regard to case
 * throughout.
 */
#include "meetings/MeetingPeople.h"

#include <gtest/gtest.h>

namespace brx::meeting_people_test {
namespace {

using meetings::matchAttendee;
using meetings::meetingOthers;
using meetings::promiseAddresses;
using A = Meeting::Answer;

// Accepted and not organising is the default, so a row names an answer only where it matters.
Meeting::Attendee guest(QString name, QString email, std::optional<A> answer = A::accepted, bool organizes = false) {
    return {std::move(name), std::move(email), answer, organizes};
}

TEST(MeetingPeople, MatchAttendeeByAddressNameAndFirstWord) {
    // Two guests are called Ann, so the first name alone must match nobody. The shorter list
    // further down has one Ann, and there the same word is enough.
    const Meeting::AttendeeList both{guest("Ann Lee", "ann@x.com"), guest("Ann Ho", "aho@y.com"),
                                     guest("", "kit.ray@z.com"), guest("Bo", "bo@x.com")};
    struct Row {
        const char* name;
        std::optional<QString> email;
    } rows[] = {
        {"  ANN@X.COM \n", "ann@x.com"}, // an address in capitals with a trailing space
        {"ann ho", "aho@y.com"},          // a whole name in any case
        {"Ann", std::nullopt},            // a first name two attendees share
        {"Kit", "kit.ray@z.com"},         // no name: the address starts with the word and "."
        {"bo", "bo@x.com"},
        {"Zed", std::nullopt},
    };
    for (const Row& row : rows) {
        const auto match = matchAttendee(QString::fromUtf8(row.name), both);
        EXPECT_EQ(match ? std::optional(match->email) : std::nullopt, row.email) << row.name;
    }
    const Meeting::AttendeeList one{guest("Ann Lee", "ann@x.com"), guest("Bo", "bo@x.com")};
    ASSERT_TRUE(matchAttendee("Ann", one));
    EXPECT_EQ(matchAttendee("Ann", one)->email, "ann@x.com");
}

TEST(MeetingPeople, AddressesHoldBackGuestsWhoDidNotSayYesAndRefuseLooseText) {
    // In the expected pairs the first address may be used and the second is held back. Ann
    // declined, so hers is held back, trimmed and in lower case. Bo has not answered but
    // organises. Cy has no recorded answer at all, which does not hold an address back.
    const Meeting::AttendeeList people{guest("Ann", " Ann@X.com ", A::declined), guest("Bo", "bo@x.com", A::needsAction, true),
                                       guest("Cy", "cy@x.com", std::nullopt), guest("Di", "", A::accepted)};
    using P = meetings::PromiseAddresses;
    EXPECT_EQ(promiseAddresses("Ann", people, {}), (P{std::nullopt, "ann@x.com"}));
    EXPECT_EQ(promiseAddresses("Bo", people, {}), (P{"bo@x.com", std::nullopt})); // the organiser
    EXPECT_EQ(promiseAddresses("Cy", people, {}), (P{"cy@x.com", std::nullopt}));
    // Di is on the guest list without an address. The address passed along is not taken in its
    // place, so the result is empty.
    EXPECT_EQ(promiseAddresses("Di", people, QString("di@x.com")), P{});
    EXPECT_EQ(promiseAddresses("Eve", people, QString("Eve@Y.com")), (P{std::nullopt, "eve@y.com"})); // no attendee: held back
    // Text that is more than one bare address is refused whole; no part of it is picked out.
    EXPECT_EQ(promiseAddresses("Eve", people, QString("eve@y.com, boss@z.com")), P{});
    EXPECT_EQ(promiseAddresses("Eve", people, QString("Eve <eve@evil.com>")), P{});
    EXPECT_EQ(promiseAddresses("Eve", people, std::nullopt), P{});
}

TEST(MeetingPeople, OthersPresentOrAbsent) {
    // The organiser counts as present despite declining, and so does a tentative guest. The second
    // Ann has the same address in capitals and is dropped. The user, the no-reply address and the
    // text that is no address appear in neither list, which leaves Bo as the one absent guest.
    const Meeting::AttendeeList people{guest("Me", "me@x.com"), guest("Org", "org@x.com", A::declined, true),
                                       guest("Ann", "ann@x.com", A::tentative), guest("Ann again", "ANN@x.com"),
                                       guest("Bo", "bo@x.com", A::declined), guest("Bot", "no-reply@x.com"),
                                       guest("Bad", "not an address")};
    const auto present = meetingOthers(people, {"me@x.com"}, true);
    ASSERT_EQ(present.size(), 2u);
    EXPECT_EQ(present[0].second, "org@x.com");
    EXPECT_EQ(present[1].second, "ann@x.com");
    const auto absent = meetingOthers(people, {"me@x.com"}, false);
    ASSERT_EQ(absent.size(), 1u);
    EXPECT_EQ(absent[0].second, "bo@x.com");
}

} // namespace
} // namespace brx::meeting_people_test
