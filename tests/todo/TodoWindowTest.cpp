// The to-do window's state without a window: its header, the keys on the
// list, selection, ticking with its delay, opening, the pane beside the list
// and the toast.
#include "todo/TodoWindow.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/OwnedModel.h"
#include "model/Toast.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "todo/TodoSections.h"

#include <QCoreApplication>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using list::TodoWindowModel;

// One fixed moment for the model's clock, the cards and the toasts, so ages and delays come out
// exactly.
constexpr Timestamp kTodoWindowNow{800000000};

Loop todoCard(const char* id, Loop::Kind kind = Loop::Kind::reply) {
    Loop l = test::loop(QString::fromLatin1(id), kind);
    l.title = QStringLiteral("About ") + QString::fromLatin1(id);
    // An hour old, so without a score the card is a to-do.
    l.receivedAt = Timestamp{kTodoWindowNow.seconds - 3600};
    return l;
}

// Handling one queued event can queue another, so several rounds are run before a test reads the
// window's state.
void settleTodoWindow() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

TEST(TodoWindowTexts, HeaderFollowsWhatIsLeftAndWhatWasDone) {
    const QString date = QStringLiteral("Tuesday, December 15");
    const struct {
        // The done count shows only when nothing is left: 0 and 2 give "2 done.", while 12 and 3
        // say just "12 left".
        qsizetype todos, done;
        const char16_t* title;
        const char16_t* subtitle;
        // The empty list has a smaller title that starts lower, 30 and 96 against 34 and 58.
        double titleSize, top;
    } cases[] = {
        {0, 0, u"You\u2019re done for today.", u"Nothing left on your list. Enjoy the quiet.", 30, 96},
        {0, 2, u"You\u2019re done for today.", u"2 done. Nothing left on your list.", 30, 96},
        {1, 0, u"Today", u"Tuesday, December 15 \u00B7 1 left", 34, 58},
        {12, 3, u"Today", u"Tuesday, December 15 \u00B7 12 left", 34, 58},
    };
    for (const auto& c : cases) {
        const list::TodoHeader h = list::todoHeader(c.todos, c.done, date);
        EXPECT_EQ(h.title, QString::fromUtf16(c.title)) << c.todos << "/" << c.done;
        EXPECT_EQ(h.subtitle, QString::fromUtf16(c.subtitle)) << c.todos << "/" << c.done;
        EXPECT_EQ(h.titleSize, c.titleSize);
        EXPECT_EQ(h.headerTop, c.top);
    }
    EXPECT_EQ(list::todoSectionHeader(list::TodoSection::maybes, 1), QStringLiteral("1 more might need you"));
    EXPECT_EQ(list::todoSectionHeader(list::TodoSection::done, 4), QStringLiteral("Done (4)"));
}

