// The day book's index of chats: the "Chat" card and the saved chats'
// cards for each state of the book, the press rule of the "Chat" card, the
// deletion's confirmation, the model's index carrying on a saved chat and
// starting a new one, and the narrow page's menu of earlier chats.

#include "day/BookChatIndex.h"

#include "chat/ChatHub.h"
#include "chat/ChatHubPlaces.h"
#include "chat/ChatHubSessions.h"
#include "chat/ChatLibrary.h"
#include "chat/ChatPaneModel.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "tests/support/ChatModelHome.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::book_chat_index_test {

using namespace brx::day;

const std::vector<ChatThreadRow> kThree{{"t1", "Budget with Noor", "Noor Haddad", "3:45 PM"},
                                        {"t2", "Untitled chat", "Today", "9:10 AM"},
                                        {"t3", "Offsite", "Everything", "Yesterday"}};

TEST(BookChatIndexCards, TheChatCardAndTheSavedChatsFollowTheBooksPage) {
    // No saved chats, the book elsewhere.
    std::vector<BookChatCard> cards = bookChatIndexCards({}, false, std::nullopt);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0], (BookChatCard{"", "Chat", "Ask about anything", "", false, false,
                                      "Ask about your mail, meetings and people", false, "Chat, Ask about anything"}));

    // No saved chats, the book on its chat page: a new chat is showing.
    cards = bookChatIndexCards({}, true, QString("new"));
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_TRUE(cards[0].selected);
    EXPECT_EQ(cards[0].trailing, "");
    EXPECT_EQ(cards[0].help, "Start a new chat about everything");

    // Three saved chats, the book elsewhere: the newest one's title.
    cards = bookChatIndexCards(kThree, false, std::nullopt);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].line, "Budget with Noor");
    EXPECT_EQ(cards[0].trailing, "3");

    // Three saved chats, the page showing the second.
    cards = bookChatIndexCards(kThree, true, QString("t2"));
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_FALSE(cards[0].selected);
    EXPECT_EQ(cards[0].line, "Ask about anything");
    EXPECT_EQ(cards[2], (BookChatCard{"t2", "Untitled chat", "Today", "9:10 AM", true, true,
                                      "Carry on with this chat", true, "Untitled chat, Today, 9:10 AM"}));
    EXPECT_FALSE(cards[1].selected);
    EXPECT_FALSE(cards[3].selected);
}

TEST(BookChatIndexCards, PressingTheSelectedChatCardStartsANewChat) {
    EXPECT_TRUE(chatCardStartsNewChat(true));
    EXPECT_FALSE(chatCardStartsNewChat(false));
}

TEST(BookChatIndexCards, TheConfirmationNamesTheChatInThisSystemsWords) {
    EXPECT_EQ(deleteChatTitle("Offsite"), "Delete \u201COffsite\u201D?");
    EXPECT_EQ(deleteChatTitle(""), "Delete \u201Cthis chat\u201D?");
    EXPECT_EQ(deleteChatMessage(), "The chat goes from this computer. The mail and notes it found stay where they are.");
    EXPECT_EQ(pastChatItems(kThree),
              (QStringList{"Budget with Noor \u00B7 Noor Haddad", "Untitled chat \u00B7 Today", "Offsite \u00B7 Everything"}));
}

class BookChatIndexOnModel : public test::ChatModelHome {
  protected:
    ChatThread saved(const ChatScope& scope, const QString& title, double hoursAgo) {
        ChatThread thread =
            chat::newChatThread(scope, ChatAgent::claudeCode, coreState(*model).exactNow - hoursAgo * 3600);
        thread.title = title;
        ChatMessage asked;
        asked.text = title;
        thread.messages = {asked};
        agentsState(*model).chats().library().save(thread);
        return thread;
    }
};

