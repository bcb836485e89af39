// What the panel offers for a card: its buttons, every touch on offer, the
// touches while a hand-off note is open, the coding-agent offers behind the
// fix and start buttons, the rewrites of a reply's draft and the line that
// says when the message came.
#include "list/CardOffers.h"
#include "agents/AgentLaunch.h"
#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "list/AgentEntries.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/AgentDraft.h"
#include "model/records/CodingAgent.h"
#include "model/records/Person.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;
using Change = std::function<void(Loop&)>;
using T = PanelTouch::Case;
using B = PanelButton::Case;

// Seconds in a day, as a 64-bit integer so that multiplying by a count of days stays in whole
// seconds.
constexpr qint64 kOffersDay = 86400;

// Holds a model with a fixed locale, the UTC zone and its time taken from the world's clock, and
// builds the cards the tests ask about. No drafting key and no coding agent is set up at the
// start: a test calls canDraft or reachable when it needs them, so the offers that depend on them
// can also be checked for absence.
class CardOffers : public ::testing::Test {
  protected:
    CardOffers() : modelOwned(world.env()) { test::setNow(model, world.clock.now()); }
    // The card comes from Ana Lima, with an address, and arrived at the model's present moment.
    // The change runs last, so it can clear or replace these defaults. The card is returned, not
    // stored in the model; a test that needs it there adds it itself.
    Loop card(Loop::Kind kind, const Change& change = {}, Loop::Source source = Loop::Source::gmail) {
        Loop l = test::loop(q("c"), kind, source);
        l.counterpart = q("Ana Lima");
        l.counterpartEmail = q("ana@acme.test");
        l.receivedAt = coreState(model).exactNow;
        if (change)
            change(l);
        return l;
    }
    // Drafting takes both the agreement to share data and an API key. The test of a missing
    // drafter calls neither step.
    void canDraft() {
        coreState(model).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt = Timestamp{1}; });
        sourcesState(model).setSecrets({{QString(Keychain::anthropicApiKey), q("sk-ant")}});
    }
    // The agents can take cards here: heard from, a folder to work in, and
    // their links handled.
    void reachable(std::initializer_list<CodingAgent> agents) {
        // The folder list is replaced, while the agents are appended in their text form. A second
        // call would therefore keep the agents of the first and add its own.
        coreState(model).mutatePrefs([&](Preferences& p) {
            p.agentFolders = {q("/home/ana/app")};
            for (const CodingAgent a : agents)
                p.agentsHeardFrom.push_back(enumText(a));
        });
        // Each agent has its own flag for whether its links are handled. Agents not named keep the
        // flag they had.
        for (const CodingAgent a : agents) {
            if (a == CodingAgent::claudeCode) agentsState(model).claudeLinkHandler = true;
            if (a == CodingAgent::codex) agentsState(model).codexLinkHandler = true;
            if (a == CodingAgent::cursor) agentsState(model).cursorLinkHandler = true;
        }
    }
    Timestamp now() const { return coreState(model).exactNow; }
    // Declared before the world and the model, so the locale and zone are in place when those are
    // built and are given up only after both are destroyed.
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"UTC"};
    test::ModelWorld world;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
};

// Compares whole touches, with whatever they carry: openItem for one id does not match openItem
// for another.
bool hasTouch(const std::vector<PanelTouch>& touches, const PanelTouch& touch) {
    return std::ranges::find(touches, touch) != touches.end();
}

// Looks at the case alone, since a later touch also carries which time was chosen and any of them
// counts here.
bool hasLaterTouch(const std::vector<PanelTouch>& touches) {
    return std::ranges::any_of(touches, [](const PanelTouch& t) { return t.which() == T::later; });
}

