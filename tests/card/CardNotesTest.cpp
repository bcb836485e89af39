// The notes of a card's detail content that say where something goes and ask
// for an answer: the still-waiting box, the classic recipients block, a
// recap's recipients with their "Add" buttons, a held-off promise, and the
// note of a newer copy held back while the card is worked on.

#include "card/CardDetail.h"
#include "card/CardView.h"
#include "card/RecipientNotes.h"
#include "card/StillWaiting.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "meetings/RecapRecipients.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "sending/RecapClose.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"
#include "triage/TheyPromised.h"
#include "ui/Appearance.h"
#include "ui/Theme.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using list::DetailSlot;
using test::q;

// Checks the notes of a card by building small loops, asking for their text, buttons and slots,
// and comparing whole strings. A loop goes straight to the function that words a note, or into the
// core state, where a LoopCardView or a free function acts on it and the stored copy is read back.
// Many tests walk a table of cases and print the case on failure. Ages are counted in seconds back
// from the world's clock, which the model is also set to.
constexpr double kDay = 86400;

// GoogleTest makes a new fixture for each test, so loops, accounts and preferences don't carry
// over. The shared Appearance is outside it and has to be put back by the test that changes it.
class CardNotesTest : public ::testing::Test {
  protected:
    CardNotesTest() : modelOwned(world.env()) { test::setNow(model, now()); }

    Timestamp now() const { return world.clock.now(); }
    // The age is given in days and may be a fraction: 14 becomes 14 * 86400 = 1209600 seconds
    // before now. A test can so stand just below or exactly on a limit.
    Loop followUp(double daysAgo, const QString& counterpart = QStringLiteral("Ana Souza")) {
        Loop l = test::loop(QStringLiteral("f:1"), Loop::Kind::followUp);
        l.counterpart = counterpart;
        l.title = QStringLiteral("Invoice");
        l.receivedAt = now() - daysAgo * kDay;
        return l;
    }
    Loop mailReply(const QString& replyTo) {
        Loop l = test::loop(QStringLiteral("r:1"), Loop::Kind::reply);
        l.counterpart = QStringLiteral("Ana Souza");
        l.counterpartEmail = QStringLiteral("ana@acme.com");
        l.title = QStringLiteral("Budget");
        l.receivedAt = now() - 3600;
        GmailRef gmail;
        gmail.threadId = QStringLiteral("t1");
        gmail.messageId = QStringLiteral("m1");
        gmail.replyTo = replyTo;
        l.gmail = gmail;
        return l;
    }
    // The title is worked out from the recap, so the recap must be filled in first. A leftOff of
    // nullopt means no such list, which is kept apart from a list that is empty.
    Loop recapCard(RecapRef::RecipientList to, std::optional<RecapRef::RecipientList> leftOff) {
        Loop l = test::loop(QStringLiteral("recap:m1"), Loop::Kind::recap);
        l.counterpart = QStringLiteral("Launch sync");
        RecapRef recap;
        recap.meeting = QStringLiteral("Launch sync");
        recap.account = QStringLiteral("me@work.com");
        recap.to = std::move(to);
        recap.leftOff = std::move(leftOff);
        l.title = meetings::recapTitle(recap);
        l.recap = recap;
        return l;
    }
    // The list is replaced, not added to, so an empty one disconnects the accounts of the case
    // before.
    void accounts(const TextList& emails) {
        std::vector<GoogleAccount> list;
        for (const QString& e : emails)
            list.push_back(test::googleAccount(e));
        sourcesState(model).setGoogleAccounts(std::move(list));
    }
    // The content is built again on every call, so the answer reflects the model as it is now.
    // nullopt means the card shows no such entry, which tests use to check that a note is gone.
    std::optional<list::DetailEntry> slot(const Loop& loop, DetailSlot which) {
        for (list::DetailEntry& e : list::detailContent(loop, model, CardLayout::card))
            if (e.slot == which)
                return std::move(e);
        return std::nullopt;
    }
    // The id has to be in the model's list, since the result is dereferenced. EXPECT stands here
    // because ASSERT can't be used in a function that returns a value. The result is a reference,
    // so ask again after the loops change.
    const Loop& stored(const QString& id) {
        const Loop* l = findLoop(model, id);
        EXPECT_TRUE(l);
        return *l;
    }

