// The card maker of the to-do connectors: which items become cards, how a
// card follows its item, when a done card comes back or is checked off
// again, what a whole list closes and removes, the person a title names,
// and a whole list that would empty the connector's cards.

#include "connectors/RecipeCards.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"

#include "tests/connectors/TodoWorld.h"
#include "tests/support/Async.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::recipe_cards_test {

using connectors::ConnectorItem;
using test::FakeTodoServer;
using test::TodoWorld;
using test::berlin;

namespace {

// Feeds lists of items straight to applyConnectorItems and looks at the cards they leave in the
// model. The tests share one shape: put cards in place with setLoops, which replaces the whole
// list, call apply, and look a card up by its item's id. Mail cards are there as the people a
// title can name. The service's list is not read here, but a done card can send a check-off to the
// fake server, which is counted under the tool name below. Due dates in the cases are set around
// the model's current time, 10:00 on 5 March 2025.
const QString kComplete = QStringLiteral("complete-tasks");

ConnectorItem item(const QString& id, const QString& title, std::optional<Timestamp> due = std::nullopt) {
    return {id, title, due};
}

// `whole` says whether the items are the service's full list; a partial one closes and removes
// nothing. The result is false when a whole list was doubted. The callback holds `recipe` by
// reference, which is sound because finish blocks until the work is over.
bool apply(TodoWorld& w, std::vector<ConnectorItem> items, bool whole = true) {
    const connectors::ConnectorRecipe& recipe = w.recipe();
    return test::finish(connectors::applyConnectorItems(*w.model, std::move(items), whole,
                                                        {recipe.id, recipe.name, recipe.symbol},
                                                        [&recipe](const QString& id) { return recipe.itemURL(id); }));
}

Loop connectorCard(const QString& item, const QString& title, LoopStatus status = LoopStatus::open) {
    Loop loop;
    loop.id = QStringLiteral("todoist:") + item;
    loop.title = title;
    loop.status = status;
    loop.kind = Loop::Kind::promise;
    loop.source = Loop::Source::added;
    ConnectorRef ref;
    ref.id = QStringLiteral("todoist");
    ref.name = QStringLiteral("Todoist");
    ref.item = item;
    loop.connector = ref;
    loop.promise = PromiseRef{};
    return loop;
}

// People the user deals with: the counterparts of open mail cards.
Loop mailCard(const char* id, const char* name, const char* email) {
    Loop loop;
    loop.id = QString::fromLatin1(id);
    loop.title = QStringLiteral("Question");
    loop.counterpart = QString::fromLatin1(name);
    loop.counterpartEmail = QString::fromLatin1(email);
    return loop;
}

// Dadi and Omar have one address each, while Lenard has two and so cannot be told apart by name.
// Omar's address is in mixed case because the look-up is expected to give it in lower case.
std::vector<Loop> people() {
    return {mailCard("mail:1", "Dadi Park", "dadi@park.example"), mailCard("mail:2", "Omar Said", "Omar@Said.example"),
            mailCard("mail:3", "Lenard Wu", "lenard@wu.example"), mailCard("mail:4", "Lenard Wu", "lw@other.example")};
}

} // namespace

TEST(RecipeCards, ThirtyOfFortyFiveItemsAreApplied) {
    TodoWorld w;
    std::vector<ConnectorItem> items;
    // The remainder keeps the day within 1 to 28, and the minute keeps the times apart: items 1
    // and 29 both fall on 2 March, at 9:01 and at 9:29.
    for (int day = 1; day <= 40; ++day)
        items.push_back(item(QString::number(day), QStringLiteral("Task %1").arg(day), berlin(2025, 3, day % 28 + 1, 9, day)));
    // Five undated items join the 40 dated ones, so the 15 left over are the ten dated latest and
    // these five.
    for (int i = 41; i <= 45; ++i)
        items.push_back(item(QString::number(i), QStringLiteral("Task %1").arg(i)));
    // Shuffled differently on each run, so passing cannot rest on the order the items were made
    // in.
    std::shuffle(items.begin(), items.end(), *QRandomGenerator::global());
    // The service's order is any; the 30 that are due first are applied,
    // the undated ones last.
    std::vector<ConnectorItem> sorted = items;
    // An undated item counts as due in the distant future. The five undated ones tie, but all of
    // them lie beyond the first 30, so their order among themselves changes nothing.
    std::stable_sort(sorted.begin(), sorted.end(), [](const ConnectorItem& a, const ConnectorItem& b) {
        return a.due.value_or(kDistantFuture) < b.due.value_or(kDistantFuture);
    });
    std::vector<Loop> before;
    // Cards exist only for the items past the limit. The title "old" gives away an update, and the
    // open status checked below gives away a closing.
    for (std::size_t i = 30; i < sorted.size(); ++i)
        before.push_back(connectorCard(sorted[i].id, QStringLiteral("old")));
    coreState(*w.model).setLoops(before);

    EXPECT_TRUE(apply(w, items));
    int made = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const Loop* card = w.card(sorted[i].id);
        ASSERT_TRUE(card) << sorted[i].id.toStdString();
        EXPECT_EQ(card->status, LoopStatus::open);
        if (i < 30) {
            EXPECT_EQ(card->title, sorted[i].title);
            ++made;
        } else {
            EXPECT_EQ(card->title, QStringLiteral("old")) << "the other 15 are neither updated nor closed";
        }
    }
    EXPECT_EQ(made, 30);
    // The 30 new cards and the 15 old ones: none is made twice or dropped.
    EXPECT_EQ(coreState(*w.model).loops().size(), 45u);
}

