/*
 * Checks what a promise card offers and says: its row of buttons, the extras behind them, its
 * caption and the lines about a customer fix. The tests start from one of two sample cards, change
 * a few fields and compare the resulting texts word for word. Those that need a model share a
 * fixture whose model talks to a fake HTTP server, and they set consent, keys, tracker and work in
 * progress there before asking for the row. A press takes only a card's id, so those tests store
 * their cards in the core state first and then let the event loop run to see what was started.
 * Captions and run lines are tested without a model, from facts and times passed in directly.
 */
#include "card/PromiseRow.h"
#include "card/PromiseNotes.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CodeRefs.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/CardWork.h"
#include "model/records/CodingAgent.h"
#include "model/records/SlotStartText.h"
#include "tests/support/ActingModel.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/Text.h"
#include "trackers/FixNotes.h"

#include <QCoreApplication>
#include <QTest>
#include <functional>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using list::ButtonRow;
using list::RowButton;
using test::q;

// The fixed present of these tests, counted in seconds, so kPromiseNow - 3600 is an hour ago and
// kPromiseNow + 86400 is a day ahead. The fixture's model is built with the same moment.
constexpr Timestamp kPromiseNow{800000000};

// An open promise to Ann Smith <ann@acme.com>: "Send the deck".
Loop promiseCard() {
    Loop l;
    l.id = q("promise:deck");
    l.kind = Loop::Kind::promise;
    l.source = Loop::Source::gmail;
    l.status = Loop::Status::open;
    l.title = q("Send the deck");
    l.counterpart = q("Ann Smith");
    l.counterpartEmail = q("ann@acme.com");
    // Set but empty: the cases write through l.promise-> without checking it, so it has to exist.
    l.promise = PromiseRef{};
    return l;
}

// A customer fix "Fix "Export crash"" reported by Ann and one other; its
// pull request #12345 not merged.
Loop fixCard() {
    // Takes over Ann's name and address from the plain promise, so a fix can be answered by e-mail
    // unless a case removes the address.
    Loop l = promiseCard();
    l.id = q("fix:export");
    // The curly quotes matter: the ready line takes the name of the fix from between them.
    l.title = q("Fix \u201CExport crash\u201D");
    l.promise->fixes = CustomerReport::bug;
    // The list holds the reporters besides the counterpart, so one entry here makes two customers.
    l.promise->reporters = FixReporterList{FixReporter{}};
    // A number of five digits would show up as "12,345" if it were formatted with grouping.
    l.promise->pullRequest = PullRequestRef{q("acme/app"), 12345, Url(q("https://github.com/acme/app/pull/12345"))};
    return l;
}

CloudRun promiseRun(CloudLane lane = CloudLane::githubAction) {
    CloudRun run;
    run.lane = lane;
    run.agentName = q("Codex");
    // One hour before the fixed present, well inside the six hours a GitHub Actions run is given
    // before its line changes.
    run.startedAt = kPromiseNow - 3600;
    return run;
}

// "Done>" for a primary button, "Writing…!" for a disabled one.
QStringList promiseRowTitles(const std::vector<RowButton>& buttons) {
    QStringList out;
    // The markers come after the title, first ">" and then "!", so one string compares a button's
    // title, rank and state together.
    for (const RowButton& b : buttons)
        out << b.title + (b.primary ? QStringLiteral(">") : QString()) + (b.enabled ? QString() : QStringLiteral("!"));
    return out;
}

QStringList promiseExtraTitles(const std::vector<CardExtra>& extras) {
    QStringList out;
    for (const CardExtra& e : extras)
        out << e.title;
    return out;
}

class PromiseRowTest : public ::testing::Test {
  public:
    // The server is declared before world and therefore constructed first, which its baseUrl()
    // needs here. The tests begin with a drafter and without a Linear key.
    PromiseRowTest() : world(kPromiseNow, server.baseUrl()) { secrets(true, false); }

