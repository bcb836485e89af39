// The reporters still to tell on a fix card, whose notes are ready, how a new
// reporter is merged in, and the tags that stand for reporters on the user's
// other computers.
#include "trackers/OthersToTell.h"

#include "model/Loop.h"
#include "trackers/FixCards.h"

#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;

// Reporters built here share one name, so only the thread and the address can tell two of them
// apart. With a null email the address stays unset.
FixReporter mailReporter(const char* thread, const char* email = nullptr) {
    FixReporter r;
    r.name = q("R");
    r.gmail = FixThread{};
    r.gmail->threadId = q(thread);
    if (email)
        r.email = q(email);
    return r;
}

TEST(OthersToTell, TagsAreTheFirstEightBytesOfTheDigestsOfTheKey) {
    // Fixed values: a tag another computer wrote years ago must still match.
    const FixReporter r = mailReporter("t2");
    // One reporter has two forms of tag: the keyed one changes with the account, the plain one
    // takes no account. Both are 16 hex digits, two for each of the eight bytes.
    EXPECT_EQ(trackers::reporterTag(r, q("acct-1")), q("84a11b85a0042c94"));
    EXPECT_EQ(trackers::reporterTag(r, q("")), q("1511fdc62203e551")) << "the prefix alone keys it";
    EXPECT_EQ(trackers::plainReporterTag(r), q("e5b4d17b21518924"));
}

TEST(OthersToTell, OtherComputersReportersAreTheTagsMatchingNoneOfOurs) {
    const QString account = q("acct-1");
    Loop card = test::fixCard(q("fix:t1"), q("Fix “x”"));
    // With no reporters and no tags the count is 0, and the sync value is missing altogether.
    EXPECT_EQ(trackers::reportersOnOtherMac(card, account), 0);
    EXPECT_FALSE(trackers::othersToTellForSync(card, account));
    EXPECT_TRUE(trackers::reporterTags(card, account).isEmpty());

    FixReporter told = mailReporter("t3");
    // Being told is what separates the two reporters below: t3 drops out of the tags still to
    // sync, t2 stays in.
    told.toldAt = Timestamp{4};
    card.promise->reporters = FixReporterList{mailReporter("t2"), told};
    const QString elsewhere = q("00000000000000aa");
    // Our own reporter by its plain tag, our told reporter by its keyed tag,
    // and someone else twice.
    card.promise->othersToTell =
        TextList{q("e5b4d17b21518924"), q("d96d51a1e170bcb4"), elsewhere, elsewhere};
    // Four tags less the two that match our own reporters leaves 2. The repeated tag counts twice
    // here, because this count does not merge duplicates.
    EXPECT_EQ(trackers::reportersOnOtherMac(card, account), 2);
    // The sync list does merge them: the foreign tag appears once, followed by the keyed tag of
    // t2, the same value the first test fixes for that thread and account. The tags of our own
    // reporters that came in are gone, and t3 adds none because it was told.
    EXPECT_EQ(trackers::othersToTellForSync(card, account), (TextList{elsewhere, q("84a11b85a0042c94")}));
    // Two reporters give four tags, which fits a plain and a keyed one for each, whether told or
    // not.
    EXPECT_EQ(trackers::reporterTags(card, account).size(), 4);
}