// A Gmail report of a problem, which a coding agent can take and which can
// be handed on.
Change gmailReport() {
    // The judgment marks the card as a bug report and the thread id ties it to a mail. Both
    // references are replaced whole, so other changes to them must come after this one.
    return [](Loop& l) {
        l.judgment = Judgment{};
        l.judgment->report = CustomerReport::bug;
        l.gmail = GmailRef{};
        l.gmail->threadId = q("t1");
    };
}

// A step counts as done by having a time in doneAt; the time's value plays no part.
HandoffStep step(bool done) {
    HandoffStep s;
    s.title = q("Merge the branch");
    if (done)
        s.doneAt = Timestamp{1};
    return s;
}

// A calendar review is what makes a card an invitation. The primary button is asserted first, as
// the two beside it only make sense next to Accept.
TEST_F(CardOffers, AnInvitationOffersMaybeAndDeclineBesideAccept) {
    const Loop invite = card(Loop::Kind::review, {}, Loop::Source::calendar);
    const PanelButtons buttons = list::panelButtons(model, invite);
    ASSERT_EQ(buttons.primary, SimpleAction(SimpleAction::Case::accept));
    EXPECT_EQ(buttons.beside,
              (std::vector<SimpleAction>{SimpleAction::Case::maybe, SimpleAction::Case::decline}));
}

TEST_F(CardOffers, TheDoingAndClosingButtonsFollowTheCard) {
    // A reply with a hold on it has one doing button, the one that removes the hold; the whole
    // list is compared, so an extra button would fail.
    const Loop held = card(Loop::Kind::reply, [](Loop& l) { l.hold = HoldRef{}; });
    EXPECT_TRUE(list::panelButtons(model, held).doing == std::vector<PanelButton>{B::removeHold});

    // Later must be missing from both the buttons and the touches. The two lists are asked for
    // separately, and a time choice left in only one of them would offer what the other denies.
    for (const Loop::Source source : {Loop::Source::claudeCode, Loop::Source::codex, Loop::Source::granola}) {
        const Loop agentCard = card(Loop::Kind::promise, {}, source);
        const PanelButtons buttons = list::panelButtons(model, agentCard);
        EXPECT_FALSE(std::ranges::count(buttons.closing, PanelButton(B::later))) << int(source);
        EXPECT_FALSE(hasLaterTouch(list::panelTouches(model, agentCard))) << int(source);
    }
    // The counterpart to the sources above: an ordinary Gmail reply has Later, and it leads the
    // closing buttons.
    const Loop reply = card(Loop::Kind::reply);
    EXPECT_EQ(list::panelButtons(model, reply).closing.front(), PanelButton(B::later));
    EXPECT_TRUE(hasLaterTouch(list::panelTouches(model, reply)));

    // Builds a hand-off with one step for each flag, true meaning done.
    const auto withSteps = [&](std::vector<bool> done) {
        return card(Loop::Kind::handoff, [&](Loop& l) {
            l.steps = HandoffStepList{};
            for (const bool d : done)
                l.steps->push_back(step(d));
        });
    };
    // Counts the button instead of looking for it, so a duplicate fails too.
    const auto marksAll = [&](const Loop& l) {
        return std::ranges::count(list::panelButtons(model, l).doing, PanelButton(B::markAllDone)) == 1;
    };
    // Marking all done is worth a button only for two or more open steps. With {false, true} one
    // step is left and its own mark does the same; with {false, false} two are left.
    EXPECT_FALSE(marksAll(withSteps({false, true}))) << "one step left";
    EXPECT_TRUE(marksAll(withSteps({false, false})));
}