TEST_F(BookChatIndexOnModel, APersonsChatOpenedFromTheIndexCarriesOnAndANewChatReturnsToEverything) {
    const ChatThread person = saved(ChatScope::ofPerson("dana@acme.io"), "Dana's deck", 1);
    saved(ChatScope::everything(), "Offsite", 2);
    int opened = 0;
    BookChatIndexModel book(*model, [&] { ++opened; });
    ChatHub& hub = agentsState(*model).chats();
    ASSERT_EQ(book.rowCount(), 1);
    book.press(0);
    EXPECT_EQ(opened, 1);
    book.setSelected(true);
    ASSERT_EQ(book.rowCount(), 3);
    EXPECT_EQ(book.cards()[1].title, "Dana's deck");
    EXPECT_EQ(book.cards()[1].line, "dana@acme.io");

    book.press(1);
    EXPECT_EQ(hub.bookScope, ChatScope::ofPerson("dana@acme.io"));
    EXPECT_TRUE(book.cards()[1].selected);
    EXPECT_FALSE(book.cards()[0].selected);

    // The selected "Chat" card: the page again, then a new chat about everything.
    book.press(0);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(hub.bookScope, ChatScope::everything());
    EXPECT_TRUE(book.cards()[0].selected);
    EXPECT_TRUE(chat::chatSession(*model, ChatScope::everything())->thread().messages.empty());
    EXPECT_TRUE(hub.library().thread(person.id));
}

// A chat saved while the page shows the index comes in as one card: the
// cards already shown stay (their hover and an open menu with them).
TEST_F(BookChatIndexOnModel, ANewlySavedChatComesInAsOneCardAndTheOthersStay) {
    saved(ChatScope::everything(), "Offsite", 2);
    BookChatIndexModel book(*model, [] {});
    book.setSelected(true);
    ASSERT_EQ(book.rowCount(), 2);
    QSignalSpy removed(&book, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&book, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&book, &QAbstractItemModel::modelReset);
    saved(ChatScope::ofPerson("dana@acme.io"), "Dana's deck", 1);
    ASSERT_EQ(book.rowCount(), 3);
    EXPECT_EQ(book.cards()[1].title, "Dana's deck");
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(reset.count(), 0);
}

TEST_F(BookChatIndexOnModel, ADeletionWaitsForItsConfirmationAndAClearedRowDeletesNothing) {
    const ChatThread offsite = saved(ChatScope::everything(), "Offsite", 2);
    BookChatIndexModel book(*model, [] {});
    book.setSelected(true);
    ASSERT_EQ(book.rowCount(), 2);
    book.askDelete(1);
    EXPECT_TRUE(book.deleting());
    EXPECT_EQ(book.deletingTitle(), "Delete \u201COffsite\u201D?");
    book.dismissDelete();
    EXPECT_FALSE(book.deleting());
    EXPECT_TRUE(agentsState(*model).chats().library().thread(offsite.id));

    book.askDelete(1);
    book.confirmDelete();
    EXPECT_FALSE(book.deleting());
    EXPECT_FALSE(agentsState(*model).chats().library().thread(offsite.id));
    EXPECT_EQ(book.rowCount(), 1);
    // Confirming again with nothing waiting only closes.
    book.confirmDelete();
    EXPECT_EQ(book.rowCount(), 1);
}

TEST_F(BookChatIndexOnModel, TheNarrowPagesMenuCarriesOnAnEarlierChatInItsPane) {
    int back = 0;
    BookChatNarrowModel narrow(*model, [&] { ++back; });
    EXPECT_TRUE(narrow.pastChats().isEmpty());
    auto* places = qobject_cast<chat::ChatPlacesModel*>(narrow.chatPlaces());
    ASSERT_TRUE(places);
    chat::ChatPaneModel* pane = places->pane(QStringLiteral("book"));
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->scope(), ChatScope::everything());

    saved(ChatScope::everything(), "Offsite", 2);
    saved(ChatScope::ofPerson("dana@acme.io"), "R&D with Dana", 1);
    ASSERT_EQ(narrow.pastChats(), (QStringList{"R&&D with Dana \u00B7 dana@acme.io", "Offsite \u00B7 Everything"}));
    narrow.openPast(0);
    EXPECT_EQ(agentsState(*model).chats().bookScope, ChatScope::ofPerson("dana@acme.io"));
    EXPECT_EQ(pane->scope(), ChatScope::ofPerson("dana@acme.io"));
    // A row the menu no longer has changes nothing.
    narrow.openPast(2);
    EXPECT_EQ(agentsState(*model).chats().bookScope, ChatScope::ofPerson("dana@acme.io"));
    narrow.back();
    EXPECT_EQ(back, 1);
}

} // namespace brx::book_chat_index_test