    // The order of these three matters: the model is made from world's environment and the
    // reference is bound to the owned model. Destruction runs the other way, so the model goes
    // before the world it was built on.
    test::ModelWorld world;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
};

// ----- Still waiting

TEST_F(CardNotesTest, StillWaitingCountsWholeWeeksFromTwoWeeks) {
    struct Case {
        double days;
        std::optional<qint64> weeks;
    };
    // Weeks are days divided by seven, rounded down: 20.999 is still 2 and 21 is 3. Below 14 days
    // there is no prompt, even at 13.999, which would round down to 1.
    for (const Case& c : std::initializer_list<Case>{{13.999, std::nullopt}, {14, 2}, {20, 2}, {20.999, 2}, {21, 3}, {70, 10}}) {
        const auto prompt = list::stillWaitingPrompt(followUp(c.days), now());
        // Presence is compared first and stops the test on a mismatch, so both sides hold a value
        // when they are dereferenced below.
        ASSERT_EQ(prompt.has_value(), c.weeks.has_value()) << c.days;
        if (!prompt)
            continue;
        EXPECT_EQ(prompt->weeks, *c.weeks) << c.days;
        EXPECT_EQ(prompt->text, QStringLiteral("It's been %1 weeks. Still waiting on Ana?").arg(*c.weeks)) << c.days;
    }
}

TEST_F(CardNotesTest, StillWaitingAsksOnlyOpenPlainFollowUps) {
    struct Case {
        const char* name;
        std::function<void(Loop&)> change;
    };
    // Each case changes one thing about a follow-up that would otherwise ask. For the promise
    // record its mere presence is enough, as the record put in is a default one.
    const std::vector<Case> cases{
        {"reply", [](Loop& l) { l.kind = Loop::Kind::reply; }},
        {"promise kind", [](Loop& l) { l.kind = Loop::Kind::promise; }},
        {"with a promise record", [](Loop& l) { l.promise = PromiseRef{}; }},
        {"done", [](Loop& l) { l.status = Loop::Status::done; }},
        {"being sent", [](Loop& l) { l.status = Loop::Status::sending; }},
        {"kept waiting", [](Loop& l) { l.waitAnyway = true; }},
    };
    for (const Case& c : cases) {
        // 400 days is far past the two-week limit, so a missing prompt can't be put down to age.
        Loop l = followUp(400);
        c.change(l);
        EXPECT_FALSE(list::stillWaitingPrompt(l, now())) << c.name;
        EXPECT_FALSE(slot(l, DetailSlot::stillWaiting)) << c.name;
    }
    // waitAnyway false is not true: the box still asks.
    Loop l = followUp(15);
    l.waitAnyway = false;
    EXPECT_TRUE(slot(l, DetailSlot::stillWaiting));
}