// A fix by mail whose reporters are still to tell leads with drafting their
// notes and offers no writing to the one person; once a note is drafted, or
// the card has its own, it no longer does.
TEST_F(CardOffers, AFixWhoseReportersCanBeToldLeadsWithTellingThem) {
    // The base card meets every condition for telling reporters: a fix of a bug, one joined
    // reporter with a thread of their own, no draft, not merged, and an address to answer. The
    // change runs last, so each row below can take away one of them.
    const auto fix = [&](const Change& change) {
        return card(Loop::Kind::promise, [&](Loop& l) {
            l.id = q("fix:t1");
            l.promise = PromiseRef{};
            l.promise->fixes = CustomerReport::bug;
            FixReporter bo;
            bo.name = q("Bo Park");
            bo.gmail = FixThread{};
            bo.gmail->threadId = q("t2");
            l.promise->reporters = FixReporterList{bo};
            if (change)
                change(l);
        });
    };
    // The action is checked for presence before it is read, since only a button that acts carries
    // one.
    const auto writesTo = [](const std::vector<PanelButton>& doing) {
        return std::ranges::any_of(doing, [](const PanelButton& b) {
            return b.which() == B::act && b.action() && b.action()->which() == SimpleAction::Case::writeTo;
        });
    };
    const std::vector<PanelButton> doing = list::panelButtons(model, fix({})).doing;
    ASSERT_FALSE(doing.empty());
    // Telling the reporters must come first, and writing to one person must be absent, or the
    // panel would offer two ways to start the same notes.
    EXPECT_EQ(doing.front(), PanelButton(B::tellInHand));
    EXPECT_FALSE(writesTo(doing));

    // Each row breaks one condition of the base card, so a failure names the one that is no longer
    // looked at.
    const struct {
        const char* what;
        Change change;
    } without[] = {
        {"a note drafted", [](Loop& l) { (*l.promise->reporters)[0].draft = q("Hi Bo, we're on it."); }},
        {"its own note", [](Loop& l) { l.draft = q("Hi Ana, we're on it."); }},
        {"everyone left out", [](Loop& l) { (*l.promise->reporters)[0].leftOut = true; }},
        {"merged", [](Loop& l) { l.promise->mergedAt = Timestamp{1}; }},
        {"no way to answer", [](Loop& l) { l.counterpartEmail.reset(); }},
    };
    for (const auto& c : without)
        EXPECT_FALSE(std::ranges::count(list::panelButtons(model, fix(c.change)).doing, PanelButton(B::tellInHand)))
            << c.what;
}

// Send can still leave out or put back each joined reporter not told yet;
// the card's own reporter, told through its draft, and a told one cannot.
TEST_F(CardOffers, AFixOffersToLeaveOutOrPutBackEachReporterSendCanStillTell) {
    // A reporter who joined the fix by mail. The thread id matters because the touch names the
    // reporter by it.
    const auto joined = [](const char* name, const char* thread) {
        FixReporter r;
        r.name = q(name);
        r.gmail = FixThread{};
        r.gmail->threadId = q(thread);
        return r;
    };
    // The three reporters cover the three states: Bo is still to be told, Cy is left out but can
    // be put back, and Di has been told, which can't be undone.
    FixReporter bo = joined("Bo Park", "t2");
    FixReporter cy = joined("Cy Diaz", "t3");
    cy.leftOut = true;
    FixReporter di = joined("Di Ng", "t4");
    di.toldAt = Timestamp{1};
    const Loop fix = card(Loop::Kind::promise, [&](Loop& l) {
        l.id = q("fix:t1");
        l.draft = q("Hi Ana, it's fixed.");
        l.promise = PromiseRef{};
        l.promise->fixes = CustomerReport::bug;
        // Thread t1 is the card's own report, told through the card's draft, so no touch for it is
        // expected below.
        l.promise->threadId = q("t1");
        l.promise->mergedAt = Timestamp{1};
        l.promise->reporters = FixReporterList{bo, cy, di};
    });
    std::vector<PanelTouch> reporters;
    // Keeps only the reporter touches, in the order the panel gives them, so other touches can
    // change without disturbing this check.
    for (const PanelTouch& t : list::panelTouches(model, fix))
        if (t.which() == T::leaveOutReporter)
            reporters.push_back(t);
    // The id joins the source and the thread, as in "gmail:t2". The flag is what the touch will
    // do: true leaves Bo out, false puts Cy back. Di gives no touch.
    EXPECT_EQ(reporters, (std::vector<PanelTouch>{PanelTouch::leaveOutReporter(q("gmail:t2"), true),
                                                  PanelTouch::leaveOutReporter(q("gmail:t3"), false)}));
    EXPECT_FALSE(std::ranges::any_of(list::panelTouches(model, card(Loop::Kind::promise)),
                                     [](const PanelTouch& t) { return t.which() == T::leaveOutReporter; }))
        << "a card without a fix has no reporters";
}

