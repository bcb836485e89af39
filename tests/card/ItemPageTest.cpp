/*
 * Checks the wording and sections of the page shown for a single item: reply times, age, origin,
 * open button, person row and sentence. The first tests call text functions directly with tables
 * of inputs. The rest use a fixture that pins the model's time, puts one loop into the model,
 * builds a focused detail card for it and reads that card's page. Preferences and relationships
 * are written to the same model, so a page already on show can be checked for following a change.
 */
#include "card/ItemPage.h"
#include "card/CardView.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PersonStanding.h"
#include "model/PromiseRef.h"
#include "model/Toast.h"
#include "model/records/CardWork.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"
#include "model/records/ShortLabels.h"
#include "platform/LinkOpener.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"
#include "ui/SentenceText.h"

#include <functional>
#include <limits>

#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

// --- Reply times ---------------------------------------------------------

struct PhraseCase {
    double seconds;
    // Empty when the time is too long or makes no sense and nothing should be said.
    std::optional<QString> phrase;
};

// A time equal to a limit belongs to the next phrase: 3599.5 s is within an hour, 3600 s is not.
// The limits are 1 hour, 6 hours, 1 day, 3 days and 7 days. From 604800 s on there is no phrase,
// nor for a negative, infinite or NaN time; NaN compares false with any limit, so it must not slip
// into a phrase by default.
TEST(ReplyTimePhrase, EveryBoundIsStrict) {
    const PhraseCase cases[] = {
        {0, q("within an hour")},
        {3599.5, q("within an hour")},
        {3600, q("within a few hours")},
        {21599, q("within a few hours")},
        {21600, q("within a day")},
        {86400, q("within a few days")},
        {259200, q("within a week")},
        {604799, q("within a week")},
        {604800, std::nullopt},
        {-1, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const PhraseCase& c : cases)
        EXPECT_EQ(replyTimePhrase(c.seconds), c.phrase) << c.seconds;
}

// Each direction has a count of answers and a typical time in seconds; theirs and yours hold the
// sentence expected from each pair.
struct RelationshipCase {
    const char* name;
    qint64 theyAnswered;
    std::optional<double> theirTime;
    qint64 answered;
    std::optional<double> yourTime;
    std::optional<QString> theirs;
    std::optional<QString> yours;
};

TEST(ReplyTimePhrase, TheyNeedTwoAnswersAndTheUserThree) {
    // The two halves are judged apart, so one can be missing while the other shows. 3000 s reads
    // as within an hour and 30000 s, a little over 8 hours, as within a day. Enough answers are
    // not sufficient: without a time, or with one of a week or more, the sentence is left out.
    const RelationshipCase cases[] = {
        {"both", 2, 3000, 3, 30000, q("Answers you within an hour"), q("You usually reply within a day")},
        {"one answer of theirs", 1, 3000, 3, 30000, std::nullopt, q("You usually reply within a day")},
        {"two of the user's", 2, 3000, 2, 30000, q("Answers you within an hour"), std::nullopt},
        {"no times known", 5, std::nullopt, 5, std::nullopt, std::nullopt, std::nullopt},
        {"a week or more", 5, 604800, 5, 700000, std::nullopt, std::nullopt},
    };
    for (const RelationshipCase& c : cases) {
        Relationship r;
        r.theyAnswered = c.theyAnswered;
        r.theirReplyTime = c.theirTime;
        r.answered = c.answered;
        r.yourReplyTime = c.yourTime;
        EXPECT_EQ(r.theirReplyPhrase(), c.theirs) << c.name;
        EXPECT_EQ(r.yourReplyPhrase(), c.yours) << c.name;
    }
}

// --- The header's age ------------------------------------------------------

TEST(ItemPageHeader, AgeWordsReadAsAnAge) {
    // Only a number with its unit directly behind it, or the whole word "now", counts as an age.
    // "Nowhere" begins with now and "5 Mar" with a digit, yet both must come back unchanged, as
    // must a bare "5" and an empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"now", "just now"}, {"5m", "5m ago"},    {"3h", "3h ago"}, {"12d", "12d ago"},
        {"Mar 5", "Mar 5"},  {"Nowhere", "Nowhere"}, {"", ""},
        // A date where the locale writes the day first is no age.
        {"5 Mar", "5 Mar"},  {"5. M\u00E4rz", "5. M\u00E4rz"}, {"5", "5"},
    };
    for (const auto& [words, text] : cases)
        EXPECT_EQ(list::pageAgeText(QString::fromUtf8(words)), QString::fromUtf8(text)) << words;
}