TEST_F(CardNotesTest, StillWaitingNamesTheStoredCounterpartAndOffersTwoAnswers) {
    struct Case {
        const char* counterpart;
        const char* text;
        const char* letGoHelp;
    };
    const std::vector<Case> cases{
        {"Ana Souza", "It's been 2 weeks. Still waiting on Ana?", "Stop waiting on Ana about this, with Undo"},
        // A bare address: the name guessed from it.
        {"jane.doe@acme.com", "It's been 2 weeks. Still waiting on Jane?", "Stop waiting on Jane about this, with Undo"},
        // Nothing to greet by: nothing between the words.
        {"", "It's been 2 weeks. Still waiting on ?", "Stop waiting on  about this, with Undo"},
    };
    // Names the people book knows don't count: the stored counterpart does.
    coreState(model).setLoops({});
    for (const Case& c : cases) {
        Loop l = followUp(15, q(c.counterpart));
        // None of the expected texts come from this address. The case with an empty counterpart
        // shows it best: the gap stays open though an address is at hand.
        l.counterpartEmail = QStringLiteral("someone@acme.com");
        const auto entry = slot(l, DetailSlot::stillWaiting);
        ASSERT_TRUE(entry) << c.counterpart;
        EXPECT_EQ(entry->text, q(c.text));
        EXPECT_EQ(entry->symbol, "hourglass");
        // Comparing the whole vector fixes the number and order of the buttons as well as their
        // words.
        EXPECT_EQ(entry->buttons,
                  (std::vector<list::NoteButton>{{"Keep waiting", "Keep this; Brenvix won't ask again", {}},
                                                 {"Let it go", q(c.letGoHelp), {}}}));
    }
}

TEST_F(CardNotesTest, KeepWaitingEndsTheQuestionAndLetGoStopsWaiting) {
    Loop l = followUp(15);
    coreState(model).setLoops({l});
    // The view is given an id, not the loop, so the loop has to be in the model by now.
    LoopCardView card(model, l.id);
    // An empty list must stop the test here, since front() needs an element.
    ASSERT_FALSE(card.detailSlots().isEmpty());
    EXPECT_EQ(card.detailSlots().front().toMap().value("kind").toString(), "stillWaiting");
    // Cleared so that the flag seen after the answer was raised by the answer and not by the setup
    // above.
    coreState(model).saveScheduled = false;

    card.keepWaiting();
    EXPECT_EQ(stored(l.id).waitAnyway, true);
    EXPECT_TRUE(coreState(model).saveScheduled);
    for (const QVariant& s : card.detailSlots())
        EXPECT_NE(s.toMap().value("kind").toString(), "stillWaiting");

    // A card gone from the list changes nothing, yet a save is asked for.
    coreState(model).saveScheduled = false;
    // A copy, so it can't change along with the model and the comparison below means something.
    const std::vector<Loop> before = coreState(model).loops();
    list::keepWaiting(model, QStringLiteral("gone"));
    EXPECT_EQ(coreState(model).loops(), before);
    EXPECT_TRUE(coreState(model).saveScheduled);

    Loop other = followUp(30);
    other.id = QStringLiteral("f:2");
    coreState(model).setLoops({other});
    LoopCardView second(model, other.id);
    // Letting go closes the loop and records why, while keeping waiting only marks it; the loop
    // stays in the list either way and can be read back.
    second.letGo();
    EXPECT_EQ(stored(other.id).status, Loop::Status::done);
    EXPECT_EQ(stored(other.id).resolution, "Stopped waiting");
}

TEST_F(CardNotesTest, BothAnswersMoveAsTheMotionSettingSays) {
    for (const bool reduce : {false, true}) {
        Appearance::shared().setSource(std::make_unique<FixedAppearance>(AppearanceSettings{.reduceMotion = reduce}));
        for (const bool keep : {true, false}) {
            Loop l = followUp(15);
            // Stored anew for each answer, since the one before has already marked or closed the
            // loop. The card is made new for the same reason.
            coreState(model).setLoops({l});
            LoopCardView card(model, l.id);
            keep ? card.keepWaiting() : card.letGo();
            // The view gives duration and curve as two plain values; they are joined into a Motion
            // again so one comparison covers both.
            const Motion motion{card.motionMs(), QEasingCurve::Type(card.motionEasing())};
            EXPECT_EQ(motion, reduce ? quickEaseAnimation() : changeAnimation(false)) << reduce << keep;
        }
    }
    // The loop ends with reduced motion switched on, and the shared appearance outlives this test,
    // so the default is put back for the tests that follow.
    Appearance::shared().setSource(std::make_unique<FixedAppearance>());
}

// ----- The newer copy