// The person's other open items and the user's past exchanges with them open
// from the panel: the past always, the earlier exchanges in the glass look.
TEST_F(CardOffers, ThePastOpensOtherItemsAndTheGlassLookTheEarlierExchangesToo) {
    // Both cards keep Ana as the counterpart, which is what links them. They need different ids,
    // because the panel must tell the other item from the one being shown.
    const Loop shown = card(Loop::Kind::reply, [&](Loop& l) { l.receivedAt = now() - 60; });
    const Loop older = card(Loop::Kind::reply, [&](Loop& l) {
        l.id = q("older");
        l.receivedAt = now() - 7200;
    });
    // An earlier reply to the same person on another thread. Its id has to be a well-formed UUID,
    // since the touch is built by parsing it; text that does not parse would give a null id.
    Activity sent;
    sent.id = q("6f1c1e0e-8a51-4a8e-9d1e-3c1b2a4d5e6f");
    sent.at = now() - 600;
    sent.kind = Activity::Kind::replied;
    sent.source = Loop::Source::gmail;
    sent.counterpart = q("Ana Lima");
    sent.title = q("Re: Budget");
    sent.text = q("Here is the budget for March.");
    sent.gmail = GmailRef{};
    sent.gmail->threadId = q("t9");
    coreState(model).setLoops({shown, older});
    listState(model).setActivity({sent});
    const PanelTouch thread = PanelTouch::openThread(QUuid::fromString(sent.id));

    // Set explicitly for each half of the test, so neither relies on the default look.
    coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = false; });
    std::vector<PanelTouch> touches = list::panelTouches(model, shown);
    EXPECT_EQ(std::ranges::count(touches, PanelTouch::openItem(q("older"))), 1);
    EXPECT_FALSE(hasTouch(touches, thread)) << "the earlier exchanges are the glass look's";
    EXPECT_FALSE(hasTouch(touches, PanelTouch::openItem(shown.id))) << "never the card itself";

    coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = true; });
    touches = list::panelTouches(model, shown);
    EXPECT_TRUE(hasTouch(touches, thread));
    // The glass look adds the exchanges to the list, and the older item must still appear one time
    // only.
    EXPECT_EQ(std::ranges::count(touches, PanelTouch::openItem(q("older"))), 1) << "an item opened once";
}

TEST_F(CardOffers, ACardBeingSentOffersOnlyItsUndo) {
    // The status is set after the card is built, as this fixture's helper has no parameter for it.
    Loop sending = card(Loop::Kind::reply, [](Loop& l) { l.draft = q("Yes."); });
    sending.status = Loop::Status::sending;
    EXPECT_TRUE(list::panelTouches(model, sending).empty()) << "no send time: nothing to take back";
    // The send time, eight seconds ahead, is what makes the send one that can be taken back. With
    // the same status and no time the list above is empty.
    sending.sendAt = now() + 8;
    const std::vector<PanelTouch> touches = list::panelTouches(model, sending);
    ASSERT_FALSE(touches.empty());
    EXPECT_EQ(touches.front(), PanelTouch(T::undoSend));
}