// --- The page of one card -----------------------------------------------------

class ItemPageTest : public ::testing::Test {
  public:
    // Pins the model's time to the fixture's now, so that ages such as "5m ago" come out the same
    // on every run.
    ItemPageTest() : modelOwned(world.env()) { test::setNow(model, now); }

    // A complete Gmail item received 300 s before now, hence "5m ago". Tests change single fields
    // of the returned copy to reach their case.
    Loop mail(Loop::Kind kind = Loop::Kind::reply) {
        Loop l = test::loop(q("p:1"), kind, Loop::Source::gmail);
        l.counterpart = q("Dana Whitfield");
        l.counterpartEmail = q("dana@acme.com");
        l.title = q("Budget");
        l.receivedAt = now - 300;
        GmailRef gmail;
        gmail.threadId = q("t1");
        gmail.messageId = q("m1");
        l.gmail = gmail;
        return l;
    }
    // An agent's item, 120 s old, with a session and a folder but no counterpart address. It
    // stands for items with no person behind them.
    Loop agent(const QString& folder) {
        Loop l = test::loop(q("p:1"), Loop::Kind::approval, Loop::Source::claudeCode);
        l.counterpart = q("Claude Code");
        l.title = q("Run a command");
        l.receivedAt = now - 120;
        AgentRef ref;
        ref.sessionId = q("s1");
        ref.cwd = folder;
        l.agent = ref;
        return l;
    }
    // Reads the current preferences and writes the whole set back, so settings other than these
    // two keep their values.
    void prefer(bool classic, bool gamePlan) {
        Preferences prefs = coreState(model).prefs();
        prefs.classicLook = classic;
        prefs.gamePlan = gamePlan;
        coreState(model).setPrefs(prefs);
    }
    // Makes this loop the only one in the model before the card looks it up by id. Each call
    // replaces the card, so treat the returned page as good only until the next call.
    ItemPageView& show(const Loop& loop) {
        coreState(model).setLoops({loop});
        card = std::make_unique<LoopCardView>(model, loop.id);
        card->setLayout(LoopCardView::Detail);
        card->setFocused(true);
        return *card->page();
    }

    // Members are built in this order and destroyed in reverse: the world must exist before the
    // model made from its environment, and the card goes before the model it refers to. They are
    // public because the case tables use plain lambdas that reach them through a fixture
    // reference.
    const Timestamp now{800000000};
    test::ModelWorld world;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    std::unique_ptr<LoopCardView> card;
};

struct HeaderCase {
    const char* name;
    // Builds the loop when the case runs, from the live fixture, so its times are relative to the
    // fixture's now.
    std::function<Loop(ItemPageTest&)> make;
    QString origin;
    bool sourceTag;
    // Empty means that no open button is expected at all.
    QString openHelp;
};

