// Cited items: their titles and their opening, falling back from the list
// and the meetings to the context store and finally to copying the key.

#include "chat/CitedItems.h"

#include "chat/ChatHub.h"
#include "context/ContextLayer.h"
#include "context/ContextStore.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/records/MeetingRecord.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::cited_items_test {

using namespace brx::chat;

// Sets up a model whose loops, recorded meetings and context store each know different keys, so
// that a result shows which of them answered. The hub's link opener and copier are replaced by
// recorders, and the tests compare what lands in opened and copied. The helpers title and open run
// the asynchronous calls to their end, so the tests read as plain calls.
class CitedItems : public ::testing::Test {
  protected:
    void SetUp() override {
        ChatHub& hub = agentsState(model).chats();
        // Returning true reports the link as opened, so a false result from open can't come from
        // here.
        hub.openLink = [this](const QString& url) {
            opened.push_back(url);
            return true;
        };
        hub.copy = [this](const QString& text) { copied.push_back(text); };
        store = std::make_shared<ContextStore>(std::nullopt, ContextStore::kSaveDelay, clock);
        agentsState(model).contextLayer = std::make_shared<ContextLayer>(store);
        std::vector<ContextItem> items;
        // Each item tests one rule: the first has blanks to trim and a javascript address that
        // must be passed over for its webLink, the second a permalink, the third a blank title and
        // no link at all.
        for (const auto& [key, title, ref] : std::vector<std::tuple<QString, QString, QString>>{
                 {"card:gone", " Old card ", R"({"url":"javascript:x","webLink":"https://linear.app/t/1"})"},
                 {"slack:C1:17.1", "Launch thread", R"({"permalink":"https://x.slack.com/p17"})"},
                 {"gcal:me@x.com:ev2", "  ", "{}"},
             }) {
            ContextItem item;
            item.key = key;
            item.title = title;
            item.ref = ref;
            // The Slack and calendar items are marked as cards too, so the differences between
            // them below come from their key, title and ref.
            item.source = ContextItem::Source::card;
            items.push_back(item);
        }
        // A fatal failure here keeps the test body from running against a store that lacks its
        // items.
        ASSERT_EQ(test::finish(store->write(items)), 3);

        Loop own = test::loop("p1", Loop::Kind::promise);
        own.title = "Send the deck";
        own.counterpart = "Dana";
        PromiseRef promise;
        // This flag is what heads the title with "For you" although the card also names a
        // counterpart.
        promise.forMe = true;
        own.promise = promise;
        Loop mail = test::loop("m1");
        GmailRef thread;
        thread.threadId = "t-open";
        // Written in capitals on purpose: the keys spell the account in small letters and must
        // still match.
        thread.account = "Me@X.com";
        mail.gmail = thread;
        Loop asked = test::loop("c2");
        asked.title = "Send the deck";
        asked.counterpart = "Dana Reyes";
        // The order counts: a later test reaches the mail loop as loops[1].
        coreState(model).setLoops({own, mail, asked});
        hub.recordedMeetings = []() -> QCoro::Task<std::vector<MeetingRecord>> {
            MeetingRecord record;
            record.id = "rec-1";
            record.title = "Pricing review";
            co_return std::vector<MeetingRecord>{record};
        };
    }
    std::optional<QString> title(const char* key) { return test::finish(chatItemTitle(model, key)); }
    bool open(const char* key) { return test::finish(openChatItem(model, key)); }

    // Declared before the model and the store, so it is destroyed after them; the store is built
    // with it.
    test::FakeClock clock;
    OwnedModel modelOwned{test::modelEnv()};
    // Bound to the object above, so it has to be declared after modelOwned.
    AppModel& model = *modelOwned;
    std::shared_ptr<ContextStore> store;
    std::vector<QString> opened, copied;
};

TEST_F(CitedItems, Titles) {
    const std::optional<QString> own = title("card:p1");
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->startsWith(QStringLiteral("For you \u00B7 "))) << own->toStdString();
    // A card with a person is headed by the first name, as the list heads it.
    const std::optional<QString> asked = title("card:c2");
    ASSERT_TRUE(asked);
    EXPECT_TRUE(asked->startsWith(QStringLiteral("Dana \u00B7 "))) << asked->toStdString();
    // A meeting key reads the recorded meetings as well as the calendar.
    EXPECT_EQ(title("meeting:rec-1"), "Pricing review");
    EXPECT_EQ(title("meeting:rec-gone"), std::nullopt);
    // No loop has the id gone, so the title comes from the store, with its outer blanks removed.
    EXPECT_EQ(title("card:gone"), "Old card");
    EXPECT_EQ(title("slack:C1:17.1"), "Launch thread");
    EXPECT_EQ(title("gcal:me@x.com:ev2"), std::nullopt); // a blank title is none
    EXPECT_EQ(title("drive:unknown"), std::nullopt);
}

TEST_F(CitedItems, OpeningFallsBackToTheStoreAndThenToCopying) {
    const struct {
        const char* key;
        bool opens;
        std::vector<QString> links;
    } rows[] = {
        {"card:gone", true, {"https://linear.app/t/1"}},
        {"slack:C1:17.1", true, {"https://x.slack.com/p17"}},
        {"gmail:me@x.com:t-closed", true, {gmailWebURL("t-closed", QStringLiteral("me@x.com"))->text}},
        {"gcal:me@x.com:ev2", false, {}},
        {"meeting:rec-1", true, {}},
        {"meeting:rec-gone", false, {}},
        {"drive:unknown", false, {}},
    };
    // The closed mail thread is in neither the loops nor the store; its link is built from the
    // account and thread id in the key. The recorded meeting opens without any link. The calendar
    // item is in the store, but its empty ref gives nothing to open, so its key is copied.
    for (const auto& row : rows) {
        opened.clear();
        copied.clear();
        EXPECT_EQ(open(row.key), row.opens) << row.key;
        EXPECT_EQ(opened, row.links) << row.key;
        // Opening and copying exclude each other: the whole key is copied once when nothing opens,
        // and nothing is copied otherwise.
        EXPECT_EQ(copied, row.opens ? std::vector<QString>{} : std::vector<QString>{row.key}) << row.key;
    }
}

TEST_F(CitedItems, TheOpenLoopOfAMailKey) {
    const auto key = [](const char* text) { return ChatItemKey::parse(QString::fromUtf8(text)); };
    EXPECT_EQ(chatLoopForMailKey(model, key("gmail:me@x.com:t-open"))->id, "m1");
    // A key without an account matches by thread id alone; with one, as in the next check, the
    // account must match as well.
    EXPECT_EQ(chatLoopForMailKey(model, key("gmail:t-open"))->id, "m1");
    EXPECT_FALSE(chatLoopForMailKey(model, key("gmail:other@x.com:t-open")));
    EXPECT_FALSE(chatLoopForMailKey(model, key("slack:t-open")));
    // Snoozed for an hour from now, the loop no longer counts as open, though its thread id still
    // matches.
    coreState(model).mutateLoops(
        [](std::vector<Loop>& loops) { loops[1].snoozedUntil = Timestamp::now() + 3600; });
    EXPECT_FALSE(chatLoopForMailKey(model, key("gmail:t-open")));
}

} // namespace brx::cited_items_test
