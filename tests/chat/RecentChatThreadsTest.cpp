// The library's recent threads: those changed in the last 90 days, in the
// order they came.

#include "chat/ChatLibrary.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace brx::recent_chat_threads_test {

// Builds threads with chosen ages and compares the ids that recentChatThreads keeps, in order,
// against a fixed now.
QStringList idsOf(const std::vector<ChatThread>& threads) {
    QStringList ids;
    for (const ChatThread& t : threads)
        ids << t.id;
    return ids;
}

TEST(RecentChatThreads, ChangedInTheLastNinetyDaysInTheirOrder) {
    const Timestamp now{819126000};
    const double ninetyDays = 90 * Timestamp::kDaySeconds;
    // Threads are made 200 days ago unless told otherwise, so only the time of the last change can
    // keep them in.
    auto thread = [now](const char* id, double changedAgo, double createdAgo = 200 * Timestamp::kDaySeconds) {
        return ChatThread{QString::fromLatin1(id), QStringLiteral("Plans"), now - createdAgo, now - changedAgo};
    };
    // Exactly 90 days is already too old, one second less is not. A thread made now but changed a
    // second beyond the limit is dropped, and a change 60 seconds ahead of now is kept.
    const std::vector<ChatThread> threads = {
        thread("yesterday", Timestamp::kDaySeconds),
        thread("exactly 90 days", ninetyDays),
        thread("a second less", ninetyDays - 1),
        thread("old but just made", ninetyDays + 1, 0),
        thread("later than now", -60),
        thread("an hour ago", 3600),
    };
    EXPECT_EQ(idsOf(chat::recentChatThreads(threads, now)),
              (QStringList{"yesterday", "a second less", "later than now", "an hour ago"}));
    EXPECT_TRUE(chat::recentChatThreads({}, now).empty());
}

} // namespace brx::recent_chat_threads_test