TEST_F(ItemPageTest, HeaderSaysWhereFromHowLongAgoAndWhereItOpens) {
    // The origin joins the last part of an agent's folder with the age: "code/rocket" gives "in
    // rocket", and no folder leaves the age alone. The source tag is expected on all but the agent
    // items, whether or not the item can be opened.
    const HeaderCase cases[] = {
        {"mail a moment ago",
         [](ItemPageTest& t) {
             Loop l = t.mail();
             l.receivedAt = t.now - 20;
             return l;
         },
         q("just now"), true, q("Open in Gmail")},
        {"mail five minutes ago", [](ItemPageTest& t) { return t.mail(); }, q("5m ago"), true, q("Open in Gmail")},
        {"mail weeks ago",
         [](ItemPageTest& t) {
             Loop l = t.mail();
             // 40 days is too old for a pinned literal: the expected text comes from shortAgo with
             // the same two times, so the test does not depend on how the date is written.
             l.receivedAt = t.now - 40 * 86400;
             return l;
         },
         shortAgo(Timestamp{800000000 - 40 * 86400}, Timestamp{800000000}), true, q("Open in Gmail")},
        {"agent in a folder", [](ItemPageTest& t) { return t.agent(test::agentFolder(q("code/rocket"))); },
         q("in rocket \u00B7 2m ago"), false, q("")},
        {"agent without a folder", [](ItemPageTest& t) { return t.agent(q("")); }, q("2m ago"), false, q("")},
        {"sample",
         [](ItemPageTest& t) {
             Loop l = t.mail();
             // The sample differs from ordinary mail only in this flag, which must be enough to
             // remove the open button.
             l.isDemo = true;
             return l;
         },
         q("5m ago"), true, q("")},
        {"review with a web link",
         [](ItemPageTest& t) {
             Loop l = t.mail(Loop::Kind::review);
             l.source = Loop::Source::github;
             // Without the Gmail reference, only the link can decide whether and where the item
             // opens.
             l.gmail.reset();
             l.link = Url(q("https://github.com/acme/rocket/pull/12"));
             return l;
         },
         q("5m ago"), true, q("Open in GitHub")},
        {"review whose link the opener refuses",
         [](ItemPageTest& t) {
             Loop l = t.mail(Loop::Kind::review);
             l.source = Loop::Source::github;
             l.gmail.reset();
             l.link = Url(q("file:///opt/example/run.sh"));
             return l;
         },
         q("5m ago"), true, q("")},
    };
    for (const HeaderCase& c : cases) {
        const ItemPageView& page = show(c.make(*this));
        EXPECT_EQ(page.originText(), c.origin) << c.name;
        EXPECT_EQ(page.showsSourceTag(), c.sourceTag) << c.name;
        EXPECT_EQ(page.hasOpenButton(), !c.openHelp.isEmpty()) << c.name;
        EXPECT_EQ(page.openHelp(), c.openHelp) << c.name;
    }
}

// Swaps the process-wide link handler for one that records addresses, so no browser is started.
// openInSource() is called directly, which shows that the refusal lies in the action too and not
// just in hiding the button.
TEST_F(ItemPageTest, OpenButtonOpensOnlyWhatTheOpenerAllows) {
    std::vector<QUrl> opened;
    LinkHandler saved = linkHandler();
    linkHandler() = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    Loop refused = mail(Loop::Kind::review);
    refused.gmail.reset();
    refused.link = Url(q("file:///opt/example/run.sh"));
    show(refused).openInSource();
    EXPECT_TRUE(opened.empty());

    Loop web = refused;
    web.link = Url(q("https://github.com/acme/rocket/pull/12"));
    show(web).openInSource();
    // The handler is put back before the assertion below, which would leave the test early on
    // failure and skip the restore. The handler captures a local list, so it must not outlast this
    // test.
    linkHandler() = saved;
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString(), "https://github.com/acme/rocket/pull/12");
}

struct PersonCase {
    const char* name;
    Person person;
    bool classic;
    bool gamePlan;
    // No value and an empty text differ: no value is expected when the game plan on the new look
    // drops the reply times, empty text when they are wanted but no relationship is known.
    std::optional<QString> replyTimes;
    QString button;
};