    AppModel& model() { return *world.model; }
    // A drafter can be made (data shared, a session), and a Linear key.
    void secrets(bool drafter, bool linear) {
        // Consent is what switches the drafter on or off: the session below is stored in both
        // cases, so secrets(false, false) is a signed-in user who has not agreed to share data.
        coreState(model()).mutatePrefs([&](Preferences& p) {
            p.dataSharingAgreedAt = drafter ? std::optional(Timestamp{1}) : std::nullopt;
        });
        TextMap<QString> s{{QString(Keychain::brenvixSession), q("sess-1")}};
        if (linear)
            s.emplace(QString(Keychain::linearApiKey), q("lin-key"));
        // The map is built anew on each call, so a key set for an earlier case is not carried over
        // by it.
        sourcesState(model()).setSecrets(s);
    }
    void tracker(std::optional<QString> name) {
        // No name means no tracker at all, not a tracker with an empty name.
        coreState(model()).mutatePrefs([&](Preferences& p) {
            if (name)
                p.fixTracker = FixTracker{FiledIssue::Tracker::linear, q("team-1"), *name};
            else
                p.fixTracker.reset();
        });
    }
    // The row without an invitation to send; the test of that button calls promiseActions itself.
    ButtonRow row(const Loop& l) { return list::promiseActions(l, model(), std::nullopt); }

    // Every service the buttons reach; nothing is routed unless a test says.
    test::FakeHttpServer server;
    test::ActingModel world;
};

TEST_F(PromiseRowTest, ThePrimaryButtonClosesThePromiseOrOpensTheFix) {
    const struct {
        const char* name;
        std::function<void(Loop&)> change;
        QString title;
        QString help;
    } cases[] = {
        {"a plain promise", [](Loop& l) { l = promiseCard(); }, q("Done"),
         q("You've done it: close this card, with Undo (Return)")},
        {"an unmerged fix with a pull request and a page: review it, number without grouping",
         [](Loop& l) {
             // The run has a page for making a pull request as well, but the card already has one,
             // so the button reviews #12345 instead of opening the page.
             CloudRun run = promiseRun();
             run.pullRequestPage = Url(q("https://github.com/acme/app/pull/new/fix"));
             l.promise->cloudRun = run;
         },
         q("Review on GitHub"), q("Open #12345 on GitHub to review and merge it. Brenvix never merges (Return)")},
        {"a merged fix with a pull request", [](Loop& l) { l.promise->mergedAt = kPromiseNow; }, q("Done"),
         q("You've done it: close this card, with Undo (Return)")},
        {"an unmerged fix with only a page to open one from",
         [](Loop& l) {
             // Only with the pull request gone does the run's page become the target of the first
             // button.
             l.promise->pullRequest.reset();
             CloudRun run = promiseRun();
             run.pullRequestPage = Url(q("https://github.com/acme/app/pull/new/fix"));
             l.promise->cloudRun = run;
         },
         q("Open the PR page"),
         q("Open GitHub's page to make the pull request from Codex's branch, then review it there (Return)")},
        {"a fix whose run stopped: no page", [](Loop& l) {
             l.promise->pullRequest.reset();
             CloudRun run = promiseRun();
             run.pullRequestPage = Url(q("https://github.com/acme/app/pull/new/fix"));
             // A stopped run no longer offers its page, although the address is still set, and the
             // card falls back to Done.
             run.stoppedAt = kPromiseNow;
             l.promise->cloudRun = run;
         },
         q("Done"), q("You've done it: close this card, with Undo (Return)")},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh fix; the first one replaces it with a plain promise.
        Loop l = fixCard();
        c.change(l);
        // Copies the button, because the row is a temporary that ends with this statement. The
        // front of the list must be the one primary button, which carries the Return sign.
        const RowButton first = row(l).lead.front();
        EXPECT_EQ(first.title, c.title) << c.name;
        EXPECT_EQ(first.help, c.help) << c.name;
        EXPECT_TRUE(first.primary) << c.name;
        EXPECT_EQ(first.shortcut, "\u21A9") << c.name;
    }
}

