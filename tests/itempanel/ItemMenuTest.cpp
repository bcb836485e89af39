// What an item's row menu offers, the text its Copy puts on the clipboard
// and the words a notice is read out with.
#include "itempanel/ItemMenu.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "sending/LaterChoices.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

// Reduces actions to their titles in order, so that one list comparison checks count, order and
// wording together, and an empty section of the menu compares equal to {}.
QStringList titles(const std::vector<SimpleAction>& actions) {
    QStringList out;
    for (const SimpleAction& a : actions)
        out << a.title();
    return out;
}

TEST(ItemMenu, OffersWhatThePanelsButtonsOffer) {
    struct Case {
        const char* name;
        std::function<Loop()> card;
        QStringList finish;
        bool later;
        QStringList letGo;
        std::optional<QString> source;
    } cases[] = {
        // Send is the main button but does not finish the item.
        {"a reply with its draft", [] { return test::gmailReply(q("gmail:1"), q("Sure")); }, {q("Done")}, true,
         {q("Not for me")}, q("Gmail")},
        // The main button finishes it; no Later among its closing buttons.
        {"a promise", [] { return test::loop(q("promise:1"), Loop::Kind::promise, Loop::Source::granola); },
         {q("Done")}, false, {q("Not mine")}, std::nullopt},
        {"waiting on someone", [] { return test::loop(q("slack:1"), Loop::Kind::waiting, Loop::Source::slack); },
         {q("Got it")}, true, {}, std::nullopt},
        {"sending: nothing to act on",
         [] {
             // The same card offers Done, Later and Not for me in the first row. Only its status
             // differs here, so the empty lists come from the status and not from the kind of
             // item.
             Loop l = test::gmailReply(q("gmail:1"), q("Sure"));
             l.status = Loop::Status::sending;
             return l;
         },
         {}, false, {}, q("Gmail")},
        {"done: nothing to act on",
         [] {
             Loop l = test::gmailReply(q("gmail:1"));
             l.status = Loop::Status::done;
             return l;
         },
         {}, false, {}, q("Gmail")},
    };
    for (const Case& c : cases) {
        test::ActingModel w;
        const Loop card = c.card();
        // The menu is built from both the card and the model, so the model is given the same card
        // first.
        coreState(*w.model).setLoops({card});
        const ItemMenu menu = ItemMenu::build(card, *w.model);
        EXPECT_EQ(titles(menu.finish), c.finish) << c.name;
        EXPECT_EQ(titles(menu.letGo), c.letGo) << c.name;
        EXPECT_EQ(menu.source, c.source) << c.name;
        EXPECT_TRUE(menu.person) << c.name;
        std::vector<ItemMenu::Later> later;
        // Without Later choices the expected list stays empty, so the comparison below also proves
        // that none are offered. With them, it is taken from the same function that supplies the
        // choices, for this card and model.
        if (c.later) {
            for (const sending::LaterChoiceEntry& e : sending::laterChoices(*w.model, card))
                later.push_back({e.title, e.choice});
            // If both lists were empty, the comparison below would pass without showing that Later
            // is offered at all.
            EXPECT_FALSE(later.empty()) << c.name;
        }
        EXPECT_EQ(menu.later, later) << c.name;
    }
}

TEST(ItemMenu, CopiesTheTitleAndTheItemsLink) {
    test::ActingModel w;
    Loop mail = test::gmailReply(q("gmail:1"));
    // Copied before the link is set, so the two mails differ in their link alone.
    Loop linked = mail;
    linked.link = Url(q("https://example.com/thread/9"));
    // A promise the user added has neither a link nor a mail thread to fall back on, so the copied
    // text is the title without a line break after it.
    Loop bare = test::loop(q("promise:1"), Loop::Kind::promise, Loop::Source::added);
    bare.title = q("Send the deck");
    coreState(*w.model).setLoops({mail, linked, bare});
    EXPECT_EQ(loopCopyText(linked, *w.model), q("Lunch next week\nhttps://example.com/thread/9"));
    // Without a link of its own: the thread in Gmail, under the account.
    EXPECT_EQ(loopCopyText(mail, *w.model),
              q("Lunch next week\nhttps://mail.google.com/mail/u/?authuser=me@acme.com#all/t-gmail:1"));
    EXPECT_EQ(loopCopyText(bare, *w.model), q("Send the deck"));
    // The link keeps its second line under a card without a title.
    Loop untitled = linked;
    untitled.title.clear();
    EXPECT_EQ(loopCopyText(untitled, *w.model), q("\nhttps://example.com/thread/9"));
}

TEST(ItemMenu, ANoticeNamesTheNextCardByItsPersonsName) {
    test::ActingModel w;
    Loop done = test::gmailReply(q("gmail:1"));
    Loop next = test::gmailReply(q("gmail:2"));
    // The spoken text drops the "Re: " in front of the subject.
    next.title = q("Re: Budget numbers");
    // The counterpart is a bare address with no stored name. The expected "Mei Chen" has to be
    // made from the part before the @, "mei.chen".
    next.counterpart = q("mei.chen@acme.com");
    next.counterpartEmail = q("mei.chen@acme.com");
    coreState(*w.model).setLoops({done, next});
    Toast toast(q("t"), q("Done \u00B7 Undo"), Timestamp{1});
    toast.undo = done;
    // The notice announces the focused card as the next one, while the card in the toast's undo is
    // the one just dealt with.
    coreState(*w.model).setFocusedLoopID(next.id);
    EXPECT_EQ(toastSpokenText(toast, *w.model), q("Done, Undo. Next: Mei Chen, Budget numbers"));
}

} // namespace
} // namespace brx
