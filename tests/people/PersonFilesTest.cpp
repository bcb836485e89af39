/*
 * Runs PersonFiles against a fake Drive and checks which shared files it holds for a person, and
 * when it asks Drive at all. A test sets up the fake and its model first, builds PersonFiles on
 * that model, calls load, and turns the event loop until isSearching is false before it reads
 * files(). The listing counts tell an empty answer from a search that was not sent. The later
 * tests let a second load or a cancel overtake a running search.
 */
#include "people/PersonFiles.h"

#include "google/DriveSearch.h"
#include "model/AgentDecision.h"
#include "model/DayState.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "tests/support/Async.h"
#include "tests/support/FakeDrive.h"
#include "tests/support/Text.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::personFilesTest {
namespace {

using people::PersonFiles;
using test::FakeDrive;
using test::q;

const Person kAnn{q("Ann Lee"), q("Ann@Example.com"), std::nullopt};
const Person kBob{q("Bob Stone"), q("bob@example.com"), std::nullopt};
const Person kNameOnly{q("Cat"), std::nullopt, std::nullopt};
const Person kCompany{q("Example"), std::nullopt, q("example.com")};

std::vector<DriveFile> cached(int count) {
    std::vector<DriveFile> files;
    for (int i = 1; i <= count; ++i)
        files.push_back(DriveFile{q("m%1").arg(i), q("m%1").arg(i), q("application/pdf"), {}, {}});
    return files;
}

// Loads `person` and waits until nothing more is asked of Drive.
QStringList loaded(PersonFiles& files, const Person& person) {
    files.load(person);
    // An EXPECT, since ASSERT cannot be used in a function that returns a value. After a timeout
    // the list is still returned and the caller compares it too.
    EXPECT_TRUE(test::spinUntil([&] { return !files.isSearching(); }));
    return FakeDrive::idsOf(files.files());
}

TEST(PersonFiles, TheFirstThreeOfTheMeetingsFilesOrOfADriveSearchAndNoSearchWithoutAnAddressOrAccount) {
    struct Case {
        const char* what;
        Person person;
        int sharedOnDrive;      // files the fake Drive shares with ann@example.com
        int cachedForMeetings;  // -1: no list under the address
        bool driveConnected;
        QStringList shown;
        int listings;
    };
    const QStringList firstThree{q("d1"), q("d2"), q("d3")};
    const QStringList firstCached{q("m1"), q("m2"), q("m3")};
    const Case cases[] = {
        {"seven on Drive", kAnn, 7, -1, true, firstThree, 1},
        {"two on Drive", kAnn, 2, -1, true, {q("d1"), q("d2")}, 1},
        {"the meetings' list wins", kAnn, 7, 5, true, firstCached, 0},
        {"an empty meetings' list is an answer", kAnn, 7, 0, true, {}, 0},
        {"no Drive account", kAnn, 7, -1, false, {}, 0},
        {"no address", kNameOnly, 7, -1, true, {}, 0},
        {"a company", kCompany, 7, -1, true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDrive drive;
        drive.share(q("ann@example.com"), q("d"), c.sharedOnDrive);
        // A count of 0 stores an empty list under the address, while -1 stores nothing. With seven
        // files shared and Drive connected, 0 gives no files and no listing, and -1 gives d1 to d3
        // after one listing.
        if (c.cachedForMeetings >= 0)
            dayState(*drive.model).setSharedForMeeting({{q("ann@example.com"), cached(c.cachedForMeetings)}});
        // The seven files stay shared in the fake, so a count of no listings means the search was
        // not sent, not that it found nothing.
        if (!c.driveConnected) sourcesState(*drive.model).setDriveAccounts({});
        PersonFiles files(*drive.model, PersonFiles::Reload::emptiesFiles);
        EXPECT_EQ(loaded(files, c.person), c.shown);
        EXPECT_EQ(drive.listings(), c.listings);
    }
}

TEST(PersonFiles, AFailingSearchShowsNothing) {
    FakeDrive drive;
    drive.answerWith(q("ann@example.com"), FakeDrive::Answer::fail);
    PersonFiles files(*drive.model, PersonFiles::Reload::emptiesFiles);
    EXPECT_TRUE(loaded(files, kAnn).isEmpty());
    EXPECT_EQ(drive.listingsFor(q("ann@example.com")), 1);
}

// Ann's search is slow to come; Bob is opened at once and has nothing
// shared. Whichever answer comes last, Bob's page never shows Ann's files.
TEST(PersonFiles, ALateAnswerForTheEarlierPersonIsDropped) {
    for (const bool bobAnswersFirst : {true, false}) {
        SCOPED_TRACE(bobAnswersFirst ? "Bob answers first" : "Ann answers first");
        FakeDrive drive;
        drive.share(q("ann@example.com"), q("a"), 3);
        drive.share(q("bob@example.com"), q("b"), 0);
        for (const PersonFiles::Reload reload : {PersonFiles::Reload::keepsFiles, PersonFiles::Reload::emptiesFiles}) {
            PersonFiles files(*drive.model, reload);
            QSignalSpy changed(&files, &PersonFiles::filesChanged);
            files.load(kAnn);
            if (!bobAnswersFirst) {
                ASSERT_TRUE(test::spinUntil([&] { return drive.listingsFor(q("ann@example.com")) > 0; }));
            }
            files.load(kBob);
            EXPECT_TRUE(files.files().empty());
            EXPECT_EQ(files.key(), q("bob@example.com"));
            ASSERT_TRUE(test::spinUntil([&] { return !files.isSearching(); }));
            // Ann's answer has time to arrive too.
            test::spinUntil([] { return false; }, 200);
            EXPECT_TRUE(files.files().empty());
            // The list is empty before and after, so a signal here would mean Ann's three files
            // were put in, even for a moment.
            EXPECT_EQ(changed.count(), 0);
            // The same drive serves both reload modes. Requests left from this round would let the
            // next round's wait for Ann's listing end at once.
            drive.server.clearRequests();
        }
    }
}

TEST(PersonFiles, ACancelledLoadKeepsNothingAndAnotherPersonStartsEmpty) {
    FakeDrive drive;
    drive.share(q("ann@example.com"), q("a"), 3);
    drive.share(q("bob@example.com"), q("b"), 2);
    PersonFiles files(*drive.model, PersonFiles::Reload::keepsFiles);
    files.load(kAnn);
    files.cancel();
    ASSERT_TRUE(test::spinUntil([&] { return drive.listings() > 0; })) << "the listing never reached Drive";
    // Its answer has time to arrive, and must be dropped.
    test::spinUntil([] { return false; }, 200);
    EXPECT_TRUE(files.files().empty());

    EXPECT_EQ(loaded(files, kAnn), (QStringList{q("a1"), q("a2"), q("a3")}));
    // The view keeps Ann's files while Ann's search runs again; Bob starts
    // from none.
    drive.answerWith(q("ann@example.com"), FakeDrive::Answer::hang);
    // This search hangs, so the three files seen next are those of the load before, not a fresh
    // answer.
    files.load(kAnn);
    EXPECT_EQ(files.files().size(), 3u);
    files.load(kBob);
    EXPECT_TRUE(files.files().empty());
    EXPECT_TRUE(test::spinUntil([&] { return files.files().size() == 2; }));
}

TEST(PersonFiles, ThePageStartsEveryLoadEmpty) {
    FakeDrive drive;
    drive.share(q("ann@example.com"), q("a"), 3);
    PersonFiles files(*drive.model, PersonFiles::Reload::emptiesFiles);
    EXPECT_EQ(loaded(files, kAnn).size(), 3);
    drive.answerWith(q("ann@example.com"), FakeDrive::Answer::hang);
    // The same person again: emptiesFiles drops the three files at once, where keepsFiles held
    // them in the test above.
    files.load(kAnn);
    EXPECT_TRUE(files.files().empty());
}

} // namespace
} // namespace brx::personFilesTest