TEST_F(CardNotesTest, NewerMessageLineByWhoWroteAndWhatCame) {
    // An empty newerCounterpart stands for a writer with no name, and a preview of nullopt leaves
    // the newer copy's preview as it was.
    struct Case {
        const char* name;
        Loop::Kind current;
        const char* newerCounterpart;
        bool slack;
        std::optional<const char*> preview;
        const char* line;
    };
    // The kind of the current card is looked at first: a follow-up gives the "You wrote" line
    // though Bo and a preview are set. After that the writer picks "wrote again" or "also wrote".
    // The names are compared whole, so \"Ana Souza \" with its trailing space is another person,
    // though the line still shows Ana.
    const std::vector<Case> cases{
        {"follow-up: whoever wrote", Loop::Kind::followUp, "Bo Lind", false, "Any news?",
         "You wrote to Ana again since."},
        {"same person with a preview", Loop::Kind::reply, "Ana Souza", false, "Line one\nline two, whole",
         "Ana wrote again: \u201CLine one\nline two, whole\u201D"},
        {"another person", Loop::Kind::reply, "Bo Lind", false, "Hi", "Bo also wrote: \u201CHi\u201D"},
        {"Slack quotes its title, not the preview", Loop::Kind::reply, "Ana Souza", true, "the preview",
         "Ana wrote again: \u201CNewer title\u201D"},
        {"mail without a preview", Loop::Kind::reply, "Ana Souza", false, std::nullopt, "Ana wrote again in this thread."},
        {"no first name", Loop::Kind::reply, "", false, std::nullopt, " also wrote in this thread."},
        {"names compared exactly", Loop::Kind::reply, "Ana Souza ", false, std::nullopt, "Ana also wrote in this thread."},
    };
    for (const Case& c : cases) {
        Loop current = test::loop(QStringLiteral("c:1"), c.current);
        current.counterpart = QStringLiteral("Ana Souza");
        // Starts as a copy of the current loop, so the two differ only in what the case sets.
        Loop newer = current;
        newer.counterpart = q(c.newerCounterpart);
        newer.title = QStringLiteral("Newer title");
        if (c.preview)
            newer.preview = q(*c.preview);
        // An empty Slack reference is enough: its presence, not its content, makes the line quote
        // \"Newer title\" in place of the preview.
        if (c.slack)
            newer.slack = SlackRef{};
        EXPECT_EQ(list::newerMessageLine(newer, current), q(c.line)) << c.name;
    }
}

TEST_F(CardNotesTest, NewerCopyNoteFollowsTheHeldCopyAndFadesOutWithItsWords) {
    Loop reply = mailReply(QStringLiteral("ana@acme.com"));
    // The status is what keeps this card in place while a newer copy waits behind it.
    reply.status = Loop::Status::sending;
    coreState(model).setLoops({reply});
    LoopCardView card(model, reply.id);
    EXPECT_FALSE(list::newerMessageNote(reply, model));
    EXPECT_FALSE(card.newerNote().value("shown").toBool());

    Loop newer = reply;
    newer.preview = QStringLiteral("One more thing");
    // Held copies are keyed by the id of the card they wait behind, so the newer loop keeps the
    // same id and the note is looked up by it.
    coreState(model).setDeferredIncoming({{reply.id, newer}});
    const auto note = list::newerMessageNote(reply, model);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->text, q("Ana wrote again: \u201COne more thing\u201D"));
    EXPECT_EQ(note->detail, "It comes up next, once this one is sent or done.");
    EXPECT_EQ(note->symbol, "arrow.turn.down.right");
    // The resting card being sent shows the same note.
    EXPECT_TRUE(card.newerNote().value("shown").toBool());
    EXPECT_EQ(card.newerNote().value("text").toString(), note->text);

    // It goes, keeping its words while it fades out.
    coreState(model).setDeferredIncoming({});
    // The view and the detail content part ways here. The view hides the note but still returns
    // its last words, so the text doesn't go blank during the fade, while the content drops the
    // newerCopy entry at once.
    EXPECT_FALSE(card.newerNote().value("shown").toBool());
    EXPECT_EQ(card.newerNote().value("text").toString(), note->text);
    EXPECT_FALSE(slot(reply, DetailSlot::newerCopy));
}