TEST_F(CardOffers, AnOpenHandOffNoteOffersItsOwnList) {
    reachable({CodingAgent::claudeCode});
    const Loop report = card(Loop::Kind::reply, gmailReport());
    // Checks the starting point: with an agent able to take the report and no note open, the
    // hand-off button is there. Without this, its absence later would prove nothing.
    ASSERT_TRUE(std::ranges::count(list::panelButtons(model, report).doing, PanelButton(B::handOff)))
        << "a report an agent can take can be handed on";

    Person bo;
    bo.name = q("Bo Chen");
    bo.email = q("bo@acme.test");
    // Notes are kept by card id, and having one for this card is what counts as open. The last
    // field is empty, so the note goes by mail.
    dayState(model).setHandOffNotes({{report.id, HandOffNote{bo, q("Can you take this?"), std::nullopt}}});
    const std::vector<PanelTouch> touches = list::panelTouches(model, report);
    EXPECT_EQ(touches, list::handOffTouches(model, report)) << "nothing else while the note is open";
    const std::vector<PanelTouch> lead(touches.begin(), touches.begin() + 5);
    // The note's own touches come first, then the ones that lead to the person and the original
    // message.
    EXPECT_EQ(lead, (std::vector<PanelTouch>{T::sendHandOff, T::handOffInGmail, T::backToReply, T::everythingWith,
                                             T::openOriginal}));
    // The button that opened the note goes while the note is open; sending and going back have
    // taken its place.
    EXPECT_FALSE(hasTouch(touches, PanelTouch::button(B::handOff)));
    EXPECT_TRUE(hasTouch(touches, PanelTouch::button(B::fix))) << "the card's other buttons stay";
    EXPECT_TRUE(hasLaterTouch(touches));

    // Replaces the note with one that has a Slack destination. The person and text are the same,
    // so the destination alone removes the Gmail touch.
    dayState(model).setHandOffNotes(
        {{report.id, HandOffNote{bo, q("Can you take this?"), SlackHandOff{q("U1"), q("D1")}}}});
    EXPECT_FALSE(hasTouch(list::panelTouches(model, report), PanelTouch(T::handOffInGmail)))
        << "a note that goes by Slack is not finished in Gmail";
}

TEST_F(CardOffers, AHandOffWithNoPersonNorPlaceLeadsWithTheNotesOwnTouches) {
    // With no name, no address and no mail reference there is neither a person to look up nor an
    // original to open, so those two touches drop out of the lead.
    Loop anon = card(Loop::Kind::handoff, [](Loop& l) {
        l.counterpart.clear();
        l.counterpartEmail.reset();
    });
    dayState(model).setHandOffNotes({{anon.id, HandOffNote{Person{}, q("Note"), std::nullopt}}});
    // The expected list takes the card's buttons from panelButtons, doing before closing, so the
    // test pins the order of the groups and not which buttons this card happens to have.
    std::vector<PanelTouch> expected{T::sendHandOff, T::handOffInGmail, T::backToReply};
    const PanelButtons buttons = list::panelButtons(model, anon);
    for (const auto* group : {&buttons.doing, &buttons.closing})
        for (const PanelButton& b : *group)
            expected.push_back(PanelTouch::button(b));
    const std::vector<PanelTouch> touches = list::handOffTouches(model, anon);
    // Guards the two ranges below, which would run past the end if the list were shorter than
    // expected.
    ASSERT_GE(touches.size(), expected.size());
    EXPECT_EQ(std::vector<PanelTouch>(touches.begin(), touches.begin() + qsizetype(expected.size())), expected);
    // Whatever follows the buttons must be a later choice; an empty rest passes as well.
    EXPECT_TRUE(std::all_of(touches.begin() + qsizetype(expected.size()), touches.end(),
                            [](const PanelTouch& t) { return t.which() == T::later; }))
        << "then the later choices";
}

