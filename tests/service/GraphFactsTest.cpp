// This computer's state as graph facts: which cards and endings are
// offered, the few single facts, and the memo that spares re-encoding.

#include "service/GraphFacts.h"
#include "foundation/Codec.h"
#include "foundation/JSONValue.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/records/Interaction.h"

#include "foundation/Keychain.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/WritingMemory.h"
#include "service/GraphDevice.h"
#include "service/GraphWiring.h"
#include "service/ServiceSession.h"

#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"

#include <QScopeGuard>
#include <gtest/gtest.h>
#include <vector>

namespace brx {
namespace {

// Checks the facts that the builder makes from one model: cards, endings, writing rules and
// preferences, and, once sharing is agreed to, scans, meetings and drafts as well. Each test sets
// up the model's state, builds the whole list at kBuiltAt and looks at ids, accounts, bodies or
// digests. Encoded card bodies are remembered in the sync state between builds, so the number of
// builds run before a counter is read matters. The last test compares digests asked for by key
// with those of a full build.
const Timestamp kBuiltAt{800000000};

// Without an account the Gmail reference stays unset, so the card names no mailbox at all. With
// one, the text is stored in the case given, which the alias check relies on.
Loop listCard(const char* id, LoopSource source = LoopSource::gmail, const char* account = nullptr) {
    Loop l;
    l.id = QString::fromLatin1(id);
    l.source = source;
    l.status = LoopStatus::open;
    l.title = QStringLiteral("Lunch?");
    if (account) {
        GmailRef ref;
        ref.account = QString::fromLatin1(account);
        l.gmail = ref;
    }
    return l;
}

// A model with one Google account that has one alias, and a clock standing at kBuiltAt. The facts
// are built anew on each call, so a test can change the model between two calls and compare the
// results.
struct GraphFactsBuilder : ::testing::Test {
    test::ServedModelWithSecrets w;
    // Refers to the model inside w, so w has to be declared first: members are initialised in the
    // order of their declaration.
    AppModel& model = *w.model;