// ----- Recipients of a mail reply, classic look

TEST_F(CardNotesTest, ClassicRecipientsLineSaysFromWhichAccountOnlyWithSeveral) {
    const Loop reply = mailReply(QStringLiteral("ana@acme.com"));
    struct Case {
        const char* name;
        TextList accounts;
        std::optional<QString> account;
        const char* lead;
    };
    // With two accounts and none named on the card, the first in the list is used. A named account
    // that is no longer connected gives no \"From\" at all; the line doesn't fall back to the
    // first one.
    const std::vector<Case> cases{
        {"no account", {}, std::nullopt, "To "},
        {"one account", {"me@work.com"}, std::nullopt, "To "},
        {"two accounts, the card's first", {"me@work.com", "me@home.org"}, std::nullopt, "From me@work.com to "},
        {"two accounts, the card's named", {"me@work.com", "me@home.org"}, QStringLiteral("me@home.org"),
         "From me@home.org to "},
        {"the card's account is gone", {"me@work.com", "me@home.org"}, QStringLiteral("old@gone.com"), "To "},
    };
    const QString recipients = list::replyRecipientsNote(reply, model, reply.gmail->replyTo).line.mid(3);
    // With an empty tail the cases below would compare leads only and could pass without any
    // recipient.
    ASSERT_FALSE(recipients.isEmpty());
    for (const Case& c : cases) {
        accounts(c.accounts);
        Loop l = reply;
        l.gmail->account = c.account;
        EXPECT_EQ(list::replyRecipientsNote(l, model, l.gmail->replyTo).line, q(c.lead) + recipients) << c.name;
    }
}

TEST_F(CardNotesTest, ClassicRecipientsWrapWarnAndFallBack) {
    struct Case {
        const char* name;
        const char* replyTo;
        bool wraps;
        bool warns;
    };
    // Wrapping and warning are separate. Two addresses that include the sender's wrap without a
    // warning, while a single address that isn't the sender's does both.
    const std::vector<Case> cases{
        {"the sender alone: one line", "ana@acme.com", false, false},
        {"two addresses: reply-all is offered", "ana@acme.com, bo@acme.com", true, false},
        {"another address", "billing@elsewhere.com", true, true},
    };
    for (const Case& c : cases) {
        const Loop l = mailReply(q(c.replyTo));
        const list::ReplyRecipientsNote note = list::replyRecipientsNote(l, model, l.gmail->replyTo);
        EXPECT_TRUE(note.line.startsWith(QStringLiteral("To "))) << c.name;
        EXPECT_EQ(note.wraps, c.wraps) << c.name;
        EXPECT_EQ(note.warning.has_value(), c.warns) << c.name;
        if (c.warns) {
            EXPECT_EQ(*note.warning, "Replies go to a different address than Ana's. Check before sending.");
        }
    }
    // The warning names the card's address when there is no name.
    Loop nameless = mailReply(QStringLiteral("billing@elsewhere.com"));
    nameless.counterpart.clear();
    EXPECT_EQ(list::replyRecipientsNote(nameless, model, nameless.gmail->replyTo).warning,
              "Replies go to a different address than Ana's. Check before sending.");

    // In the card: the block with its help, only in the classic look.
    Preferences prefs = coreState(model).prefs();
    prefs.classicLook = true;
    coreState(model).setPrefs(prefs);
    const Loop two = mailReply(QStringLiteral("ana@acme.com, bo@acme.com"));
    const auto entry = slot(two, DetailSlot::replyTargetNote);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->label, "recipients");
    EXPECT_EQ(entry->lines, 0);
    EXPECT_EQ(entry->help, list::replyRecipientsNote(two, model, two.gmail->replyTo).help);
    // Switching back proves the entry follows the current setting, not the one in force when the
    // loop was made.
    prefs.classicLook = false;
    coreState(model).setPrefs(prefs);
    EXPECT_FALSE(slot(two, DetailSlot::replyTargetNote));
}