TEST_F(PromiseRowTest, TheButtonsThatMoveThePromiseOn) {
    // A case changes the card through change and the model through setUp. The drafting case works
    // by listing promise:deck, the id promiseCard gives, among the loops being drafted.
    const struct {
        const char* name;
        std::function<void(Loop&)> change;
        std::function<void(PromiseRowTest&)> setUp;
        QStringList buttons;
    } cases[] = {
        {"a promise to someone", [](Loop&) {}, [](PromiseRowTest&) {}, {"Done>", "Write to Ann"}},
        {"no address and not a Slack fix: no write button, even for an introduction",
         [](Loop& l) {
             // An introduction is written from the same button as a note to Ann, so without her
             // address there is nothing to offer, even though Bo has one.
             l.counterpartEmail.reset();
             l.promise->introTo = IntroAsk{q("Bo Lee"), q("bo@acme.com")};
         },
         [](PromiseRowTest&) {},
         {"Done>"}},
        {"an introduction not asked yet",
         [](Loop& l) {
             // While the introduction is open, the button turns to the person to be asked: "Ask
             // Bo" takes the place of "Write to Ann".
             l.promise->introTo = IntroAsk{q("Bo Lee"), q("bo@acme.com")};
         },
         [](PromiseRowTest&) {},
         {"Done>", "Ask Bo"}},
        {"an introduction asked, no answer",
         [](Loop& l) {
             IntroAsk ask{q("Bo Lee"), q("bo@acme.com")};
             // Asked a day ago with no answer yet, which turns the button into "Ask Bo again".
             ask.askedAt = kPromiseNow - 86400;
             l.promise->introTo = ask;
         },
         [](PromiseRowTest&) {},
         {"Done>", "Ask Bo again"}},
        {"an introduction declined",
         [](Loop& l) {
             IntroAsk ask{q("Bo Lee"), q("bo@acme.com")};
             ask.askedAt = kPromiseNow - 86400;
             // A refusal ends the introduction, so the button goes back to Ann, who is still owed
             // a word.
             ask.declined = true;
             l.promise->introTo = ask;
         },
         [](PromiseRowTest&) {},
         {"Done>", "Write to Ann"}},
        {"an unmerged fix from Slack without an address",
         [](Loop& l) {
             l = fixCard();
             // The Slack reference stands in for the missing address: this fix still gets its
             // note, while the plain promise without an address above does not.
             l.counterpartEmail.reset();
             l.counterpart = q("Ann Smith");
             l.slack = SlackRef{};
         },
         [](PromiseRowTest&) {},
         {"Review on GitHub>", "Tell Ann it's in hand"}},
        {"drafting: the write and draft-it buttons say Writing… and wait",
         [](Loop& l) { l.update = UpdateRef{}; },
         [](PromiseRowTest& t) { listState(t.model()).setDraftingLoopIDs({q("promise:deck")}); },
         {"Done>", "Writing…!", "Writing…!"}},
        {"an update with no drafter to write it",
         [](Loop& l) { l.update = UpdateRef{}; },
         [](PromiseRowTest& t) { t.secrets(false, false); },
         {"Done>", "Write to Ann", "Draft it!"}},
        {"an item of a connector",
         [](Loop& l) {
             l.counterpartEmail.reset();
             // The link gives the button its target and the connector gives it its name, "Open in
             // Notion".
             l.link = Url(q("https://notion.so/page"));
             l.connector = ConnectorRef{q("c1"), q("Notion"), q("doc"), q("p1")};
         },
         [](PromiseRowTest&) {},
         {"Done>", "Open in Notion"}},
        {"a fix that can be filed",
         [](Loop& l) {
             l = fixCard();
             // Without the pull request the first button is Done again. Filing then appears with
             // the Linear key and a chosen tracker, both set in setUp.
             l.promise->pullRequest.reset();
         },
         [](PromiseRowTest& t) {
             t.secrets(true, true);
             t.tracker(q("Linear · Core"));
         },
         {"Done>", "Tell Ann it's in hand", "File issue"}},
        {"a fix being filed",
         [](Loop& l) {
             l = fixCard();
             l.promise->pullRequest.reset();
         },
         [](PromiseRowTest& t) {
             t.secrets(true, true);
             t.tracker(q("Linear · Core"));
             // The id matches fixCard's, so only the filing button changes its title and waits;
             // the note to Ann stays available.
             agentsState(t.model()).setFilingIssues({q("fix:export")});
         },
         {"Done>", "Tell Ann it's in hand", "Filing…!"}},
    };
    for (const auto& c : cases) {
        // The cases share one fixture, so what a case may have set is put back first. Otherwise
        // the drafting mark on promise:deck would turn the write button of later cases into
        // "Writing…".
        secrets(true, false);
        tracker(std::nullopt);
        listState(model()).setDraftingLoopIDs({});
        agentsState(model()).setFilingIssues({});
        Loop l = promiseCard();
        c.change(l);
        // Runs before the row is asked for, because the row reads the model as it is at that
        // moment.
        c.setUp(*this);
        const ButtonRow r = row(l);
        EXPECT_EQ(promiseRowTitles(r.lead), c.buttons) << c.name;
        EXPECT_TRUE(r.laterMenu) << c.name;
        EXPECT_TRUE(r.extras) << c.name;
    }
}