    GraphFactsBuilder() {
        test::setNow(model, kBuiltAt);
        GoogleAccount account = test::googleAccount(QStringLiteral("me@x.com"));
        // The case differs from the alias on the card in the first test, so a match there shows
        // that case is ignored.
        account.aliases = {QStringLiteral("Alias@X.com")};
        sourcesState(model).setGoogleAccounts({account});
    }
    // Passes kBuiltAt whatever the model's clock says, so a test that moves the clock changes only
    // what the builder reads from the model itself.
    std::vector<service::OfferedFact> build() { return service::graphFacts(model, kBuiltAt); }
    // Keeps the ids of one kind in the order they are offered. Each call runs a whole build, so it
    // also fills the card memo and can raise its counter.
    std::vector<QString> ids(const char* kind) {
        std::vector<QString> out;
        for (const service::OfferedFact& f : build())
            if (f.fact.kind == QLatin1StringView(kind))
                out.push_back(f.fact.id);
        return out;
    }
};

// Of seven cards three are left, in list order. The demo card, the card of an agent source, the
// one being sent and the one of a mailbox not connected here fall out; a done card is still
// offered, and so is one that names no account.
TEST_F(GraphFactsBuilder, CardsOfferedWhileTheListIsNotShared) {
    Loop demo = listCard("demo");
    demo.isDemo = true;
    Loop sending = listCard("sending");
    sending.status = LoopStatus::sending;
    Loop done = listCard("done");
    done.status = LoopStatus::done;
    coreState(model).setLoops({demo, listCard("agent", LoopSource::codex), sending, done,
                               listCard("foreign", LoopSource::gmail, "other@x.com"),
                               listCard("alias", LoopSource::gmail, "ALIAS@x.com"), listCard("none")});
    EXPECT_EQ(ids("loop"), (std::vector<QString>{"done", "alias", "none"}));
    const std::vector<service::OfferedFact> facts = build();
    const auto alias = std::find_if(facts.begin(), facts.end(), [](const auto& f) { return f.fact.id == u"alias"; });
    EXPECT_EQ(alias->fact.account, QStringLiteral("ALIAS@x.com")); // not lowered
    EXPECT_EQ(alias->fact.device, service::graphDevice(model));
    // The fact is dated with the time given to the build.
    EXPECT_EQ(alias->fact.updatedAt, kBuiltAt);
    EXPECT_EQ(alias->digest.size(), 16);
}

// An ending's id is its card and the whole second of its closing. 1000.2 and 1000.9 both give
// c1@1000, and two facts may not share an id, so one of them has to go.
TEST_F(GraphFactsBuilder, OneEndingPerSecondOfACard) {
    Interaction first, second, other;
    first.loopID = second.loopID = QStringLiteral("c1");
    first.closedAt = Timestamp::fromUnixSeconds(1000.2);
    first.name = QStringLiteral("first");
    second.closedAt = Timestamp::fromUnixSeconds(1000.9);
    second.name = QStringLiteral("second");
    other.loopID = QStringLiteral("c2");
    other.closedAt = first.closedAt;
    // Card c2 would have an id of its own, c2@1000. It is the account, which is not connected
    // here, that keeps this ending out.
    other.account = QStringLiteral("other@x.com");
    listState(model).setInteractions({first, second, other});
    const std::vector<service::OfferedFact> facts = build();
    std::vector<const GraphFact*> endings;
    for (const auto& f : facts)
        if (f.fact.kind == u"interaction")
            endings.push_back(&f.fact);
    ASSERT_EQ(endings.size(), 1u);
    EXPECT_EQ(endings[0]->id, "c1@1000");
    // The first in the list stands for the second; the later closing at 1000.9 is dropped.
    EXPECT_EQ(endings[0]->body.member(QStringLiteral("name")), JSONValue::string(QStringLiteral("first")));
}

TEST_F(GraphFactsBuilder, TheSingleFacts) {
    WritingMemory writing;
    // Edited drafts alone make no writing fact; it takes something like a removed rule, added
    // below, before one is offered.
    writing.edits = {DraftEdit{}};
    listState(model).setWriting(writing);
    EXPECT_TRUE(ids("writing").empty());
    writing.removedRules = {QStringLiteral("no exclamation marks")};
    listState(model).setWriting(writing);
    const std::vector<service::OfferedFact> facts = build();
    const auto rules = std::find_if(facts.begin(), facts.end(), [](const auto& f) { return f.fact.kind == u"writing"; });
    ASSERT_NE(rules, facts.end());
    // The memory still holds one edit, but the fact carries an empty list in its place: the edits
    // themselves are not sent.
    EXPECT_EQ(rules->fact.body.member(QStringLiteral("edits")), JSONValue::array({}));

    // The settings and the managed list are always there, in that order,
    // and the reply habits after them.
    EXPECT_EQ(ids("preference"),
              (std::vector<QString>{QStringLiteral("settings"), QStringLiteral("managed:") + service::graphDevice(model),
                                    QStringLiteral("habits")}));
    // The rest of the id is this computer's device id, so the search goes by the prefix.
    const auto managed = std::find_if(facts.begin(), facts.end(), [](const auto& f) { return f.fact.id.startsWith(u"managed:"); });
    // With nothing switched off the member is still present, as an empty list and not left out.
    EXPECT_EQ(managed->fact.body.member(QStringLiteral("off")), JSONValue::array({}));
}

// The about-me note is cut at 4,000 characters as a person sees them: a
// note of 1,000 emoji (two UTF-16 units each) and 3,000 letters is sent
// whole; one letter more and it is cut after the 4,000th, trimmed, with an
// ellipsis.
TEST_F(GraphFactsBuilder, TheAboutNoteIsCutAtFourThousandCharacters) {
    // These are 1,000 characters in 2,000 units. The first case is thus 4,000 characters but 5,000
    // units long, and a cut counted in units would wrongly shorten it.
    const QString smiles = QStringLiteral("\U0001F600").repeated(1000);
    // In the last case the emoji and 2,999 letters make 3,999 characters, and the blank is the
    // 4,000th. The cut falls after the blank, trimming takes it away, and the ellipsis comes
    // straight after the last letter.
    const struct {
        const char* name;
        QString text;
        QString sent;
    } cases[] = {
        {"4,000 characters", smiles + QString(3000, u'a'), smiles + QString(3000, u'a')},
        {"4,001 characters", smiles + QString(3001, u'a'), smiles + QString(3000, u'a') + QChar(0x2026)},
        {"a blank at the cut", smiles + QString(2999, u'a') + QStringLiteral(" bc"),
         smiles + QString(2999, u'a') + QChar(0x2026)},
    };
    // The wiring outlives this test, so a function left in it would answer the builds of later
    // tests too.
    auto& about = service::graphWiring().sharedAboutYou;
    const auto wired = about;
    // Puts the wired function back on every way out, including the early return of a failed
    // ASSERT_NE in the loop. Declared after the cases, it runs before they are destroyed, so no
    // function that refers to them stays behind.
    const auto restore = qScopeGuard([&] { about = wired; });
    for (const auto& c : cases) {
        about = [&](const AppModel&) { return std::optional<QString>(c.text); };
        const std::vector<service::OfferedFact> facts = build();
        const auto note = std::find_if(facts.begin(), facts.end(), [](const auto& f) { return f.fact.id == u"about:note"; });
        ASSERT_NE(note, facts.end()) << c.name;
        EXPECT_EQ(note->fact.body.member(QStringLiteral("text")), JSONValue::string(c.sent)) << c.name;
    }
}

// The counter rises by one for each card encoded. A card is encoded again only when it differs
// from the copy kept in the memo.
TEST_F(GraphFactsBuilder, UnchangedCardsAreNotEncodedAgain) {
    Loop big = listCard("big");
    // Long enough to put the card over the size limit, so it is encoded but not offered.
    big.why = QString(13000, u'w');
    coreState(model).setLoops({listCard("a"), big});
    EXPECT_EQ(ids("loop"), (std::vector<QString>{"a"})); // too large to sync
    const qint64 written = syncState(model).graphBodies.written;
    // Both cards count, also the one that turned out too large. Its result is remembered as well;
    // otherwise the next build would encode it again and the counter would move.
    EXPECT_EQ(written, 2);
    build();
    EXPECT_EQ(syncState(model).graphBodies.written, written);
    Loop changed = listCard("a");
    changed.title = QStringLiteral("Dinner?");
    coreState(model).setLoops({changed, big});
    build();
    // Only the card with the new title is encoded: 2 becomes 3, and the large one still comes from
    // the memo.
    EXPECT_EQ(syncState(model).graphBodies.written, written + 1);
    // A card that left the list leaves the memo.
    coreState(model).setLoops({changed});
    build();
    EXPECT_EQ(syncState(model).graphBodies.cards.size(), 1u);
}

// Scans, meetings and drafts are offered only once the list is shared. The same state is built
// before and after that switch, so the difference comes from sharing alone.
TEST_F(GraphFactsBuilder, TheSharedListsFacts) {
    GoogleAccount other = test::googleAccount(QStringLiteral("Desk@x.com"));
    // The setter replaces the whole list, so the fixture's account is put in again before the new
    // one.
    sourcesState(model).setGoogleAccounts({sourcesState(model).googleAccounts().front(), other});
    dayState(model).setGranolaConnected(true);
    syncState(model).meetingFindings[QStringLiteral("meet")] = MeetingFindings{};
    Loop slack = listCard("slack", LoopSource::slack);
    // A draft on a Slack card, an empty draft and the draft of a done card are not offered; of the
    // four cards only the open mail card gives a draft fact.
    slack.draft = QStringLiteral("on it");
    Loop mail = listCard("mail", LoopSource::gmail, "me@x.com");
    mail.draft = QStringLiteral("Thursday works");
    Loop empty = listCard("empty");
    empty.draft = QString();
    Loop closed = listCard("closed");
    closed.draft = QStringLiteral("sent already");
    closed.status = LoopStatus::done;
    coreState(model).setLoops({slack, mail, empty, closed});
    // Writes each fact as kind:id and keeps the build's order, so one comparison covers presence,
    // id and order. It builds on each call and so sees later changes to the model.
    const auto kinds = [&] {
        std::vector<QString> out;
        for (const service::OfferedFact& f : build())
            if (f.fact.kind == u"scan" || f.fact.kind == u"meeting" || f.fact.kind == u"draft")
                out.push_back(f.fact.kind + QLatin1Char(':') + f.fact.id);
        return out;
    };
    EXPECT_TRUE(kinds().empty()); // not shared

    // The renewal, the session secret and the agreed preferences below together turn sharing on.
    service::saveBrenvixRenewal(model, BrenvixSession::Renewal{QStringLiteral("R"), kBuiltAt + 3600,
                                                               QStringLiteral("acc"), {}});
    saveSecret(model, QStringLiteral("TOKEN"), Keychain::brenvixSession);
    coreState(model).mutatePrefs([](Preferences& p) {
        p.dataSharingAgreedAt = Timestamp{1};
        p.demoMode = false;
        p.dataSharingVersion = 4;
    });
    // Another computer reads Desk@x.com until a second from now.
    syncState(model).setSourceLeases({{QStringLiteral("google:desk@x.com"),
                                       SourceLease{false, QStringLiteral("Desk"), kBuiltAt + 1, false}}});
    // The second mailbox is missing because another computer holds its lease. The lease key is in
    // lower case while the account is not, so the two are matched without regard to case.
    EXPECT_EQ(kinds(), (std::vector<QString>{"scan:google:me@x.com", "scan:granola", "meeting:meet", "draft:mail"}));
    const std::vector<service::OfferedFact> facts = build();
    const auto scan = std::find_if(facts.begin(), facts.end(), [](const auto& f) { return f.fact.kind == u"scan"; });
    EXPECT_EQ(scan->fact.account, QStringLiteral("me@x.com"));
    const auto draft = std::find_if(facts.begin(), facts.end(), [](const auto& f) { return f.fact.kind == u"draft"; });
    // A draft takes its account from its card's mail reference.
    EXPECT_EQ(draft->fact.account, QStringLiteral("me@x.com"));
    EXPECT_EQ(draft->fact.body.member(QStringLiteral("draft")), JSONValue::string(QStringLiteral("Thursday works")));

    // At its end the lease binds no more.
    test::setNow(model, kBuiltAt + 1);
    EXPECT_EQ(kinds().at(1), "scan:google:desk@x.com");
}

// The digests asked for a few keys are those of the whole build, and asking
// leaves the memo as it was.
TEST_F(GraphFactsBuilder, DigestsOfSomeKeysAreThoseOfTheWholeBuild) {
    // Sharing is turned on here too, because draft and scan keys have no fact without it.
    service::saveBrenvixRenewal(model, BrenvixSession::Renewal{QStringLiteral("R"), kBuiltAt + 3600,
                                                               QStringLiteral("acc"), {}});
    saveSecret(model, QStringLiteral("TOKEN"), Keychain::brenvixSession);
    coreState(model).mutatePrefs([](Preferences& p) {
        p.dataSharingAgreedAt = Timestamp{1};
        p.demoMode = false;
        p.dataSharingVersion = 4;
    });
    Loop mail = listCard("mail", LoopSource::gmail, "me@x.com");
    mail.draft = QStringLiteral("Thursday works");
    coreState(model).setLoops({listCard("a"), mail, listCard("b")});
    Interaction ending;
    ending.loopID = QStringLiteral("old");
    ending.closedAt = Timestamp::fromUnixSeconds(1000);
    listState(model).setInteractions({ending});
    WritingMemory writing;
    writing.removedRules = {QStringLiteral("no exclamation marks")};
    listState(model).setWriting(writing);

    // Maps kind|id, the form in which keys are asked for, to the digest of the full build. This
    // build also fills the memo that the end of the test looks at.
    TextMap<QString> whole;
    for (const service::OfferedFact& f : build())
        whole.emplace(f.fact.kind + QLatin1Char('|') + f.fact.id, f.digest);
    // Picks the expected digests out of the whole build. A key without a fact is left out and
    // gives no empty entry, which is also what graphDigests has to do.
    const auto only = [&](std::initializer_list<const char*> keys) {
        TextMap<QString> out;
        for (const char* key : keys)
            if (const auto it = whole.find(QString::fromLatin1(key)); it != whole.end())
                out.insert(*it);
        return out;
    };
    // One card alone, then a mix of kinds, then single facts with a scan, and last keys that have
    // no fact: a card not in the list, a card without a draft and an unknown kind. The last set
    // expects an empty map.
    const std::initializer_list<const char*> keySets[] = {
        {"loop|b"},
        {"loop|a", "draft|mail", "interaction|old@1000"},
        {"writing|rules", "preference|settings", "preference|habits", "scan|google:me@x.com"},
        {"loop|gone", "draft|a", "unknown|x"},
    };
    for (const auto& keys : keySets) {
        const TextSet asked(keys.begin(), keys.end());
        EXPECT_EQ(service::graphDigests(model, kBuiltAt, asked), only(keys)) << *keys.begin();
    }
    // Since only() drops missing keys without a word, the comparisons above could hold between
    // empty maps. This makes sure that these four facts really exist.
    EXPECT_EQ(only({"loop|a", "draft|mail", "interaction|old@1000", "scan|google:me@x.com"}).size(), 4u);

    // A card changed since the build: its new digest, the memo untouched.
    const qint64 written = syncState(model).graphBodies.written;
    Loop changed = listCard("a");
    changed.title = QStringLiteral("Dinner?");
    coreState(model).setLoops({changed, mail, listCard("b")});
    // Card a now differs from its memo entry, so its digest has to be worked out afresh instead of
    // read from there.
    const TextMap<QString> digests = service::graphDigests(model, kBuiltAt, {QStringLiteral("loop|a")});
    ASSERT_EQ(digests.size(), 1u);
    EXPECT_NE(digests.begin()->second, whole.at(QStringLiteral("loop|a")));
    EXPECT_EQ(syncState(model).graphBodies.written, written);
    // The entry still holds the card as the full build saw it. Had the question replaced it, the
    // title would be the new one.
    EXPECT_EQ(syncState(model).graphBodies.cards.at(QStringLiteral("loop|a")).from.title,
              QStringLiteral("Lunch?"));
    // One entry for each of the three cards: asking for a single key did not clear out the others.
    EXPECT_EQ(syncState(model).graphBodies.cards.size(), 3u);
}

} // namespace
} // namespace brx