// Dana's counts, 4 and 3, meet the minimum of two and three answers, so both sentences appear:
// 30000 s is within a day and 7200 s within a few hours. The relationship is stored under the
// address, so the person without a name still finds it. People are called by first name, a company
// by its full stored name, and someone without a name by a word taken from the address.
TEST_F(ItemPageTest, PersonRowNamesThePersonAndTheirReplyTimes) {
    Relationship dana;
    dana.theyAnswered = 4;
    dana.theirReplyTime = 30000;
    dana.answered = 3;
    dana.yourReplyTime = 7200;
    listState(model).setRelationships({{q("dana@acme.com"), dana}});
    const Person person{q("Dana Whitfield"), q("dana@acme.com"), std::nullopt};
    const Person stranger{q("Bo Lind"), q("bo@lind.se"), std::nullopt};
    const Person company{q("Acme Labs"), q("info@acme.com"), q("acme.com")};
    const Person unnamed{q(""), q("dana@acme.com"), std::nullopt};
    const QString both = q("Answers you within a day \u00B7 You usually reply within a few hours");
    const PersonCase cases[] = {
        {"game plan off", person, false, false, both, q("Dana")},
        {"game plan on, new look", person, false, true, std::nullopt, q("Dana")},
        {"game plan on, classic look", person, true, true, both, q("Dana")},
        {"no relationship", stranger, false, false, q(""), q("Bo")},
        {"a company as stored", company, false, false, q(""), q("Acme Labs")},
        {"no name: from the address", unnamed, false, false, both, q("Dana")},
    };
    // The row's text takes the look and the game plan as arguments, so these cases leave the
    // model's preferences alone.
    for (const PersonCase& c : cases) {
        const list::PersonRowText row =
            list::personRowText(c.person, list::relationshipWith(model, c.person), c.gamePlan, c.classic);
        EXPECT_EQ(row.replyTimes, c.replyTimes) << c.name;
        EXPECT_EQ(row.button, q("Everything with ") + c.button) << c.name;
        EXPECT_EQ(row.help, q("See everything between you and ") + c.button) << c.name;
    }
}

TEST_F(ItemPageTest, SectionsFollowTheLookTheGamePlanAndThePerson) {
    prefer(false, false);
    Loop reply = mail();
    reply.why = q("Asks you directly");
    // This reference is kept across the preference changes below. That works because show() is not
    // called in between, so the card and its page stay the same.
    const ItemPageView& page = show(reply);
    EXPECT_TRUE(page.hasPerson());
    EXPECT_TRUE(page.showsTimeline());
    EXPECT_EQ(page.columnWidth(), 640);
    ASSERT_EQ(page.whyChips().size(), 1);
    EXPECT_EQ(page.whyChips()[0].toMap()[q("text")].toString(), "Asks you directly");
    EXPECT_EQ(page.everythingTitle(), "Everything with Dana");

    // The game plan takes the timeline and the reply times off the new page,
    // not off the classic one; the change shows without a new card.
    prefer(false, true);
    EXPECT_FALSE(page.showsTimeline());
    EXPECT_FALSE(page.showsReplyTimes());
    prefer(true, true);
    EXPECT_TRUE(page.showsTimeline());
    EXPECT_TRUE(page.showsReplyTimes());
    EXPECT_EQ(page.columnWidth(), 680);

    // No reason, no "Why it's here"; no person, no person row.
    Loop quiet = mail();
    quiet.why.clear();
    EXPECT_TRUE(show(quiet).whyChips().isEmpty());
    Loop blank = mail();
    // Spaces alone count as no name, and the address still set on the loop is not enough to bring
    // the person row back.
    blank.counterpart = q("  ");
    EXPECT_FALSE(show(blank).hasPerson());
    EXPECT_FALSE(show(agent(test::agentFolder(q("rocket")))).hasPerson());
    Loop recap = mail(Loop::Kind::recap);
    // A recap shows no person even though this one still carries Dana's name and address from the
    // fixture.
    recap.recap = RecapRef{};
    EXPECT_FALSE(show(recap).hasPerson());
}