TEST_F(CardOffers, TheTouchesOfAnOpenCardInTheirOrder) {
    // A draft, a mail thread and an agent's draft with one recipient who has a second address, so
    // that each of the leading kinds of touch has something to offer.
    Loop drafted = card(Loop::Kind::reply, [](Loop& l) {
        l.draft = q("Sure.");
        l.gmail = GmailRef{};
        l.gmail->threadId = q("t1");
        l.agentDraft = AgentDraft{};
        l.agentDraft->via = AgentDraft::Via::email;
        AgentDraft::Recipient r;
        r.name = q("Ana Lima");
        r.email = q("ana@acme.test");
        r.instead = q("ana.lima@old.test");
        l.agentDraft->to = {r};
    });
    const std::vector<PanelTouch> touches = list::panelTouches(model, drafted);
    ASSERT_GE(touches.size(), 5u);
    // The one recipient, at index 0, gives two touches, one for each of the addresses to choose
    // from. They come after editing.
    EXPECT_EQ(std::vector<PanelTouch>(touches.begin(), touches.begin() + 5),
              (std::vector<PanelTouch>{T::everythingWith, T::openOriginal, T::edit, PanelTouch::useAddress(0, false),
                                       PanelTouch::useAddress(0, true)}));
    // The primary button appears among the touches wrapped as an acting button, so it is wrapped
    // the same way for the comparison.
    const PanelButtons buttons = list::panelButtons(model, drafted);
    ASSERT_TRUE(buttons.primary);
    EXPECT_EQ(touches[5], PanelTouch::button(PanelButton::act(*buttons.primary)))
        << "the buttons follow the address choices";
}

// Keeps the order of the offers, which the tests compare along with the words.
std::vector<QString> labels(const std::vector<list::RewriteOffer>& offers) {
    std::vector<QString> out;
    for (const auto& o : offers)
        out.push_back(o.label);
    return out;
}

TEST_F(CardOffers, ARepliesDraftCanBeRewrittenWithTheDelayNotedFromTheSecondDay) {
    canDraft();
    // The extra 60 seconds put the arrival safely past the whole number of days: drafted(2) is
    // 172860 seconds old, and drafted(1) is 86460, still short of the second day.
    const auto drafted = [this](qint64 daysAgo) {
        return card(Loop::Kind::reply, [&](Loop& l) {
            l.draft = q("Sure, Thursday works.");
            l.receivedAt = now() - daysAgo * kOffersDay - 60;
        });
    };
    const std::vector<QString> three{q("Shorter"), q("Say no"), q("Not now")};
    EXPECT_EQ(labels(list::rewriteOffers(model, drafted(1))), three);
    std::vector<QString> four = three;
    // The delay goes in front of the usual three, so the expected list is the same one with a new
    // head.
    four.insert(four.begin(), q("Note the delay"));
    EXPECT_EQ(labels(list::rewriteOffers(model, drafted(2))), four);
    EXPECT_EQ(list::rewriteOffers(model, drafted(2)).front().help,
              q("Rewrite the draft to open by owning that it's late"));

    // The next cards start from one that has all four offers and differ from it in one respect, so
    // an empty list can only come from that difference.
    Loop agentWrote = drafted(2);
    agentWrote.agentDraft = AgentDraft{};
    EXPECT_TRUE(list::rewriteOffers(model, agentWrote).empty()) << "an agent's draft is not rewritten here";
    Loop noDraft = drafted(2);
    noDraft.draft.reset();
    EXPECT_TRUE(list::rewriteOffers(model, noDraft).empty());
    // A draft is not enough: a follow-up has one here and still gets no rewrites.
    EXPECT_TRUE(list::rewriteOffers(model, card(Loop::Kind::followUp, [](Loop& l) { l.draft = q("Any news?"); }))
                    .empty());
}

// canDraft is not called, so the draft alone must not bring up offers that nothing could carry
// out.
TEST_F(CardOffers, NoRewritesWithoutADrafter) {
    EXPECT_TRUE(list::rewriteOffers(model, card(Loop::Kind::reply, [](Loop& l) { l.draft = q("Yes."); })).empty());
}

