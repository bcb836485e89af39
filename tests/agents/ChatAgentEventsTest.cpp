// Telling the program's own chat runs from the user's agent work by the
// event's session id and working folder.

#include "agents/ChatAgentEvents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brx::chat_agent_events_test {

// Decides for each row whether an event belongs to the program's own chat runs, either because its
// session id is in the named set or because its working folder lies in the chat folder. Real
// folders and symbolic links are made first, since the answer depends on where a path leads and
// not just on its text. The rows then cover empty values, similar names, removed folders and links
// in both directions.
TEST(ChatAgentEvents, SessionIdsAndFoldersOfTheChatRuns) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Resolving the root first leaves the links made below as the only ones that matter to the
    // rows.
    const QString base = QDir(root.path()).canonicalPath();
    const QString chat = base + "/Chat";
    ASSERT_TRUE(QDir().mkpath(chat + "/turn-1"));
    ASSERT_TRUE(QDir().mkpath(base + "/Chat2"));
    // Made and then removed, so the path names a folder that no longer exists but must still count
    // as inside the chat folder.
    ASSERT_TRUE(QDir().mkpath(chat + "/turn-gone"));
    ASSERT_TRUE(QDir(chat + "/turn-gone").removeRecursively());
    // The two links point opposite ways: the one outside leads in and counts, the one inside leads
    // out to Chat2 and does not.
    ASSERT_TRUE(QFile::link(chat + "/turn-1", base + "/into-chat"));
    ASSERT_TRUE(QFile::link(base + "/Chat2", chat + "/out-of-chat"));
    const std::set<QString> named{"sess-1"};

    struct Row {
        const char* what;
        QString sessionID;
        std::optional<QString> cwd;
        QString chatFolder;
        bool own;
    };
    // Chat2 and Chatter begin with the chat folder's name, so a plain prefix comparison would
    // wrongly accept them. An empty chat folder must match nothing.
    const Row rows[] = {
        {"a named session anywhere", "sess-1", QString("/home/ann/shop"), chat, true},
        {"an unnamed session elsewhere", "sess-2", QString("/home/ann/shop"), chat, false},
        {"no id and no folder", "", std::nullopt, chat, false},
        {"an empty folder", "", QString(""), chat, false},
        {"an empty id is never named", "", QString("/home/ann/shop"), chat, false},
        {"the chat folder itself", "", chat, chat, true},
        {"a turn inside it", "", chat + "/turn-1/", chat, true},
        {"a removed turn folder", "", chat + "/turn-gone", chat, true},
        {"a sibling that only begins alike", "", base + "/Chat2", chat, false},
        {"inside the sibling", "", base + "/Chat2/x", chat, false},
        {"a link elsewhere into the chat folder", "", base + "/into-chat", chat, true},
        {"a link in the chat folder to elsewhere", "", chat + "/out-of-chat", chat, false},
        {"a leading /private", "", "/private" + chat + "/turn-1", chat, true},
        {"a chat folder not made yet", "", base + "/Missing/Chat/turn-1", base + "/Missing/Chat", true},
        {"beside a chat folder not made yet", "", base + "/Missing/Chatter", base + "/Missing/Chat", false},
        {"no chat folder", "", chat, "", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(agents::isChatAgentEvent(row.sessionID, row.cwd, named, row.chatFolder), row.own) << row.what;
}

} // namespace brx::chat_agent_events_test