TEST(OthersToTell, ANewReporterJoinsOnceAPerson) {
    Loop card = test::fixCard(q("fix:t1"), q("Fix “x”"));
    card.counterpartEmail = q("owner@acme.io");
    // This address differs from the card's own only in letter case, so it must count as the same
    // person.
    FixReporter again = mailReporter("t9", "Owner@Acme.io");
    again.words = q("Still broken");
    EXPECT_FALSE(trackers::reportersAdding(card, again)) << "the person who raised it, no reporters yet";

    FixReporter dee = mailReporter("t2", "dee@acme.io");
    dee.words = q("It crashes");
    dee.draft = q("Thanks Dee");
    card.promise->reporters = FixReporterList{dee};
    // Once a list exists, the person who raised the fix gets that list back unchanged instead of
    // no value, and is still not appended to it.
    EXPECT_EQ(trackers::reportersAdding(card, again), card.promise->reporters);

    FixReporter deeAgain = mailReporter("t5", "DEE@acme.io");
    deeAgain.words = q("Crashes again");
    const std::optional<FixReporterList> replaced = trackers::reportersAdding(card, deeAgain);
    // The assertion stops the test before the entry is indexed below.
    ASSERT_TRUE(replaced && replaced->size() == 1);
    EXPECT_EQ((*replaced)[0].words, q("Crashes again"));
    EXPECT_EQ((*replaced)[0].gmail->threadId, q("t2")) << "the rest of the entry stays";
    EXPECT_EQ((*replaced)[0].draft, q("Thanks Dee"));

    FixReporter nobody; // no address and no Slack sender: never the same person
    nobody.name = q("Anon");
    card.promise->reporters->push_back(nobody);
    // The card already holds Dee and one nameless entry. A second identical one is still appended,
    // giving 3, because without an address or a sender nothing can prove a match.
    const std::optional<FixReporterList> appended = trackers::reportersAdding(card, nobody);
    ASSERT_TRUE(appended);
    EXPECT_EQ(appended->size(), 3u);
}

TEST(OthersToTell, NotesReadyAndNotesToDraft) {
    // The two flags are written only when asked for, so the other reporters keep the default a
    // fresh entry has.
    const auto reporterWith = [](const char* thread, std::optional<QString> draft, bool leftOut, bool told) {
        FixReporter r = mailReporter(thread);
        r.draft = std::move(draft);
        if (leftOut)
            r.leftOut = true;
        if (told)
            r.toldAt = Timestamp{1};
        return r;
    };
    Loop card = test::fixCard(q("fix:t1"), q("Fix “x”"));
    card.counterpartEmail = q("owner@acme.io");
    // Each entry fails in a different way: a is ready, b has a blank draft, c is left out, d was
    // told, e has no draft.
    card.promise->reporters = FixReporterList{
        reporterWith("a", q("Hi A"), false, false), reporterWith("b", q(" \n"), false, false),
        reporterWith("c", q("Hi C"), true, false),  reporterWith("d", q("Hi D"), false, true),
        reporterWith("e", std::nullopt, false, false)};
    // Joining the thread ids in order checks the selection and its order in one comparison.
    const auto threads = [](const std::vector<const FixReporter*>& rs) {
        QString out;
        for (const FixReporter* r : rs)
            out += r->gmail->threadId;
        return out;
    };
    // Three filters over the same five entries. To tell means neither left out nor told, whatever
    // the draft: a, b, e. With drafts means not told and a draft present, even a blank one or a
    // left-out reporter's: a, b, c. Ready needs all of it and a draft that is not blank: only a.
    EXPECT_EQ(threads(trackers::reportersToTell(card)), q("abe"));
    EXPECT_EQ(threads(trackers::reportersWithDrafts(card)), q("abc"));
    EXPECT_EQ(threads(trackers::notesReadyToSend(card)), q("a"));
    EXPECT_TRUE(trackers::hasDraftedNote(card));
    EXPECT_FALSE(trackers::needsNoteDrafts(card)) << "notes are drafted";

    // Only the left-out reporter has a note: it still counts as drafted.
    card.promise->reporters = FixReporterList{reporterWith("c", q("Hi C"), true, false),
                                              reporterWith("e", std::nullopt, false, false)};
    EXPECT_TRUE(trackers::hasDraftedNote(card));
    // With this draft gone no note is left on the card, while e still has to be told, so drafts
    // are needed again.
    card.promise->reporters->front().draft.reset();
    EXPECT_TRUE(trackers::needsNoteDrafts(card));
    card.draft = q("Our note");
    EXPECT_FALSE(trackers::needsNoteDrafts(card)) << "the card's own note is written";
    // Clearing the card's own note restores the state in which drafts were needed, so the merge
    // time alone has to turn the answer to false.
    card.draft.reset();
    card.promise->mergedAt = Timestamp{9};
    EXPECT_FALSE(trackers::needsNoteDrafts(card));
    EXPECT_TRUE(trackers::reportersWithDrafts(card).empty());
}

} // namespace
} // namespace brx
