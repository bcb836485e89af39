/*
 * Checks which short detail a card shows for where its loop came from, and how many loops each
 * source name holds. The helpers build loops that carry the reference a rule looks at, and the
 * tests ask about them through the fixture's model. A detail comes from the loop itself and, for
 * mail, also from the Google accounts in the sources state, so those are set before asking. Counts
 * come from the loops added to the model.
 */
#include "ui/CardSources.h"
#include "foundation/APIError.h"
#include "foundation/Url.h"
#include "model/AgentRefs.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"

#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::loop;

// GoogleTest builds a new fixture for each test, so accounts and loops set in one test don't reach
// the next.
struct CardSourcesTest : ::testing::Test {
    CardSourcesTest() {
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    }
    std::optional<QString> detail(const Loop& l) { return ui::sourceDetail(model, l); }

    OwnedModel modelOwned{test::modelEnv()};
    // Must stay below modelOwned: members initialize in declaration order, and this reference
    // binds to the object modelOwned already holds.
    AppModel& model = *modelOwned;
};

Loop withAgent(const QString& cwd) {
    Loop l = loop(QStringLiteral("agent:1"), Loop::Kind::approval, Loop::Source::claudeCode);
    l.agent = AgentRef{QStringLiteral("s"), cwd};
    return l;
}

Loop withSlackPlace(const QString& place) {
    Loop l = loop(QStringLiteral("slack:1"), Loop::Kind::reply, Loop::Source::slack);
    l.slack = SlackRef{QStringLiteral("C1"), QStringLiteral("1.0"), std::nullopt, place};
    return l;
}

Loop gitHub(const char* link, Loop::Source source = Loop::Source::github) {
    Loop l = loop(QStringLiteral("github:1"), Loop::Kind::review, source);
    l.link = Url{QString::fromLatin1(link)};
    return l;
}

Loop mail(const QString& id, std::optional<QString> account = std::nullopt) {
    Loop l = loop(id);
    l.gmail = GmailRef{QStringLiteral("t"), QStringLiteral("m")};
    l.gmail->account = std::move(account);
    return l;
}

TEST_F(CardSourcesTest, DetailTakesTheFirstRuleThatAnswers) {
    // Both an agent and a Slack place are present, and the agent wins. Its detail is the last
    // folder of the path, with the trailing slash ignored: code/brenvix/ gives brenvix.
    Loop agentInSlack = withAgent(test::agentFolder(QStringLiteral("code/brenvix/")));
    agentInSlack.slack = withSlackPlace(QStringLiteral("#general")).slack;
    EXPECT_EQ(detail(agentInSlack), QStringLiteral("brenvix"));
    EXPECT_EQ(detail(withAgent(test::agentFolder(QStringLiteral("api")))), QStringLiteral("api"));

    EXPECT_EQ(detail(withSlackPlace(QStringLiteral("Direct message"))), QStringLiteral("DM"));
    EXPECT_EQ(detail(withSlackPlace(QStringLiteral("#launch"))), QStringLiteral("#launch"));
    // An empty place is the detail: the later rules are not asked.
    Loop emptyPlace = withSlackPlace(QString());
    // The promise gives a later rule something to answer with. The result must still be a present,
    // empty string: an empty optional would not equal QString(), so falling through to no detail
    // would fail here as well.
    emptyPlace.kind = Loop::Kind::followUp;
    emptyPlace.promise = PromiseRef{};
    emptyPlace.promise->meeting = QStringLiteral("m1");
    EXPECT_EQ(detail(emptyPlace), QString());

    EXPECT_EQ(detail(gitHub("https://github.com/owner/repository")), QStringLiteral("repository"));
    EXPECT_EQ(detail(gitHub("https://github.com/owner/repository/pull/12")), QStringLiteral("repository"));
    // The repository is the second part of the path, so a link with only an owner gives no detail.
    // What follows the repository, such as pull/12 above, is ignored.
    EXPECT_EQ(detail(gitHub("https://github.com/owner")), std::nullopt);
    // The link alone is not enough: the same address on a loop from another source gives nothing.
    EXPECT_EQ(detail(gitHub("https://github.com/owner/repository", Loop::Source::linear)), std::nullopt);

    Loop fromMeeting = loop(QStringLiteral("promise:1"), Loop::Kind::followUp, Loop::Source::added);
    fromMeeting.promise = PromiseRef{};
    fromMeeting.promise->meeting = QStringLiteral("m1");
    EXPECT_EQ(detail(fromMeeting), QStringLiteral("from a meeting"));
    // With mail behind it, the account's tag instead (none with one account).
    fromMeeting.gmail = mail(QStringLiteral("x")).gmail;
    EXPECT_EQ(detail(fromMeeting), std::nullopt);
}