// ----- A recap's recipients

TEST_F(CardNotesTest, RecapRecipientsSayWhoAndOfferThoseLeftOff) {
    const RecapRef::RecipientList to{{QStringLiteral("Ana Souza"), QStringLiteral("ana@acme.com")},
                                     {QStringLiteral(""), QStringLiteral("bo@acme.com")}};
    // Without a name, the one the address gives.
    const RecapRef::RecipientList off{{QStringLiteral("Cy Moreno"), QStringLiteral("cy@acme.com")},
                                      {QStringLiteral(""), QStringLiteral("dee@acme.com")},
                                      {QStringLiteral(""), QStringLiteral("4711@acme.com")}};
    // hasTo and hasLeftOff choose whether the lists above are used, and a line of nullopt means
    // the note has buttons but no sentence.
    struct Case {
        const char* name;
        bool hasTo;
        bool hasLeftOff;
        bool emailSent;
        TextList accounts;
        std::optional<const char*> line;
        std::vector<const char*> adds;
    };
    // Once the email is sent the \"To\" line goes, but the people left off can still be added. The
    // account is named only when several are connected, as in the second case; with one or none
    // the line begins with \"To\".
    const std::vector<Case> cases{
        {"to alone, one account", true, false, false, {"me@work.com"}, "To ana@acme.com, bo@acme.com", {}},
        {"two accounts name the recap's", true, false, false, {"me@work.com", "me@home.org"},
         "From me@work.com to ana@acme.com, bo@acme.com", {}},
        {"sent: only the left-off", true, true, true, {}, std::nullopt, {"Add Cy", "Add Dee", "Add 4711"}},
        {"left-off alone", false, true, false, {}, std::nullopt, {"Add Cy", "Add Dee", "Add 4711"}},
        {"both", true, true, false, {}, "To ana@acme.com, bo@acme.com", {"Add Cy", "Add Dee", "Add 4711"}},
    };
    for (const Case& c : cases) {
        accounts(c.accounts);
        // Without a to list the recap gets an empty one, but without a left-off list it gets none,
        // since that field is optional.
        Loop l = recapCard(c.hasTo ? to : RecapRef::RecipientList{},
                           c.hasLeftOff ? std::optional(off) : std::nullopt);
        if (c.emailSent)
            l.recap->emailSent = true;
        const auto note = list::recapRecipientsNote(l, model);
        ASSERT_TRUE(note) << c.name;
        // Compared as optionals, so a missing line isn't mistaken for an empty one. The card entry
        // can't tell them apart: it has an empty text in both cases.
        EXPECT_EQ(note->line, c.line ? std::optional(q(*c.line)) : std::nullopt) << c.name;
        // The sizes must agree before both lists are indexed with the same i.
        ASSERT_EQ(note->adds.size(), c.adds.size()) << c.name;
        for (std::size_t i = 0; i < c.adds.size(); ++i)
            EXPECT_EQ(note->adds[i].title, q(c.adds[i])) << c.name;
        const auto entry = slot(l, DetailSlot::recapRecipients);
        ASSERT_TRUE(entry) << c.name;
        EXPECT_EQ(entry->text, note->line.value_or(QString()));
        EXPECT_EQ(entry->buttons, note->adds);
    }
    // The help says why they are off; an address stands in for a name.
    const auto note = list::recapRecipientsNote(recapCard({}, off), model);
    EXPECT_EQ(note->adds[0].help, "Cy declined or didn't answer, so the recap leaves them off unless you add them");
    EXPECT_EQ(note->adds[2].help,
              "4711 declined or didn't answer, so the recap leaves them off unless you add them");
    EXPECT_EQ(note->adds[1].address, "dee@acme.com");

    // Nothing to say: sent with nobody left off, or nobody at all.
    Loop sent = recapCard(to, RecapRef::RecipientList{});
    sent.recap->emailSent = true;
    EXPECT_FALSE(list::recapRecipientsNote(sent, model));
    EXPECT_FALSE(slot(sent, DetailSlot::recapRecipients));
    EXPECT_FALSE(list::recapRecipientsNote(mailReply(QStringLiteral("ana@acme.com")), model));
}