TEST_F(PromiseRowTest, TheHelpTextsOfTheQuietButtons) {
    Loop fix = fixCard();
    fix.promise->pullRequest.reset();
    // Being from Slack changes where the note goes, and the help text says so, even though Ann's
    // address is still on the card.
    fix.slack = SlackRef{};
    secrets(true, true);
    tracker(q("Linear · Core"));
    ButtonRow r = row(fix);
    // The checks below read the second and third buttons, so a shorter row has to stop the test
    // here.
    ASSERT_EQ(r.lead.size(), 3u);
    EXPECT_EQ(r.lead[1].help, "Draft a short note to Ann, in their Slack thread, that it's being worked on. The card "
                              "stays until the fix merges");
    EXPECT_EQ(r.lead[2].help, "File it as an issue in Linear · Core, with the customers' words quoted and their names "
                              "and addresses left out");

    Loop intro = promiseCard();
    intro.promise->introTo = IntroAsk{q("Bo Lee"), q("bo@acme.com")};
    EXPECT_EQ(row(intro).lead[1].help,
              "Draft the email to read and send from here: asking first, then the introduction");
    EXPECT_EQ(row(promiseCard()).lead[1].help, "Draft an email to Ann about this, to read and send from here");

    // The invitation a promise calls for: its time on the button.
    const DateInterval slot{kPromiseNow + 86400, 1800};
    r = list::promiseActions(promiseCard(), model(), triage::PromisedInvite{q("reply:times"), slot});
    ASSERT_EQ(r.lead.size(), 3u);
    // The time is worded by the same helper the button is expected to use, so the check holds
    // whatever form it gives that moment.
    EXPECT_EQ(r.lead[2].title, QStringLiteral("Send invite · ") + slotStartText(slot));
    EXPECT_EQ(r.lead[2].help, "Put it on your calendar with Ann invited, with 8 seconds to undo");
}