TEST_F(CardSourcesTest, MailAccountTagOnlyWithSeveralAccounts) {
    sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("ana@work.com"))});
    EXPECT_EQ(detail(mail(QStringLiteral("gmail:1"))), std::nullopt);

    sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("ana@work.com")),
                                           test::googleAccount(QStringLiteral("ana@home.org"))});
    // Mail that names no account takes the tag of the first one listed here. The tag is just the
    // domain while that tells the accounts apart.
    EXPECT_EQ(detail(mail(QStringLiteral("gmail:1"))), QStringLiteral("work.com"));
    EXPECT_EQ(detail(mail(QStringLiteral("gmail:1"), QStringLiteral("ana@home.org"))), QStringLiteral("home.org"));
    // An address that matches no listed account gets no tag, rather than falling back to the
    // first.
    EXPECT_EQ(detail(mail(QStringLiteral("gmail:1"), QStringLiteral("else@x.com"))), std::nullopt);

    // Two accounts of one domain: the whole address.
    sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("ana@work.com")),
                                           test::googleAccount(QStringLiteral("team@work.com"))});
    EXPECT_EQ(detail(mail(QStringLiteral("gmail:1"), QStringLiteral("team@work.com"))),
              QStringLiteral("team@work.com"));
}

TEST_F(CardSourcesTest, CountsByNameMostFirstThenByName) {
    EXPECT_TRUE(ui::sourceCounts(model).empty());

    // The connector's name takes the place of the loop's source: this loop is marked added but
    // counts as Notes, with the connector's own symbol.
    Loop notes = loop(QStringLiteral("c:1"), Loop::Kind::reply, Loop::Source::added);
    notes.connector = ConnectorRef{QStringLiteral("n"), QStringLiteral("Notes"), QStringLiteral("note.text"),
                                   QStringLiteral("i1")};
    Loop namedGmail = loop(QStringLiteral("c:2"), Loop::Kind::reply, Loop::Source::added);
    namedGmail.connector = ConnectorRef{QStringLiteral("g"), QStringLiteral("Gmail"), QStringLiteral("tray"),
                                        QStringLiteral("i2")};
    addLoop(model, test::rankedReply(QStringLiteral("gmail:1"), 0.9));
    addLoop(model, test::rankedReply(QStringLiteral("gmail:2"), 0.8));
    addLoop(model, withSlackPlace(QStringLiteral("#x")));
    addLoop(model, notes);
    // Slack was added before Notes, yet Notes comes first: both count 1, and ties go by name.
    EXPECT_EQ(ui::sourceCounts(model),
              (std::vector<SourceCount>{{QStringLiteral("Gmail"), QStringLiteral("envelope"), 2},
                                        {QStringLiteral("Notes"), QStringLiteral("note.text"), 1},
                                        {QStringLiteral("Slack"), QStringLiteral("number"), 1}}));

    // A connector named Gmail counts under Gmail with the first item's symbol.
    addLoop(model, namedGmail);
    EXPECT_EQ(ui::sourceCounts(model).front(), (SourceCount{QStringLiteral("Gmail"), QStringLiteral("envelope"), 3}));
}

} // namespace
} // namespace brx