TEST_F(CardOffers, TheWhenLineSaysWhoWroteLastOnAFollowUp) {
    // A minute back for today, and exactly one day back for yesterday. The zone is fixed to UTC,
    // so the day each falls on does not depend on the machine.
    const Timestamp today = now() - 60;
    const Timestamp yesterday = now() - kOffersDay;
    const Loop reply = card(Loop::Kind::reply, [&](Loop& l) { l.receivedAt = yesterday; });
    const Loop nudge = card(Loop::Kind::followUp, [&](Loop& l) { l.receivedAt = today; });
    // Only the start is checked, because the clock time follows the comma. The day stands first on
    // a reply and has a capital; after "You wrote" it is in lower case.
    EXPECT_TRUE(list::whenLine(model, reply).startsWith(u"Yesterday, ")) << list::whenLine(model, reply).toStdString();
    EXPECT_TRUE(list::whenLine(model, nudge).startsWith(u"You wrote today, ")) << list::whenLine(model, nudge).toStdString();
    const Loop older = card(Loop::Kind::followUp, [&](Loop& l) { l.receivedAt = now() - 3 * kOffersDay; });
    const QString line = list::whenLine(model, older);
    // "You wrote " is ten characters long, so index 10 is the first letter of the day. The prefix
    // is tested first, which keeps the index from being read in a shorter, unrelated line.
    EXPECT_TRUE(line.startsWith(u"You wrote ") && line.at(10).isUpper()) << "a weekday keeps its capital: " << line.toStdString();
}

TEST_F(CardOffers, FixOffersAreEachReachableAgentsEntriesForACustomerReportOnly) {
    reachable({CodingAgent::claudeCode, CodingAgent::codex});
    const Loop report = card(Loop::Kind::reply, [](Loop& l) {
        l.judgment = Judgment{};
        l.judgment->report = CustomerReport::bug;
        l.gmail = GmailRef{};
    });
    // The agents that can take it, then the copied prompt.
    std::vector<CodingAgent> offered = agents::codingAgents(model, report);
    // Copying the prompt needs no agent to be reachable, so it is not among the agents that can
    // take the card and is added at the end by hand.
    offered.push_back(CodingAgent::copy);
    std::vector<list::OfferEntry> expected;
    // Built the way the offers should be: agent by agent, with each agent's entries kept together
    // and in their own order.
    for (const CodingAgent a : offered)
        for (const auto& e : list::fixEntries(model, a, report))
            expected.push_back(e);
    // Two empty lists would compare equal, so the expected one must hold something first.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(list::fixOffers(model, report), expected);
    EXPECT_EQ(list::fixOffers(model, report).back().title, q("Copy prompt"));
    EXPECT_TRUE(list::fixOffers(model, card(Loop::Kind::reply)).empty()) << "not a report";
}

TEST_F(CardOffers, StartOffersNeedAnOpenCardAnAgentCanTake) {
    reachable({CodingAgent::claudeCode});
    const Loop promise = card(Loop::Kind::promise, [](Loop& l) { l.title = q("Fix the login crash"); });
    const std::vector<list::OfferEntry> offers = list::startOffers(model, promise);
    // Asserted, since front() on an empty vector is undefined.
    ASSERT_FALSE(offers.empty());
    EXPECT_TRUE(offers.front().title.startsWith(u"Fix")) << offers.front().title.toStdString();
    // A copy that differs only in its status, so being done is what removes the offers.
    Loop done = promise;
    done.status = Loop::Status::done;
    EXPECT_TRUE(list::startOffers(model, done).empty());
    // A promise that came from a coding agent's own session is not offered to an agent to start.
    EXPECT_TRUE(list::startOffers(model, card(Loop::Kind::promise, {}, Loop::Source::claudeCode)).empty());
    EXPECT_TRUE(list::startOffers(model, card(Loop::Kind::reply)).empty());
}

} // namespace
} // namespace brx
