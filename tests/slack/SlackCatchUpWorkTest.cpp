#include "model/records/SlackCatchUpWork.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

SlackCatchUpThread thread(const char* ts, bool done = false, bool waiting = false) {
    return SlackCatchUpThread{ts, std::nullopt, done, waiting, std::nullopt};
}

SlackCatchUpConversation conversation(const char* id, bool direct, double updated = 0) {
    SlackCatchUpConversation c;
    c.id = id;
    c.isDirect = direct;
    c.updated = Timestamp{updated};
    return c;
}

TEST(SlackCatchUpConversation, NextThreadPrefersWaitingOnes) {
    SlackCatchUpConversation c = conversation("C1", false);
    EXPECT_EQ(c.nextThread(), std::nullopt);
    c.threads = {thread("1", true), thread("2"), thread("3", false, true), thread("4", true, true)};
    EXPECT_EQ(c.nextThread(), 2u);
    c.threads[2].done = true;
    EXPECT_EQ(c.nextThread(), 1u);
    c.threads[1].done = true;
    EXPECT_EQ(c.nextThread(), std::nullopt);
}

TEST(SlackCatchUpConversation, NoteThreadAddsOnceAndNeverStopsWaiting) {
    SlackCatchUpConversation c = conversation("C1", false);
    c.noteThread("1", false);
    c.noteThread("1", true);
    c.noteThread("1", false);
    c.noteThread("2", false);
    ASSERT_EQ(c.threads.size(), 2u);
    EXPECT_EQ(c.threads[0], (SlackCatchUpThread{"1", std::nullopt, false, true, std::nullopt}));
    EXPECT_EQ(c.threads[1], thread("2"));
}

TEST(SlackCatchUpConversation, ReopenHistoryByState) {
    const Timestamp from{1000};
    // Not begun: nothing changes.
    SlackCatchUpConversation notBegun = conversation("C1", false);
    SlackCatchUpConversation c = notBegun;
    c.reopenHistory(from);
    EXPECT_EQ(c, notBegun);

    // Done: a head read after the date.
    c.historyDone = true;
    c.reopenHistory(from);
    EXPECT_FALSE(c.historyDone);
    EXPECT_EQ(c.headOldest, from);
    EXPECT_FALSE(c.backlogPending);

    // Under way: the read is set aside.
    SlackCatchUpConversation running = conversation("C2", false);
    running.cursor = "k2";
    running.latest = "17.5";
    running.reopenHistory(from);
    EXPECT_EQ(running.backlogCursor, "k2");
    EXPECT_EQ(running.backlogLatest, "17.5");
    EXPECT_TRUE(running.backlogPending);
    EXPECT_FALSE(running.cursor || running.latest);
    EXPECT_EQ(running.headOldest, from);

    // A head read already there starts again from its newest end; the
    // backlog and its start stay.
    running.cursor = "k3";
    running.reopenHistory(Timestamp{2000});
    EXPECT_FALSE(running.cursor);
    EXPECT_EQ(running.headOldest, from);
    EXPECT_EQ(running.backlogCursor, "k2");
}

TEST(SlackCatchUpConversation, ReopenStartsFinishedThreadsOver) {
    SlackCatchUpConversation c = conversation("C1", false);
    c.unreadable = true;
    c.historyDone = true;
    c.threads = {thread("1", true), thread("2")};
    c.threads[1].cursor = "t";
    c.reopen(Timestamp{500});
    EXPECT_FALSE(c.unreadable);
    EXPECT_EQ(c.threads[0], (SlackCatchUpThread{"1", std::nullopt, false, false, Timestamp{500}}));
    EXPECT_EQ(c.threads[1].cursor, "t");
    EXPECT_EQ(c.headOldest, Timestamp{500});
}

TEST(SlackCatchUpConversation, ThreadPages) {
    SlackCatchUpConversation c = conversation("C1", false);
    c.threads = {thread("1")};
    c.applyThreadPage(0, std::nullopt, true); // no new cursor: asked again
    EXPECT_EQ(c.threads[0], thread("1"));
    c.applyThreadPage(0, QString("n1"), true);
    EXPECT_EQ(c.threads[0].cursor, "n1");
    c.applyThreadPage(0, QString("n2"), false);
    EXPECT_EQ(c.threads[0], thread("1", true));
    c.applyThreadPage(7, QString("n"), true); // no such thread
}

TEST(SlackCatchUpWork, StartedCompleteAndReadingOrder) {
    SlackCatchUpWork w;
    EXPECT_FALSE(w.hasStarted());
    EXPECT_FALSE(w.isComplete());
    w.conversations = {conversation("C1", false, 30), conversation("D1", true, 10), conversation("C2", false, 50),
                       conversation("D2", true, 10), conversation("C3", false, 50)};
    EXPECT_FALSE(w.hasStarted());
    EXPECT_EQ(w.conversationsToRead(), (TextList{"D1", "D2", "C2", "C3", "C1"}));

    w.conversations[2].unreadable = true;
    w.conversations[4].historyDone = true; // read, no threads
    w.conversations[0].historyDone = true;
    w.conversations[0].threads = {thread("1")};
    EXPECT_TRUE(w.hasStarted());
    EXPECT_EQ(w.conversationsToRead(), (TextList{"D1", "D2", "C1"}));

    w.directsListed = w.channelsListed = true;
    EXPECT_FALSE(w.isComplete());
    for (SlackCatchUpConversation& c : w.conversations)
        if (c.id != "C2")
            c.historyDone = true;
    w.conversations[0].threads[0].done = true;
    EXPECT_TRUE(w.isComplete()); // the unreadable one holds nothing open
    EXPECT_TRUE(w.conversationsToRead().empty());

    SlackCatchUpWork cursorOnly;
    cursorOnly.channelCursor = "x";
    EXPECT_TRUE(cursorOnly.hasStarted());
    SlackCatchUpWork threadOnly;
    threadOnly.conversations = {conversation("C1", false)};
    threadOnly.conversations[0].threads = {thread("1")};
    EXPECT_FALSE(threadOnly.hasStarted());
    threadOnly.conversations[0].threads[0].cursor = "c";
    EXPECT_TRUE(threadOnly.hasStarted());
}

TEST(SlackCatchUpWork, ListingPages) {
    std::optional<QString> cursor;
    bool listed = false;
    EXPECT_FALSE(SlackCatchUpWork::applyListingPage(std::nullopt, true, cursor, listed));
    EXPECT_FALSE(cursor || listed);
    EXPECT_TRUE(SlackCatchUpWork::applyListingPage(QString("a"), true, cursor, listed));
    EXPECT_EQ(cursor, "a");
    EXPECT_FALSE(SlackCatchUpWork::applyListingPage(QString("a"), true, cursor, listed));
    EXPECT_FALSE(SlackCatchUpWork::applyListingPage(QString("b"), false, cursor, listed));
    EXPECT_EQ(cursor, std::nullopt);
    EXPECT_TRUE(listed);
}

} // namespace
} // namespace brx