TEST(RecipeCards, ANewCard) {
    TodoWorld w;
    // The name in the first title can be found only because a mail card with that person is
    // already in the model.
    coreState(*w.model).setLoops(people());
    EXPECT_TRUE(apply(w, {item("7", "Email Dadi the deck", berlin(2025, 3, 6, 15, 30)), item("8", "Buy milk")}));
    const Loop* card = w.card(QStringLiteral("7"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->source, Loop::Source::added);
    EXPECT_EQ(card->kind, Loop::Kind::promise);
    EXPECT_EQ(card->rank, 3.2);
    EXPECT_EQ(card->why, QStringLiteral("From Todoist"));
    // The time the card was made is not kept here but in `receivedAt`, which holds the current
    // time.
    EXPECT_EQ(card->addedAt, kDistantPast);
    EXPECT_EQ(card->receivedAt, berlin(2025, 3, 5, 10, 0));
    EXPECT_EQ(card->link, Url(QStringLiteral("https://app.todoist.com/app/task/7")));
    // The item's address is held twice, on the card and in its connector reference, and the two
    // have to be equal.
    EXPECT_EQ(card->connector->url, card->link);
    EXPECT_EQ(card->counterpart, QStringLiteral("Dadi Park"));
    EXPECT_EQ(card->counterpartEmail, QStringLiteral("dadi@park.example"));
    ASSERT_TRUE(card->promise);
    // Only the day is kept: an item due at 15:30 on 6 March gives a due date of midnight on that
    // day.
    EXPECT_EQ(card->promise->dueDate, berlin(2025, 3, 6, 0, 0));
    EXPECT_EQ(card->promise->meetingEnd, berlin(2025, 3, 5, 10, 0));
    EXPECT_FALSE(card->promise->forMe.has_value()) << "left absent, never written false";
    // "Buy milk" names nobody, so the task is the user's own.
    EXPECT_EQ(w.card(QStringLiteral("8"))->promise->forMe, true);
    EXPECT_FALSE(w.card(QStringLiteral("8"))->promise->dueDate);
}

TEST(RecipeCards, ThePersonATitleIsWrittenTo) {
    TodoWorld w;
    coreState(*w.model).setLoops(people());
    struct Case {
        const char* title;
        std::optional<const char*> name;
        const char* email = "";
    };
    // A first name is enough when it leads to one address, and punctuation after it does no harm.
    // Naming the same person twice still counts as one, while two different people give none.
    // "call Dadi" names a known person but is not about writing to them, and a single letter is
    // too little to go by.
    const Case cases[] = {
        {"Email Dadi Park the deck", "Dadi Park", "dadi@park.example"},
        {"Email Dadi about the contract", "Dadi Park", "dadi@park.example"},
        {"reply to Omar, today!", "Omar Said", "omar@said.example"},
        {"Thank Dadi and Omar", std::nullopt},
        {"Thank Dadi and Dadi Park", "Dadi Park", "dadi@park.example"},
        // One name, two addresses: nobody in particular.
        {"Ping Lenard", std::nullopt},
        {"Buy milk", std::nullopt},
        {"call Dadi", std::nullopt},
        {"Email D the deck", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto found = connectors::personInItemTitle(*w.model, QString::fromUtf8(c.title));
        // Whether somebody was found is compared first, because the lines below read both values.
        ASSERT_EQ(found.has_value(), c.name.has_value()) << c.title;
        if (found) {
            EXPECT_EQ(found->first, QString::fromUtf8(*c.name)) << c.title;
            EXPECT_EQ(found->second, QString::fromUtf8(c.email)) << c.title;
        }
    }
}

TEST(RecipeCards, AnOpenCardFollowsItsItem) {
    struct Case {
        const char* name;
        const char* before;
        const char* after;
        std::optional<const char*> person;
        bool draftKept;
        bool forMe;
    };
    const Case cases[] = {
        {"another person", "Email Dadi the notes", "Email Omar the notes", "Omar Said", false, false},
        {"no person now", "Email Dadi the notes", "Tidy the notes", std::nullopt, false, true},
        {"same person", "Email Dadi the notes", "Email Dadi Park the notes", "Dadi Park", true, false},
        // The title is the same: the person is not looked up again.
        {"kept title", "Email Dadi the notes", "Email Dadi the notes", "Dadi Park", true, false},
    };
    for (const Case& c : cases) {
        TodoWorld w;
        coreState(*w.model).setLoops(people());
        // The first pass makes the card and settles its person from the earlier title.
        ASSERT_TRUE(apply(w, {item("5", QString::fromUtf8(c.before))}, false));
        // The draft stands for text written to that person, so it may outlive a new title only if
        // the person stays the same.
        changeLoop(*w.model, QStringLiteral("todoist:5"),
                   [](Loop& l) { l.draft = QStringLiteral("Hi, the notes"); });
        // People change meanwhile: "Dadi" now names someone else, which only
        // a new look-up would find.
        std::vector<Loop> loops{*w.card(QStringLiteral("5")), mailCard("mail:2", "Omar Said", "omar@said.example")};
        // Both sides are character pointers, so one is wrapped to compare the text and not the
        // addresses. With an unchanged title the only Dadi among the mail cards is now Dadi Lee,
        // and a new look-up would put him on the card.
        if (c.after == std::string_view(c.before))
            loops.push_back(mailCard("mail:9", "Dadi Lee", "dadi@lee.example"));
        else
            loops.push_back(mailCard("mail:1", "Dadi Park", "dadi@park.example"));
        coreState(*w.model).setLoops(loops);
        // The item gains a due date in this pass, and the card has to take it over in each case,
        // also when the title is unchanged.
        ASSERT_TRUE(apply(w, {item("5", QString::fromUtf8(c.after), berlin(2025, 3, 7, 12, 0))}, false));
        const Loop* card = w.card(QStringLiteral("5"));
        ASSERT_TRUE(card) << c.name;
        EXPECT_EQ(card->title, QString::fromUtf8(c.after)) << c.name;
        EXPECT_EQ(card->counterpart, c.person ? QString::fromUtf8(*c.person) : QString()) << c.name;
        EXPECT_EQ(card->draft.has_value(), c.draftKept) << c.name;
        // True, or left absent: never written false.
        EXPECT_EQ(card->promise->forMe, c.forMe ? std::optional(true) : std::nullopt) << c.name;
        EXPECT_EQ(card->promise->dueDate, berlin(2025, 3, 7, 0, 0)) << c.name;
    }
}

// Two questions are asked of each done card whose item is still listed: does it open again, and if
// not, is the check-off sent once more? `completed` holds the service's confirmation, and `writes`
// counts the calls made to check it off.
TEST(RecipeCards, DoneCardsComeBackOrAreCheckedOffAgain) {
    struct Case {
        const char* name;
        const char* resolution;
        Timestamp closedAt;
        std::optional<Timestamp> due;
        std::optional<bool> completed;
        std::optional<bool> keptBySend;
        bool reopens;
        int writes;
    };
    const Timestamp today = berlin(2025, 3, 5, 8, 0);
    const Timestamp dueToday = berlin(2025, 3, 5, 18, 0);
    const Timestamp dueTomorrow = berlin(2025, 3, 6, 9, 0);
    // A card closed because its item left the list or the service was disconnected reopens once
    // the item is listed. One the user finished on 5 March reopens if the item is now due on 6
    // March, as a repeat; if it is still due on 5 March, the check-off is sent again unless
    // already confirmed. A dismissed card stays closed and nothing is written.
    const Case cases[] = {
        {"moved", "Done or moved in Todoist", today, dueToday, {}, {}, true, 0},
        {"disconnected", "Todoist disconnected", today, std::nullopt, {}, {}, true, 0},
        {"repeats tomorrow", "Marked done", today, dueTomorrow, {}, {}, true, 0},
        {"still due today", "Marked done", today, dueToday, {}, {}, false, 1},
        {"confirmed", "Marked done", today, dueToday, true, {}, false, 0},
        {"kept by a send", "Emailed Dadi", today, dueToday, {}, true, false, 1},
        {"dismissed", "Not for me", today, dueToday, {}, {}, false, 0},
    };
    for (const Case& c : cases) {
        TodoWorld w;
        // The service has to hold the task as well, so that its own check-off tool has something
        // to act on.
        w.server.tasks = {FakeTodoServer::task("3", "Pay rent")};
        Loop done = connectorCard(QStringLiteral("3"), QStringLiteral("Pay rent"), LoopStatus::done);
        done.resolution = QString::fromLatin1(c.resolution);
        done.closedAt = c.closedAt;
        done.connector->completed = c.completed;
        done.connector->keptBySend = c.keptBySend;
        coreState(*w.model).setLoops({done});
        EXPECT_TRUE(apply(w, {item("3", "Pay rent", c.due)}));
        const Loop* card = w.card(QStringLiteral("3"));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->status == LoopStatus::open, c.reopens) << c.name;
        EXPECT_EQ(card->reopenedAt.has_value(), c.reopens) << c.name;
        EXPECT_EQ(w.server.count(kComplete), c.writes) << c.name;
        if (c.writes) {
            // The answer is noted on the card, which by the "confirmed" case above keeps the next
            // list from writing again.
            EXPECT_EQ(card->connector->completed, true) << c.name;
        }
    }
}

TEST(RecipeCards, AWholeListClosesAndRemoves) {
    struct Case {
        const char* name;
        bool whole;
        LoopStatus status;
        double closedDaysAgo;
        bool listed;
        std::optional<LoopStatus> after; // none: removed
    };
    // The pairs with a whole and a partial list differ in nothing else. Ages of 29 and 31 days
    // stand on either side of the limit after which an unlisted done card is removed, and a card
    // being sent is left alone.
    const Case cases[] = {
        {"open, gone", true, LoopStatus::open, 0, false, LoopStatus::done},
        {"open, gone, partial list", false, LoopStatus::open, 0, false, LoopStatus::open},
        {"being sent, gone", true, LoopStatus::sending, 0, false, LoopStatus::sending},
        {"done 31 days, gone", true, LoopStatus::done, 31, false, std::nullopt},
        {"done 31 days, gone, partial list", false, LoopStatus::done, 31, false, LoopStatus::done},
        {"done 29 days, gone", true, LoopStatus::done, 29, false, LoopStatus::done},
    };
    for (const Case& c : cases) {
        TodoWorld w;
        Loop card = connectorCard(QStringLiteral("1"), QStringLiteral("Water plants"), c.status);
        if (c.status == LoopStatus::done) {
            card.resolution = QStringLiteral("Marked done");
            // Reckoned back from the model's own clock in seconds, so 31 days are 31 times 86400
            // before now.
            card.closedAt = coreState(*w.model).exactNow - c.closedDaysAgo * 86400;
            card.connector->completed = true;
        }
        // The second card stays listed. At most one card goes, which is too few to raise the doubt
        // tested in AListThatWouldEmptyMostCardsClosesNothing.
        coreState(*w.model).setLoops({card, connectorCard(QStringLiteral("2"), QStringLiteral("Pay rent"))});
        EXPECT_TRUE(apply(w, {item("2", "Pay rent")}, c.whole)) << c.name;
        const Loop* after = w.card(QStringLiteral("1"));
        ASSERT_EQ(after != nullptr, c.after.has_value()) << c.name;
        if (!after)
            continue;
        EXPECT_EQ(after->status, *c.after) << c.name;
        // The wording matters beyond display: it is the resolution that lets the card reopen when
        // its item comes back.
        if (c.status == LoopStatus::open && *c.after == LoopStatus::done) {
            EXPECT_EQ(after->resolution, QStringLiteral("Done or moved in Todoist")) << c.name;
        }
    }
}

TEST(RecipeCards, AListThatWouldEmptyMostCardsClosesNothing) {
    struct Case {
        int open;
        int listed;
        bool believed;
    };
    // Together the cases fit this rule: a list is doubted when it would close at least four cards
    // and more than half of the open ones. From 8 down to 3 closes five and is doubted, from 8 to
    // 4 closes exactly half and is believed, and 3 to 0 closes too few to doubt.
    const Case cases[] = {{5, 0, false}, {8, 3, false}, {8, 4, true}, {3, 0, true}, {4, 0, false}};
    for (const Case& c : cases) {
        TodoWorld w;
        std::vector<Loop> cards;
        std::vector<ConnectorItem> items;
        for (int i = 0; i < c.open; ++i) {
            cards.push_back(connectorCard(QString::number(i), QStringLiteral("Task")));
            if (i < c.listed)
                items.push_back(item(QString::number(i), QStringLiteral("Task")));
        }
        coreState(*w.model).setLoops(cards);
        EXPECT_EQ(apply(w, items), c.believed) << c.open << "/" << c.listed;
        int open = 0;
        for (const Loop& loop : coreState(*w.model).loops())
            open += loop.status == LoopStatus::open;
        // A doubted list closes nothing at all, not even some of the missing items.
        EXPECT_EQ(open, c.believed ? c.listed : c.open) << c.open << "/" << c.listed;
    }
}

} // namespace brx::recipe_cards_test