struct SentenceCase {
    const char* name;
    std::function<Loop(ItemPageTest&)> make;
    // Runs in reading order; the comparison covers both the text and the strong flag of each.
    std::vector<list::Phrase> parts;
};

// The page's sentence is the item's gist in its runs, the person or thing it
// is about strong; runs without text are left out.
TEST_F(ItemPageTest, SentenceIsTheGistWithItsStrongParts) {
    const auto strong = [](const char* text) { return list::Phrase{QString::fromUtf8(text), true}; };
    const auto plain = [](const char* text) { return list::Phrase{QString::fromUtf8(text), false}; };
    // A title is fitted into the sentence, so "Send the deck" becomes "send the deck" after
    // "you'd", while a stored gist keeps its letters and "dana" is still found as the strong part.
    // In the last case the name is empty: its strong run is dropped and the plain run before it
    // keeps its trailing space.
    const SentenceCase cases[] = {
        {"a reply: the first name, then the title", [](ItemPageTest& t) { return t.mail(); },
         {strong("Dana"), plain(": Budget")}},
        {"a stored gist keeps its own letters",
         [](ItemPageTest& t) {
             Loop l = t.mail();
             l.gist = q("dana needs your sign-off.");
             return l;
         },
         {strong("dana"), plain(" needs your sign-off.")}},
        {"a bounced follow-up names the person last",
         [](ItemPageTest& t) {
             Loop l = t.mail(Loop::Kind::followUp);
             l.bouncedFrom = q("dana@acme.com");
             return l;
         },
         {plain("\u201CBudget\u201D didn\u2019t reach "), strong("Dana")}},
        {"a promise told to the person",
         [](ItemPageTest& t) {
             Loop l = t.mail(Loop::Kind::promise);
             l.title = q("Send the deck");
             l.promise = PromiseRef{};
             return l;
         },
         {plain("You told "), strong("Dana"), plain(" you\u2019d send the deck")}},
        {"a coding agent: the agent whole, then its folder and ask",
         [](ItemPageTest& t) { return t.agent(q("/home/sam/rocket")); },
         {strong("Claude Code"), plain(" in rocket run a command")}},
        {"a quiet person with no name: the empty strong run is left out",
         [](ItemPageTest& t) {
             Loop l = t.mail(Loop::Kind::promise);
             l.id = q("quiet:dana");
             l.counterpart.clear();
             l.promise = PromiseRef{};
             return l;
         },
         {plain("It\u2019s been a while with ")}},
    };
    for (const SentenceCase& c : cases) {
        ItemPageView& page = show(c.make(*this));
        // The page hands its runs to QML as maps, so they are turned back into phrases here to
        // compare them with the table as a whole.
        std::vector<list::Phrase> parts;
        for (const QVariant& part : page.sentence())
            parts.push_back({part.toMap().value(q("text")).toString(), part.toMap().value(q("strong")).toBool()});
        EXPECT_EQ(parts, c.parts) << c.name;
    }
}

// Opening the person is seen through the list state, which must hold both the name and the address
// taken from the loop.
TEST_F(ItemPageTest, EverythingWithOpensThePersonsPage) {
    ItemPageView& page = show(mail());
    page.openPerson();
    ASSERT_TRUE(listState(model).personOpen());
    EXPECT_EQ(listState(model).personOpen()->name, "Dana Whitfield");
    EXPECT_EQ(listState(model).personOpen()->email, "dana@acme.com");
    EXPECT_GT(card->motionMs(), 0);

    // A card with nobody behind it opens no page.
    listState(model).setPersonOpen(std::nullopt);
    show(agent(test::agentFolder(q("rocket")))).openPerson();
    EXPECT_FALSE(listState(model).personOpen());
}

} // namespace
} // namespace brx