TEST_F(PromiseRowTest, TheExtrasInTheirOrder) {
    secrets(true, true);
    Loop meeting = promiseCard();
    meeting.promise->meeting = q("Planning");
    Loop fix = fixCard();
    // Neither stopped nor ended, so the extras offer "Stop Codex", ahead of the pull request.
    CloudRun run = promiseRun();
    fix.promise->cloudRun = run;
    Loop forMe = promiseCard();
    // The promise was made to the user, so there is nothing to disown: "Not mine" is left out
    // although the meeting is set as well.
    forMe.promise->forMe = true;
    forMe.promise->meeting = q("Planning");
    const struct {
        const char* name;
        Loop loop;
        QStringList extras;
    } cases[] = {
        {"a promise made in a meeting: Not mine before Dismiss", meeting,
         {"Hold time", "Add to Linear", "Not mine", "Dismiss"}},
        {"a promise made to the user in a meeting: no Not mine", forMe, {"Hold time", "Add to Linear", "Dismiss"}},
        {"a fix with a running cloud run and a pull request", fix,
         {"Stop Codex", "Open pull request #12345", "Hold time", "Add to Linear", "Dismiss"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(promiseExtraTitles(list::promiseRowExtras(model(), c.loop)), c.extras) << c.name;
}

TEST_F(PromiseRowTest, EachButtonActsOnTheCard) {
    Loop fix = fixCard();
    Loop plain = promiseCard();
    Loop hostile = fixCard();
    hostile.id = q("fix:hostile");
    // Keeps the pull request but gives it an address that is not a web page. Its press must leave
    // no trace, so the list of opened pages holds just the first card's.
    hostile.promise->pullRequest->url = Url(q("file:///etc/passwd"));
    // A press looks its card up by id in the model, so the cards have to be stored before the
    // first one.
    coreState(model()).setLoops({fix, plain, hostile});

    // The pull request opens as a web page; any other address is refused.
    list::pressPromiseButton(model(), fix.id, u"review");
    list::pressPromiseButton(model(), hostile.id, u"review");
    EXPECT_EQ(world.opened, QStringList{"https://github.com/acme/app/pull/12345"});

    // A button the row does not show does nothing.
    list::pressPromiseButton(model(), plain.id, u"fileIssue");
    EXPECT_TRUE(server.requests().empty());

    // Writing runs on its own: the e-mail to Ann is drafted on the card.
    list::pressPromiseButton(model(), plain.id, u"write");
    // Lets the work begun by the press run as far as it can; the card's id then stands among those
    // being drafted.
    QCoreApplication::processEvents();
    EXPECT_EQ(listState(model()).draftingLoopIDs(), TextSet{plain.id});

    // While the note is written a second press does nothing.
    listState(model()).setDraftingLoopIDs({plain.id});
    list::pressPromiseButton(model(), plain.id, u"write");
    QCoreApplication::processEvents();
    EXPECT_EQ(world.opened.size(), 1u);
    // Takes the mark away again, so that the press of Done meets a card at rest.
    listState(model()).setDraftingLoopIDs({});

    list::pressPromiseButton(model(), plain.id, u"done");
    EXPECT_NE(world.status(plain.id), Loop::Status::open);
}

TEST_F(PromiseRowTest, DraftingTheUpdateAndFilingTheFixRunOnTheirOwn) {
    // Both are needed at once: the drafter for the update and the Linear key, with the tracker
    // below, for the filing.
    secrets(true, true);
    tracker(q("Linear · Core"));
    Loop update = promiseCard();
    update.id = q("promise:update");
    update.update = UpdateRef{};
    Loop fix = fixCard();
    // With its pull request still there, the fix would be up for review rather than for filing.
    fix.promise->pullRequest.reset();
    coreState(model()).setLoops({update, fix});
    // The server takes the request and never answers, so the filing stays under way and the second
    // press below falls in the middle of it.
    server.on("POST", q("/linear/graphql"), test::FakeHttpServer::Reply::hang());
    list::pressPromiseButton(model(), update.id, u"draftUpdate");
    list::pressPromiseButton(model(), fix.id, u"fileIssue");
    QCoreApplication::processEvents();
    // The update's draft is under way (reading the last update), and so is
    // the fix's filing.
    EXPECT_TRUE(agentsState(model()).filingIssues().contains(fix.id));
    EXPECT_TRUE(listState(model()).draftingLoopIDs().contains(update.id));
    // While the fix is being filed a second press files nothing more.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.count(q("/linear/graphql")) == 1; }));
    list::pressPromiseButton(model(), fix.id, u"fileIssue");
    QCoreApplication::processEvents();
    EXPECT_EQ(server.count(q("/linear/graphql")), 1);
}

TEST_F(PromiseRowTest, NotMineClosesAMeetingPromiseWithoutCountingItKept) {
    Loop meeting = promiseCard();
    meeting.promise->meeting = q("Planning");
    coreState(model()).setLoops({meeting});
    bool moved = false;
    // The extra is picked by its title from the card's own list, and the result tells that it was
    // found. The last argument is called once the card moves on, which the flag records.
    EXPECT_TRUE(list::runExtra(list::promiseRowExtras(model(), meeting), q("Not mine"), {}, [&] { moved = true; }));
    EXPECT_TRUE(moved);
    // Looked up again by id, because the local copy does not change when the model closes its own.
    // The null check must come before the reads below.
    const Loop* closed = findLoop(model(), meeting.id);
    ASSERT_TRUE(closed);
    EXPECT_NE(closed->status, Loop::Status::open);
    // The resolution is what sets this apart from a kept promise: both leave the card closed.
    EXPECT_EQ(closed->resolution, q("Not yours"));
}

TEST(PromiseCaption, TheFirstRuleThatHoldsGivesIt) {
    // Without arguments these are the plainest facts: no introduction note and nothing that reads
    // receipts. A case passes just what it is about.
    const auto facts = [](std::optional<QString> intro = std::nullopt, bool receipts = false) {
        return list::PromiseCaptionFacts{std::move(intro), q("Ann"), kPromiseNow, receipts};
    };
    const struct {
        const char* name;
        std::function<void(Loop&)> change;
        list::PromiseCaptionFacts facts;
        std::optional<QString> caption;
    } cases[] = {
        {"nothing to say", [](Loop&) {}, facts(), std::nullopt},
        {"writing and merged: writing first",
         [](Loop& l) {
             // Two rules hold at once here, which is how the order between them is tested: the
             // sentence about writing must win over "It's merged".
             l.promise->writingSince = kPromiseNow;
             l.promise->mergedAt = kPromiseNow;
         },
         facts(), q("Closes by itself once you've emailed Ann.")},
        {"an introduction's note over writing", [](Loop& l) { l.promise->writingSince = kPromiseNow; },
         facts(q("Asks Bo (bo@acme.com) first, then introduces them once Bo answers.")),
         q("Asks Bo (bo@acme.com) first, then introduces them once Bo answers.")},
        {"merged", [](Loop& l) { l.promise->mergedAt = kPromiseNow; }, facts(), q("It's merged. Let Ann know.")},
        {"an unmerged fix whose agent still works: the run's sentence",
         [](Loop& l) {
             l = fixCard();
             l.promise->pullRequest.reset();
             // On this lane the run is expected to open a pull request, and the sentence says so.
             // The default lane of promiseRun pushes a branch instead and has another sentence,
             // tested further down.
             l.promise->cloudRun = promiseRun(CloudLane::cursorAPI);
         },
         facts(), q("Codex is working on it in the cloud. Comes back when its pull request opens.")},
        {"the same fix without a cloud run",
         [](Loop& l) {
             l = fixCard();
             // With no run to speak of, the caption tells when the card returns: once for the pull
             // request and again for the merge.
             l.promise->pullRequest.reset();
         },
         facts(), q("Comes back when its pull request opens, and again when it merges.")},
        {"an unmerged fix with a pull request, also done in Linear",
         [](Loop& l) {
             l = fixCard();
             // Linear says done while the pull request is not merged. The rule for an unmerged fix
             // comes first, so "It's done in Linear" must not appear.
             l.promise->doneInLinear = kPromiseNow;
         },
         facts(), q("Merging stays on GitHub. Once it merges, the note to Ann is drafted here.")},
        {"an agent run the service reports: its state",
         [](Loop& l) {
             l.work = CardWork{};
             l.work->run = CardWork::Run{};
             l.work->run->agent = q("cursor");
             l.work->run->state = CardWork::State::needsYou;
             // This flag makes the run count as the cloud's. The state then gives "Cursor needs
             // you, in the cloud", ahead of the Linear mark set on the next line.
             l.workFromServer = true;
             l.promise->doneInLinear = kPromiseNow;
         },
         facts(), q("Cursor needs you, in the cloud")},
        {"a run of this computer's own is not the cloud's",
         [](Loop& l) {
             l.work = CardWork{};
             l.work->run = CardWork::Run{};
             // The run is under way, but workFromServer is left alone, so the caption says nothing
             // about it.
             l.work->run->state = CardWork::State::running;
         },
         facts(), std::nullopt},
        {"done in Linear", [](Loop& l) { l.promise->doneInLinear = kPromiseNow; }, facts(),
         q("It's done in Linear. Let Ann know.")},
        {"a promise to the user that a receipt closes", [](Loop& l) { l.promise->forMe = true; },
         facts(std::nullopt, true), q("Closes by itself when a confirmation or receipt for it arrives.")},
        {"a promise to the user without what reads receipts", [](Loop& l) { l.promise->forMe = true; }, facts(),
         std::nullopt},
        {"no promise record at all", [](Loop& l) { l.promise.reset(); }, facts(), std::nullopt},
    };
    for (const auto& c : cases) {
        // Each case starts from the plain promise, and a change may replace it with a fix or take
        // its promise record away.
        Loop l = promiseCard();
        c.change(l);
        // Both sides are optional: no caption is a null option and would not match an empty text.
        EXPECT_EQ(list::promiseCaption(l, c.facts), c.caption) << c.name;
    }
}

TEST_F(PromiseRowTest, ReceiptsCloseOnlyWithAnAccountConsentAndAClient) {
    Loop l = promiseCard();
    l.promise->forMe = true;
    EXPECT_TRUE(list::promiseCaptionFacts(l, model()).receiptsClose);
    // Takes away just the accounts. The consent and the session from the fixture stay, so the
    // change in the answer comes from the accounts alone.
    sourcesState(model()).setGoogleAccounts({});
    EXPECT_FALSE(list::promiseCaptionFacts(l, model()).receiptsClose);
}

TEST(FixNotes, TheReadyLineCountsTheCustomers) {
    Loop fix = fixCard();
    EXPECT_EQ(list::promiseReadyLine(fix), q("Fix ready: Export crash · 2 customers"));
    // Without the list of other reporters the line ends after the name, with no count of one
    // customer.
    fix.promise->reporters.reset();
    fix.title = q("Build \u201CDark mode\u201D");
    EXPECT_EQ(list::promiseReadyLine(fix), q("Fix ready: Dark mode"));
    // No curly quotes, so there is no name to take out and the whole title is used.
    fix.title = q("Fix the export");
    EXPECT_EQ(list::promiseReadyLine(fix), q("Fix ready: Fix the export"));
    // The line announces a fix waiting to be merged, so a merged one has none; nor does a promise
    // that is not a fix, checked last.
    fix.promise->mergedAt = kPromiseNow;
    EXPECT_EQ(list::promiseReadyLine(fix), std::nullopt);
    EXPECT_EQ(list::promiseReadyLine(promiseCard()), std::nullopt);
}

TEST(FixNotes, WhereTheCloudRunStands) {
    // The end reported as FINISHED has a sentence of its own, while another such as EXPIRED is put
    // in brackets in lower case. A problem is passed on word for word.
    const struct {
        const char* name;
        std::function<void(CloudRun&)> change;
        Timestamp at;
        QString line;
    } cases[] = {
        {"finished", [](CloudRun& r) { r.endedWithout = q("FINISHED"); }, kPromiseNow,
         q("Codex's run finished without a pull request. Start it another way from the card.")},
        {"ended another way", [](CloudRun& r) { r.endedWithout = q("EXPIRED"); }, kPromiseNow,
         q("Codex's run ended without a pull request (expired). Start it another way from the card.")},
        {"stopped", [](CloudRun& r) { r.stoppedAt = kPromiseNow; }, kPromiseNow,
         q("Stopped. It won't start again on its own; start it another way from the card.")},
        {"a problem", [](CloudRun& r) { r.problem = q("The workflow is missing."); }, kPromiseNow,
         q("The workflow is missing.")},
        {"a branch pushed", [](CloudRun& r) { r.pullRequestPage = Url(q("https://github.com/x")); }, kPromiseNow,
         q("Codex pushed a branch. Open the pull request from it to review. Brenvix never merges.")},
        {"Codex from Linear", [](CloudRun& r) { r.lane = CloudLane::linearDelegation; }, kPromiseNow,
         q("Codex is working on it from Linear. It leaves a task: you open the pull request from Codex.")},
        {"an agent user in Linear named after Codex", [](CloudRun& r) {
             r.lane = CloudLane::linearDelegation;
             // The name is matched by what it holds, not as a whole: "codex-agent" gets the
             // sentence about a task, with its own name in both places.
             r.agentName = q("codex-agent");
         },
         kPromiseNow,
         q("codex-agent is working on it from Linear. It leaves a task: you open the pull request from codex-agent.")},
        {"a Linear agent whose name holds Claude as well", [](CloudRun& r) {
             r.lane = CloudLane::linearDelegation;
             // Holds both names. Claude rules out the sentence about a task, so the general one
             // for the cloud is used.
             r.agentName = q("Claude Codex");
         },
         kPromiseNow, q("Claude Codex is working on it in the cloud. Comes back when its pull request opens.")},
        {"GitHub Actions, within six hours", [](CloudRun&) {}, kPromiseNow,
         q("Codex is working on it in the cloud. Comes back when it pushes a branch to open the pull request from.")},
        {"GitHub Actions, past six hours", [](CloudRun& r) { r.repo = q("acme/app"); }, kPromiseNow + 6 * 3600,
         q("No branch from Codex after 6 hours: its run may have failed. Check GitHub Actions in acme/app.")},
    };
    for (const auto& c : cases) {
        // The run began an hour before kPromiseNow. Seen at kPromiseNow it is one hour old and
        // still working; seen at kPromiseNow + 6 * 3600 it is seven hours old, past the limit of
        // six, and the line points to GitHub Actions in the run's repository.
        CloudRun run = promiseRun();
        c.change(run);
        EXPECT_EQ(trackers::cloudRunStatusLine(run, c.at), c.line) << c.name;
    }
}

} // namespace
} // namespace brx