TEST_F(CardNotesTest, AddingALeftOffPersonMovesThemOntoTheRecap) {
    // Two people, so that the first addition leaves a list of one and the second empties it.
    const RecapRef::RecipientList off{{QStringLiteral("Cy Moreno"), QStringLiteral("cy@acme.com")},
                                      {QStringLiteral("Dee"), QStringLiteral("dee@acme.com")}};
    Loop l = recapCard({{QStringLiteral("Ana Souza"), QStringLiteral("ana@acme.com")}}, off);
    l.draft = QStringLiteral("Hi all");
    coreState(model).setLoops({l});
    EXPECT_EQ(stored(l.id).title, "Send a recap to Ana");

    LoopCardView card(model, l.id);
    coreState(model).saveScheduled = false;
    card.addRecapRecipient(QStringLiteral("CY@Acme.com"));
    const Loop& once = stored(l.id);
    ASSERT_EQ(once.recap->to.size(), 2u);
    EXPECT_EQ(once.recap->to[1].email, "cy@acme.com");
    EXPECT_EQ(once.recap->leftOff->size(), 1u);
    // The title is made again from the longer list, going from \"to Ana\" to \"to Ana and Cy\",
    // while a draft already written is left alone.
    EXPECT_EQ(once.title, "Send a recap to Ana and Cy");
    EXPECT_EQ(once.draft, "Hi all");
    EXPECT_TRUE(coreState(model).saveScheduled);

    // The last one leaves no left-off list; an address already on `to` is
    // not added twice.
    coreState(model).mutateLoops([](std::vector<Loop>& loops) {
        loops[0].recap->to.push_back({QStringLiteral("Dee D"), QStringLiteral("DEE@acme.com")});
    });
    meetings::addRecapRecipient(model, QStringLiteral("dee@acme.com"), l.id);
    const Loop& twice = stored(l.id);
    EXPECT_FALSE(twice.recap->leftOff);
    EXPECT_EQ(twice.recap->to.size(), 3u);

    // Unknown people, cards without a recap and unknown cards: nothing.
    const std::vector<Loop> before = coreState(model).loops();
    meetings::addRecapRecipient(model, QStringLiteral("nobody@acme.com"), l.id);
    meetings::addRecapRecipient(model, QStringLiteral("cy@acme.com"), QStringLiteral("gone"));
    EXPECT_EQ(coreState(model).loops(), before);
}