TEST(TodoWindowTexts, NextSelectionIsTheRowAfterElseBefore) {
    // The rows still contain the one that is leaving; its neighbours are found from its place. The
    // last row falls back to the one before it, while an unknown id or a sole row gives nothing to
    // select.
    const std::vector<QString> rows{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    EXPECT_EQ(list::nextSelection(QStringLiteral("a"), rows), QStringLiteral("b"));
    EXPECT_EQ(list::nextSelection(QStringLiteral("b"), rows), QStringLiteral("c"));
    EXPECT_EQ(list::nextSelection(QStringLiteral("c"), rows), QStringLiteral("b"));
    EXPECT_EQ(list::nextSelection(QStringLiteral("x"), rows), std::nullopt);
    EXPECT_EQ(list::nextSelection(QStringLiteral("a"), {QStringLiteral("a")}), std::nullopt);
}

TEST(TodoWindowTexts, RowsSayWhereTheyOpen) {
    Loop mail = todoCard("mail");
    // An empty reference is enough to make the row open in Gmail, with the outward arrow and a
    // second tooltip line.
    mail.gmail = GmailRef{};
    const list::TodoRowTexts opens = list::todoRowTexts(mail, {}, list::TodoRowKind::todo, kTodoWindowNow);
    EXPECT_EQ(opens.arrow, QStringLiteral("arrow.up.right"));
    EXPECT_EQ(opens.tooltip, opens.line + QStringLiteral("\nOpen it in Gmail"));
    // With neither a link nor a message reference the card opens inside the window, so it gets the
    // chevron and a tooltip without the second line.
    const list::TodoRowTexts stays =
        list::todoRowTexts(todoCard("plain"), {}, list::TodoRowKind::maybe, kTodoWindowNow);
    EXPECT_EQ(stays.arrow, QStringLiteral("chevron.right"));
    EXPECT_EQ(stays.tooltip, stays.line);
    EXPECT_TRUE(stays.spoken.startsWith(QStringLiteral("Might need you: ")));
    EXPECT_FALSE(list::todoRowTexts(todoCard("q", Loop::Kind::question), {}, list::TodoRowKind::todo, kTodoWindowNow)
                     .dismissible);
}

// Every row draws its source mark beside the origin text, a to-do its due
// words too; a card closed by the user's own reply says when, without marks.
TEST(TodoWindowTexts, RowsCarryTheirSourceMarks) {
    Loop mail = todoCard("mail");
    mail.gmail = GmailRef{};
    // Two days before now, so the to-do row says "Overdue". The maybe row made from the same card
    // must leave the words out.
    mail.askedBy = kTodoWindowNow - 2 * 86400;
    const QVariantMap todo = list::todoRowTexts(mail, {}, list::TodoRowKind::todo, kTodoWindowNow).origin;
    EXPECT_EQ(todo.value("marks").toList().size(), 1);
    EXPECT_EQ(todo.value("due").toString(), QStringLiteral("Overdue"));
    const QVariantMap maybe = list::todoRowTexts(mail, {}, list::TodoRowKind::maybe, kTodoWindowNow).origin;
    EXPECT_EQ(maybe.value("marks").toList().size(), 1);
    EXPECT_EQ(maybe.value("due").toString(), QString());
    Loop replied = mail;
    replied.status = Loop::Status::done;
    replied.closedAt = kTodoWindowNow - 600;
    // These words make the row say when the user replied; another resolution would not.
    replied.resolution = QStringLiteral("Replied in Gmail");
    const QVariantMap done = list::todoRowTexts(replied, {}, list::TodoRowKind::done, kTodoWindowNow).origin;
    EXPECT_TRUE(done.value("marks").toList().isEmpty());
    // Only the start is compared: the call gets no locale or zone, so the time that follows may
    // vary with the machine.
    EXPECT_TRUE(done.value("line").toString().startsWith(QStringLiteral("You replied ")));
}

class TodoWindowState : public ::testing::Test {
  protected:
    void SetUp() override {
        test::setNow(model, kTodoWindowNow);
        // Links are recorded in opened instead of reaching a browser, so a test can count them.
        openWebLink(model) = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
    }
    // The cards go into the core state before the window model is made, so it starts with the list
    // already filled, as the checks of the first selection need.
    void show(std::vector<Loop> loops) {
        coreState(model).setLoops(std::move(loops));
        window = std::make_unique<TodoWindowModel>(model);
        settleTodoWindow();
    }
    std::vector<QString> rows() const { return window->todos()->ids(); }
    bool key(int k) {
        // The answer tells whether the list used the key or passed it on. It is taken before the
        // queued events run.
        const bool handled = window->listKey(k);
        settleTodoWindow();
        return handled;
    }
    // Looked up anew for each check, because a pointer kept across a change of the loops might no
    // longer be valid.
    const Loop* stored(const char* id) const { return findLoop(model, QString::fromLatin1(id)); }

    // Members are destroyed in reverse order: the window goes before the model it works on, and
    // the model before the world that supplies its environment.
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    std::unique_ptr<TodoWindowModel> window;
    std::vector<QUrl> opened;
};

TEST_F(TodoWindowState, ArrowsWalkTheListAndUpOnTheFirstRowGoesToTheAddField) {
    show({todoCard("a"), todoCard("b"), todoCard("c")});
    ASSERT_EQ(rows().size(), 3u);
    // Read from the window instead of assumed, as the cards are equally old and this test is not
    // about their order.
    const QString first = rows()[0], last = rows()[2];
    // The list has the keyboard when the window opens, with the first row.
    EXPECT_EQ(window->focus(), TodoWindowModel::ListField);
    EXPECT_EQ(window->selectedId(), first);
    EXPECT_TRUE(key(Qt::Key_Up));
    EXPECT_EQ(window->focus(), TodoWindowModel::AddField);
    // Only the keyboard moves to the add field; the selected row stays, so coming back continues
    // from it.
    EXPECT_EQ(window->selectedId(), first);
    // Down from the add field gives the list the keyboard again.
    window->moveSelection(1);
    EXPECT_EQ(window->focus(), TodoWindowModel::ListField);
    EXPECT_EQ(window->selectedId(), rows()[1]);
    // The first Down reaches the last row. The other three have nowhere to go but still count as
    // handled, and the selection does not wrap round.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(key(Qt::Key_Down));
    EXPECT_EQ(window->selectedId(), last);
    // Escape with no pane open passes on.
    EXPECT_FALSE(key(Qt::Key_Escape));
}

TEST_F(TodoWindowState, SpaceTicksAtOnceAndClosesAfterTheDelay) {
    show({todoCard("a"), todoCard("b"), todoCard("c")});
    // Noted before the tick, because the rows shrink once the card closes. The middle row is used
    // so that there is one after it to select.
    const QString ticked = rows()[1], after = rows()[2];
    window->select(ticked);
    EXPECT_TRUE(key(Qt::Key_Space));
    EXPECT_TRUE(window->ticking().contains(ticked));
    EXPECT_TRUE(window->todos()->data(window->todos()->index(1), list::TodoRowList::TickedRole).toBool());
    // A second Space on the same row during the delay does nothing.
    EXPECT_TRUE(key(Qt::Key_Space));
    // A single wait shows that the second Space neither started another delay nor added to the
    // first.
    EXPECT_EQ(world.clock.pendingWaits(), 1);
    // The card is still open after 0.5 seconds and done after 0.53, so the delay ends between the
    // two.
    world.clock.advance(0.5);
    settleTodoWindow();
    EXPECT_EQ(findLoop(model, ticked)->status, Loop::Status::open);
    world.clock.advance(0.03);
    settleTodoWindow();
    EXPECT_EQ(findLoop(model, ticked)->status, Loop::Status::done);
    EXPECT_EQ(rows().size(), 2u);
    // The mark must go with the row, or the card would still count as ticking after undo brings it
    // back.
    EXPECT_FALSE(window->ticking().contains(ticked));
    EXPECT_EQ(window->selectedId(), after);
    ASSERT_TRUE(window->toastShown());
    window->undo();
    settleTodoWindow();
    EXPECT_EQ(rows().size(), 3u);
}

TEST_F(TodoWindowState, DeleteDismissesTheSelectedRowAtOnce) {
    show({todoCard("one"), todoCard("two")});
    // A selection that is no row of the list: Delete passes on.
    window->select(QStringLiteral("elsewhere"));
    EXPECT_FALSE(key(Qt::Key_Delete));
    window->select(QStringLiteral("one"));
    // Unlike Space this has no delay: the card is done although the test clock has not moved.
    EXPECT_TRUE(key(Qt::Key_Backspace));
    EXPECT_EQ(stored("one")->status, Loop::Status::done);
    EXPECT_EQ(rows(), std::vector<QString>{QStringLiteral("two")});
    EXPECT_EQ(window->selectedId(), QStringLiteral("two"));
}

TEST_F(TodoWindowState, ReturnOpensInTheSourceOrInThePaneBeside) {
    Loop mail = todoCard("mail");
    // The link is what sends this card to the browser; the plain card has none and opens in the
    // pane.
    mail.link = Url(QStringLiteral("https://mail.example.com/t/1"));
    show({mail, todoCard("plain")});
    window->select(QStringLiteral("mail"));
    EXPECT_TRUE(key(Qt::Key_Return));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_FALSE(window->detailShown());
    // The list column is 580 wide alone and gives way to 460 while the pane is open.
    EXPECT_EQ(window->columnWidth(), 580);

    window->select(QStringLiteral("plain"));
    EXPECT_TRUE(key(Qt::Key_Return));
    EXPECT_TRUE(window->detailShown());
    EXPECT_EQ(window->detailId(), QStringLiteral("plain"));
    // Opening the pane also makes the card the model's focused one.
    EXPECT_EQ(coreState(model).focusedLoopID(), QStringLiteral("plain"));
    EXPECT_EQ(window->columnWidth(), 460);
    EXPECT_TRUE(key(Qt::Key_Escape));
    EXPECT_FALSE(window->detailShown());
    EXPECT_EQ(window->columnWidth(), 580);

    // A card closed elsewhere closes the pane and forgets it.
    window->open(QStringLiteral("plain"));
    // Closes the card through the model, not the window, so the window has to notice the change
    // itself.
    closeLoop(model, QStringLiteral("plain"), QStringLiteral("Replied in Gmail"), false, false);
    settleTodoWindow();
    EXPECT_FALSE(window->detailShown());
    EXPECT_EQ(window->detailId(), QString());
    // Still the one link of the mail card: opening the plain card, by key or by call, used the
    // pane both times.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(TodoWindowState, EmptyListIsAllDoneOnTheBeachAndTheToastKeepsItsTime) {
    show({});
    EXPECT_TRUE(window->allDone());
    EXPECT_TRUE(window->beach());
    EXPECT_EQ(window->subtitle(), QStringLiteral("Nothing left on your list. Enjoy the quiet."));
    // Without a row to tick, Space passes on.
    EXPECT_FALSE(key(Qt::Key_Space));

    Toast toast = Toast::plain(QStringLiteral("Marked done"), kTodoWindowNow);
    coreState(model).setToast(toast);
    EXPECT_TRUE(window->toastShown());
    // Only the clock moves; nobody clears the toast. The window has to find from the toast's own
    // time that five seconds is too long to keep showing it.
    test::setNow(model, Timestamp{kTodoWindowNow.seconds + 5});
    EXPECT_FALSE(window->toastShown());
}

TEST_F(TodoWindowState, TheToastsOfferHasItsButtonAndIsTakenUp) {
    show({});
    Toast toast = Toast::plain(QStringLiteral("Invite sent"), kTodoWindowNow);
    toast.offer = ToastOffer::cancelInvite(QStringLiteral("c"));
    coreState(model).setToast(toast);
    ASSERT_TRUE(window->toastShown());
    // Compared with the offer's own words, so a change of wording does not break the test; the
    // next check makes sure that they are not both empty.
    EXPECT_EQ(window->toastOfferTitle(), toast.offer->buttonText());
    EXPECT_FALSE(window->toastOfferTitle().isEmpty());
    EXPECT_EQ(window->toastOfferHelp(), toast.offer->helpText());
    window->acceptToastOffer();
    EXPECT_FALSE(coreState(model).toast()) << "cancelling the invite takes its toast away";

    coreState(model).setToast(Toast::plain(QStringLiteral("Marked done"), kTodoWindowNow));
    EXPECT_TRUE(window->toastOfferTitle().isEmpty());
    // Must do nothing here, as there is no offer to take up.
    window->acceptToastOffer();
    EXPECT_TRUE(coreState(model).toast()) << "a toast without an offer stays";
}

TEST_F(TodoWindowState, MaybesBecomeToDosOrAreSetAside) {
    Loop maybe = todoCard("maybe");
    // Scores of 0.4 and 0.35 make these two maybes, while the unscored card beside them is a
    // to-do.
    maybe.todo = 0.4;
    Loop other = todoCard("other");
    other.todo = 0.35;
    show({todoCard("a"), maybe, other});
    ASSERT_EQ(window->maybes()->count(), 2);
    EXPECT_FALSE(window->maybesOpen());
    window->toggleMaybes();
    EXPECT_TRUE(window->maybesOpen());
    EXPECT_EQ(window->maybesHelp(), QStringLiteral("Hide what might need you"));
    // Opening a maybe selects it though it is no row: the list's keys pass
    // on, and the selection holds until the rows change.
    window->open(QStringLiteral("maybe"));
    EXPECT_EQ(window->selectedId(), QStringLiteral("maybe"));
    EXPECT_FALSE(key(Qt::Key_Space));
    // A minute later the lists are worked out again but hold the same rows, so the selection must
    // survive.
    test::setNow(model, Timestamp{kTodoWindowNow.seconds + 60});
    settleTodoWindow();
    EXPECT_EQ(window->selectedId(), QStringLiteral("maybe"));
    window->makeTodo(QStringLiteral("maybe"));
    // Setting a maybe aside closes its card as done; it does not just leave the list.
    window->notATodo(QStringLiteral("other"));
    settleTodoWindow();
    EXPECT_EQ(window->maybes()->count(), 0);
    // An id without a row gives a negative index, so zero or more means that the card has moved to
    // the to-dos.
    EXPECT_EQ(window->todos()->indexOf(QStringLiteral("maybe")) >= 0, true);
    EXPECT_EQ(stored("other")->status, Loop::Status::done);
}

} // namespace
} // namespace brx