// Needs no fixture, as the names and titles depend only on the recap passed in.
TEST(RecapTitleTest, NamesWhoItGoesToOrWhereItIsPosted) {
    using R = RecapRef::Recipient;
    const R ana{QStringLiteral("Ana Souza"), QStringLiteral("ana@acme.com")};
    const R bo{QStringLiteral(""), QStringLiteral("bo@acme.com")};
    const R cy{QStringLiteral("Cy"), QStringLiteral("cy@acme.com")};
    const R dee{QStringLiteral("Dee"), QStringLiteral("dee@acme.com")};
    EXPECT_EQ(meetings::recapRecipientNames({}), "");
    EXPECT_EQ(meetings::recapRecipientNames({ana, cy}), "Ana and Cy");
    // Two names are shown and the rest are counted: four people give 4 - 2 = 2 more. Bo has no
    // name, so it is made from the address.
    EXPECT_EQ(meetings::recapRecipientNames({ana, bo, cy, dee}), "Ana, Bo and 2 more");

    struct Case {
        const char* name;
        RecapRef::RecipientList to;
        std::optional<RecapRef::RecipientList> leftOff;
        bool sent;
        std::optional<RecapPost> post;
        const char* title;
    };
    // These two differ only in the channel id. A place without a channel doesn't count as
    // somewhere to post, as the cases with only left-off people show.
    RecapPost channel;
    channel.channel = QStringLiteral("C1");
    channel.place = QStringLiteral("#launch");
    RecapPost noChannel;
    noChannel.place = QStringLiteral("#launch");
    // An unsent recap with people in to is titled by them. Once it is sent, or when to is empty,
    // the post decides: with a channel the title names its place. Without one, a sent recap says
    // \"in Slack\", while an unsent one with people left off falls back to the meeting's name.
    const std::vector<Case> cases{
        {"to people", {ana, cy}, std::nullopt, false, std::nullopt, "Send a recap to Ana and Cy"},
        {"sent, posted", {ana}, std::nullopt, true, channel, "Post a recap in #launch"},
        {"sent, no post", {ana}, std::nullopt, true, std::nullopt, "Post a recap in Slack"},
        {"only left-off", {}, RecapRef::RecipientList{cy}, false, std::nullopt, "Send a recap of Launch sync"},
        {"only left-off, post without a channel", {}, RecapRef::RecipientList{cy}, false, noChannel,
         "Send a recap of Launch sync"},
        {"only left-off, post with a channel", {}, RecapRef::RecipientList{cy}, false, channel,
         "Post a recap in #launch"},
        {"nobody", {}, std::nullopt, false, channel, "Post a recap in #launch"},
    };
    for (const Case& c : cases) {
        RecapRef recap;
        recap.meeting = QStringLiteral("Launch sync");
        recap.to = c.to;
        recap.leftOff = c.leftOff;
        if (c.sent)
            recap.emailSent = true;
        recap.slack = c.post;
        EXPECT_EQ(meetings::recapTitle(recap), q(c.title)) << c.name;
    }
}

// ----- A held-off promise

TEST_F(CardNotesTest, HeldOffNoteAddressesThePromiseOnlyWhenAsked) {
    Loop l = test::loop(QStringLiteral("p:1"), Loop::Kind::promise, Loop::Source::granola);
    l.counterpart = QStringLiteral("Cy Moreno");
    l.title = QStringLiteral("Send the deck");
    PromiseRef promise;
    // The address is kept on the promise, apart from counterpartEmail, so the card knows whom it
    // could go to without being addressed to them.
    promise.heldOff = QStringLiteral("cy.moreno@acme.com");
    l.promise = promise;
    coreState(model).setLoops({l});

    const auto entry = slot(l, DetailSlot::heldOff);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text, "Cy declined or didn't answer, so this isn't addressed to them.");
    EXPECT_EQ(entry->buttons, (std::vector<list::NoteButton>{
                                  {"Add Cy", "Address this to cy.moreno@acme.com. Nothing is sent until you do.", {}}}));

    LoopCardView card(model, l.id);
    coreState(model).saveScheduled = false;
    // This only fills in the address. The status is checked afterwards because the button promises
    // that nothing is sent, so the loop must still be open.
    card.addressToHeldOff();
    EXPECT_EQ(stored(l.id).counterpartEmail, "cy.moreno@acme.com");
    EXPECT_EQ(stored(l.id).status, Loop::Status::open);
    EXPECT_TRUE(coreState(model).saveScheduled);
    // The stored loop is passed here, not l, because l was never changed and would still show the
    // note.
    EXPECT_FALSE(slot(stored(l.id), DetailSlot::heldOff));

    // An address the card already has is kept.
    Loop addressed = l;
    addressed.id = QStringLiteral("p:2");
    addressed.counterpartEmail = QStringLiteral("cy@home.org");
    coreState(model).setLoops({addressed});
    triage::addHeldOffAddress(model, addressed.id);
    EXPECT_EQ(stored(addressed.id).counterpartEmail, "cy@home.org");
}

} // namespace
} // namespace brx
