// The bodies that travel while the list is shared: drafts, scan states and
// read marks, as they are coded, built from this computer's state and taken
// in from another's.

#include "foundation/Codec.h"
#include "foundation/JSONValue.h"
#include "foundation/Timestamp.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/records/FollowUpWait.h"
#include "model/records/PeopleBook.h"
#include "model/records/Stance.h"
#include "service/GraphReadMarks.h"
#include "service/GraphScans.h"

#include "foundation/Keychain.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/GraphOneList.h"
#include "model/records/Interaction.h"
#include "service/GraphFactBodies.h"
#include "service/GraphKeys.h"
#include "service/ServiceSession.h"

#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

// The one canonical form of a record's body.
QByteArray canonicalOf(const auto& record) { return service::canonicalJson(*service::jsonValueOf(record)).value(); }

TEST(GraphOneListBodies, KeysAndRequiredFields) {
    // Only the draft is set, and the optional fields are left out of the canonical form instead of
    // being written as null.
    DraftFact onlyDraft;
    onlyDraft.draft = QStringLiteral("Sure");
    EXPECT_EQ(canonicalOf(onlyDraft), R"({"draft":"Sure"})");
    // Reading is more lenient than writing: an unknown key is skipped, and a null counts as
    // absent. The result equals the record that never had either.
    const auto decodedDraft = decodeJson<DraftFact>(R"({"draft":"Sure","unknown":1,"modelDraft":null})");
    ASSERT_TRUE(decodedDraft.has_value());
    EXPECT_EQ(*decodedDraft, onlyDraft);

    DraftFact withStance = onlyDraft;
    withStance.stance = DraftStanceFact{QStringLiteral("Says no"), false};
    // The keys come out in sorted order, "commits" before "text", whatever order the record
    // declares them in.
    EXPECT_EQ(canonicalOf(withStance), R"({"draft":"Sure","stance":{"commits":false,"text":"Says no"}})");

    // Empty collections are written out, not omitted, because the reader refuses a scan body that
    // lacks them, as the rows below show. Leaving them out would make an empty scan unreadable
    // elsewhere.
    EXPECT_EQ(canonicalOf(GoogleScanState{}), R"({"followUpWaits":{},"ruleJudged":[]})");
    EXPECT_EQ(canonicalOf(GranolaScanState{}), R"({"promiseChecks":{},"settledChecks":{}})");

    struct Row {
        const char* name;
        QByteArray body;
        bool draft, google, granola; // whether it reads as each record
    };
    const Row rows[] = {
        {"a draft without \"draft\"", R"({"originalDraft":"x"})", false, false, false},
        {"a draft of the wrong type", R"({"draft":3})", false, false, false},
        {"a stance without \"commits\"", R"({"draft":"x","stance":{"text":"t"}})", false, false, false},
        {"a scan without waits", R"({"ruleJudged":[]})", false, false, false},
        {"a whole scan", R"({"ruleJudged":[],"followUpWaits":{},"readAt":5})", false, true, false},
        {"checks without settled ones", R"({"promiseChecks":{}})", false, false, false},
        {"both checks", R"({"promiseChecks":{},"settledChecks":{"k":1}})", false, false, true},
    };
    // Each body goes through all three readers, so a row also proves that a body of one record
    // isn't mistaken for another. The whole scan, for instance, reads as the Google record and as
    // neither of the others.
    for (const Row& row : rows) {
        EXPECT_EQ(decodeJson<DraftFact>(row.body).has_value(), row.draft) << row.name;
        EXPECT_EQ(decodeJson<GoogleScanState>(row.body).has_value(), row.google) << row.name;
        EXPECT_EQ(decodeJson<GranolaScanState>(row.body).has_value(), row.granola) << row.name;
    }
}

TEST(GraphOneListBodies, SetNamesAreExact) {
    // Going there and back for each set catches two sets that share a name as well as a name that
    // can't be read.
    for (ReadSet set : kReadSets)
        EXPECT_EQ(readSetNamed(readSetName(set)), set) << readSetName(set).toStdString();
    EXPECT_EQ(readSetName(ReadSet::brenvixSent), "brenvix-sent");
    EXPECT_EQ(readSetName(ReadSet::slackThread), "slack-thread");
    // Wrong case, a trailing space, an empty text and half of a real name are all refused. Names
    // are matched whole and are not trimmed or folded first.
    for (const char* text : {"Recaps", "recaps ", "", "sent"})
        EXPECT_FALSE(readSetNamed(QString::fromLatin1(text))) << text;
}

TEST(GraphOneListBodies, ADraftOfACardAndBack) {
    Loop card;
    card.id = QStringLiteral("c1");
    card.status = LoopStatus::open;
    card.draft = QStringLiteral("Thursday works");
    card.modelDraft = QStringLiteral("Thursday?");
    card.droppedRecipients = TextList{QStringLiteral("cc@x.com")};
    // The last text is the draft this stance was made for. It differs from the card's draft, so
    // the stance is out of date and must not travel.
    card.stance = Stance{QStringLiteral("Says yes"), true, QStringLiteral("an older draft"), std::nullopt};
    SlackRef slack;
    slack.ts = QStringLiteral("171.5");
    card.slack = slack;

    std::optional<DraftFact> fact = draftFactOf(card);
    ASSERT_TRUE(fact);
    EXPECT_EQ(fact->answers, "171.5");
    EXPECT_FALSE(fact->stance); // made for another draft
    // Once the stance names the current draft it is sent, but reduced to its text and whether it
    // commits. The draft it belongs to is not repeated, since the fact carries that itself.
    card.stance->draft = *card.draft;
    EXPECT_EQ(draftFactOf(card)->stance, (DraftStanceFact{QStringLiteral("Says yes"), true}));
    // The Slack reference stays on the card, so this shows which one wins when both are there: the
    // Gmail message id "m1" is given, not "171.5".
    GmailRef gmail;
    gmail.messageId = QStringLiteral("m1");
    card.gmail = gmail;
    EXPECT_EQ(draftFactOf(card)->answers, "m1");

    Loop none = card;
    // The draft is set here but holds no text, which counts the same as having none.
    none.draft = QString();
    EXPECT_FALSE(draftFactOf(none));
    none = card;
    // A card that is done still holds its draft text, yet gives no fact. The status alone is
    // enough to stop it.
    none.status = LoopStatus::done;
    EXPECT_FALSE(draftFactOf(none));

    // Only the draft and its stance are filled in, so the checks after the apply show what an
    // absent field means. That differs by field: the model's draft is cleared, while the dropped
    // recipients stay as they were.
    DraftFact pulled;
    pulled.draft = QStringLiteral("Friday works");
    pulled.stance = DraftStanceFact{QStringLiteral("Says Friday"), false};
    Loop here = card;
    applyDraftFact(here, pulled);
    EXPECT_EQ(here.draft, "Friday works");
    EXPECT_FALSE(here.modelDraft);                                  // absent clears
    EXPECT_EQ(here.droppedRecipients, card.droppedRecipients);      // absent keeps
    EXPECT_EQ(here.stance->draft, "Friday works");                  // current for the draft
    EXPECT_FALSE(here.stance->yes);
    EXPECT_EQ(here.slack->ts, "171.5");
}

// A model sharing the list, with one Google account read here.
struct SharedList : ::testing::Test {
    test::ServedModelWithSecrets w;
    // This is bound to the member above it, so the two must stay declared in this order.
    AppModel& model = *w.model;

    SharedList() {
        service::saveBrenvixRenewal(model, BrenvixSession::Renewal{QStringLiteral("R"), w.world.clock.now() + 3600,
                                                                   QStringLiteral("acc"), {}});
        saveSecret(model, QStringLiteral("TOKEN"), Keychain::brenvixSession);
        // The agreement, its version and leaving demo mode are set in one change, as part of what
        // makes this a model that shares its list.
        coreState(model).mutatePrefs([](Preferences& p) {
            p.dataSharingAgreedAt = Timestamp{1};
            p.demoMode = false;
            p.dataSharingVersion = 4;
        });
        GoogleAccount account = test::googleAccount(QStringLiteral("Me@x.com"));
        // These two times come back as readAt and readThrough in the scan state built from this
        // account. They are also the values a pulled scan has to move or leave alone.
        account.syncedAt = Timestamp{100};
        account.readThrough = Timestamp{90};
        sourcesState(model).setGoogleAccounts({account});
        test::setNow(model, Timestamp{1000});
        // Another computer reads me@x.com.
        syncState(model).setSourceLeases(
            {{QStringLiteral("google:me@x.com"),
              SourceLease{false, QStringLiteral("Desk"), Timestamp{2000}, false}},
             {QStringLiteral("granola"), SourceLease{false, {}, Timestamp{2000}, false}}});
    }

    // Builds a fact as it would arrive from the other computer. The body has to be valid JSON,
    // because the parse result is unwrapped without a check.
    GraphFact scan(const QString& id, const QByteArray& body) const {
        GraphFact f;
        f.kind = QStringLiteral("scan");
        f.id = id;
        f.body = JSONValue::parse(body).value();
        f.device = QStringLiteral("DESK");
        return f;
    }
};

TEST_F(SharedList, TheNewestHundredRuleJudgmentsByID) {
    TextMap<RuleJudged>& judged = sourcesState(model).ruleJudged;
    for (int i = 0; i < 250; ++i) {
        // Padding to three digits makes the text order of the ids the same as their number order,
        // so "m009" comes before "m010". The checks on order below rely on that.
        const QString id = QStringLiteral("m%1").arg(i, 3, 10, QLatin1Char('0'));
        // m150 and m149 share the time on the boundary.
        const double at = i == 149 ? 150 : i;
        judged[id] = RuleJudged{id, QStringLiteral("ME@x.com"), Timestamp{at}};
    }
    // This one is newer than all the others but belongs to another account. If the accounts
    // weren't told apart, it would take one of the hundred places.
    judged[QStringLiteral("other")] = RuleJudged{QStringLiteral("other"), QStringLiteral("you@x.com"), Timestamp{999}};
    const GoogleScanState state = service::googleScanState(model, QStringLiteral("me@x.com"));
    ASSERT_EQ(state.ruleJudged.size(), 100u);
    // m151…m249 are 99; of m149 and m150, equal in time, the greater id is
    // the hundredth.
    EXPECT_EQ(state.ruleJudged.front().id, "m150");
    EXPECT_EQ(state.ruleJudged.back().id, "m249");
    EXPECT_EQ(std::count_if(state.ruleJudged.begin(), state.ruleJudged.end(),
                            [](const RuleJudged& j) { return j.id == u"m149" || j.account != u"ME@x.com"; }),
              0);
    // The judgments are chosen by time but listed by id, so the same set gives the same list
    // whatever order the times had.
    EXPECT_TRUE(std::is_sorted(state.ruleJudged.begin(), state.ruleJudged.end(),
                               [](const RuleJudged& a, const RuleJudged& b) { return a.id < b.id; }));
    EXPECT_EQ(state.readAt, Timestamp{100});
    EXPECT_EQ(state.readThrough, Timestamp{90});
}

TEST_F(SharedList, PulledScanStates) {
    // This refers to the model's own map, so the counts after the apply see what the pulled scan
    // did to it.
    TextMap<FollowUpWait>& waits = syncState(model).followUpWaits;
    // Only "t1" belongs to the account being pulled. "t2" is there to show that replacing one
    // account's waits leaves those of another account alone.
    waits[QStringLiteral("t1")] = FollowUpWait{QStringLiteral("t1"), QStringLiteral("Me@x.com"), Timestamp{5}};
    waits[QStringLiteral("t2")] = FollowUpWait{QStringLiteral("t2"), QStringLiteral("you@x.com"), Timestamp{5}};
    // The pulled body doesn't list this judgment, so it must be gone afterwards. A merge would
    // leave two entries instead of one.
    sourcesState(model).ruleJudged[QStringLiteral("old")] =
        RuleJudged{QStringLiteral("old"), QStringLiteral("me@x.com"), Timestamp{1}};

    // No readAt: the last read stays, the horizon is taken; no waits left.
    service::applyScanFact(model, scan(QStringLiteral("google:me@x.com"),
                                       R"({"readThrough":95,"followUpWaits":{},"ruleJudged":[)"
                                       R"({"id":"new","account":"me@x.com","receivedAt":7}],"aliasesRechecked":["a"]})"));
    const GoogleAccount& account = sourcesState(model).googleAccounts().front();
    EXPECT_EQ(account.readThrough, Timestamp{95});
    EXPECT_EQ(account.syncedAt, Timestamp{100});
    // An empty collection in the body means that nothing is waiting any more, not that nothing is
    // known. The account's own wait is therefore removed.
    EXPECT_EQ(waits.size(), 1u);
    EXPECT_TRUE(waits.contains(QStringLiteral("t2")));
    EXPECT_EQ(sourcesState(model).ruleJudged.size(), 1u);
    EXPECT_TRUE(sourcesState(model).ruleJudged.contains(QStringLiteral("new")));
    EXPECT_EQ(sourcesState(model).aliasesRechecked.at(QStringLiteral("Me@x.com")), TextList{"a"});

    // Changes nothing: not connected here, deleted, unreadable, read here.
    const GoogleScanState before = service::googleScanState(model, QStringLiteral("me@x.com"));
    // Both times lie well past the 95 and 100 held now, so if any of the facts below were taken it
    // would show in the comparison at the end.
    const QByteArray moved = R"({"readThrough":500,"readAt":500,"followUpWaits":{},"ruleJudged":[]})";
    service::applyScanFact(model, scan(QStringLiteral("google:stranger@x.com"), moved));
    GraphFact deleted = scan(QStringLiteral("google:me@x.com"), moved);
    deleted.deleted = true;
    service::applyScanFact(model, deleted);
    // The waits are missing, and a Google scan can't be read without them. The whole fact is
    // refused, including the later horizon that it does carry.
    service::applyScanFact(model, scan(QStringLiteral("google:me@x.com"), R"({"readThrough":500,"ruleJudged":[]})"));
    // Without a lease held elsewhere this computer reads the account itself, so even a whole and
    // newer body is not taken. This has to come last, because the facts above need the lease in
    // place to be refused for their own reasons.
    syncState(model).setSourceLeases({});
    service::applyScanFact(model, scan(QStringLiteral("google:me@x.com"), moved));
    // Comparing the built state covers both times, the waits and the judgments of the account at
    // once.
    EXPECT_EQ(service::googleScanState(model, QStringLiteral("me@x.com")), before);
}

TEST_F(SharedList, PulledMeetingNotesChecks) {
    // The check here was made at 10 and the pulled one at 20 for the same meeting, so the pulled
    // one replaces it.
    dayState(model).promiseChecks[QStringLiteral("meet")] = PromiseCheck{Timestamp{10}, true, Timestamp{30}};
    // One key is newer here and one is older, so neither side can win as a whole.
    syncState(model).settledChecks = {{QStringLiteral("newer here"), Timestamp{50}},
                                      {QStringLiteral("older here"), Timestamp{5}}};
    service::applyScanFact(model, scan(QStringLiteral("granola"),
                                       R"({"promiseChecks":{"meet":{"checkedAt":20,"found":false,"meetingEnd":30}},)"
                                       R"("settledChecks":{"newer here":40,"older here":6,"new":1}})"));
    EXPECT_EQ(dayState(model).promiseChecks.at(QStringLiteral("meet")).checkedAt, Timestamp{20});
    // Settled checks are merged key by key, and the later time wins: 50 stays against 40, 6
    // replaces 5, and the unknown key is added. This differs from the Google waits, which are
    // replaced for the account.
    EXPECT_EQ(syncState(model).settledChecks,
              (TextMap<Timestamp>{{QStringLiteral("new"), Timestamp{1}},
                                  {QStringLiteral("newer here"), Timestamp{50}},
                                  {QStringLiteral("older here"), Timestamp{6}}}));
}

TEST_F(SharedList, AnAccountForgottenElsewhere) {
    const auto card = [](const char* id, const char* account, bool demo) {
        Loop l;
        l.id = QString::fromLatin1(id);
        l.source = LoopSource::gmail;
        GmailRef ref;
        ref.account = QString::fromLatin1(account);
        l.gmail = ref;
        l.isDemo = demo;
        return l;
    };
    // The forgotten account appears in two spellings and once on a sample card. The cards to keep
    // stand between and after those to remove, so a change of order would show.
    coreState(model).setLoops({card("a", "gone@x.com", false), card("b", "me@x.com", false),
                               card("c", "GONE@x.com", false), card("d", "gone@x.com", true)});
    // This ending belongs to the account that stays connected, again in another case. Its pushed
    // entry has to be found through its account, as that of card "b" is.
    Interaction ending;
    ending.loopID = QStringLiteral("b");
    ending.account = QStringLiteral("ME@x.com");
    ending.closedAt = Timestamp{10};
    listState(model).setInteractions({ending});
    // A parked copy of card "a" waits beside the list. It has to go together with the card, or it
    // would be left behind for an account that is no longer here.
    coreState(model).mutateDeferredIncoming(
        [&](TextMap<Loop>& parked) { parked[QStringLiteral("a")] = card("a", "gone@x.com", false); });
    GraphTextMap& pushed = syncState(model).graph.pushed;
    pushed = {{QStringLiteral("loop|b"), QStringLiteral("1")},
              {QStringLiteral("interaction|") + service::endingID(ending), QStringLiteral("2")},
              {QStringLiteral("loop|a"), QStringLiteral("3")}};

    // Still connected here: only what counts as pushed goes, even deleted.
    GraphFact forgotMe = scan(QStringLiteral("forgotten:Me@x.com"), "{}");
    forgotMe.deleted = true;
    service::applyScanFact(model, forgotMe);
    EXPECT_EQ(pushed, (GraphTextMap{{QStringLiteral("loop|a"), QStringLiteral("3")}}));
    // All four cards and the ending are still here. For a connected account, only the record of
    // what the service holds is dropped.
    EXPECT_EQ(coreState(model).loops().size(), 4u);
    EXPECT_EQ(listState(model).interactions().size(), 1u);

    // Not connected here: its cards go, samples and the others' order kept.
    service::applyScanFact(model, scan(QStringLiteral("forgotten:gone@x.com"), "{}"));
    std::vector<QString> left;
    for (const Loop& l : coreState(model).loops())
        left.push_back(l.id);
    // "a" and "c" are gone, the second despite its capitals. "d" names the same account but is a
    // sample, so it stays.
    EXPECT_EQ(left, (std::vector<QString>{"b", "d"}));
    EXPECT_TRUE(coreState(model).deferredIncoming().empty());
}

TEST_F(SharedList, ReadMarksToSend) {
    RecentIDs& mail = service::readSetIDs(model, ReadSet::mail);
    // The ids go in from m0 to m2999, and this order is what a mark refers to: what comes after
    // the marked id is still to be sent.
    for (int i = 0; i < 3000; ++i)
        mail.insert(QStringLiteral("m%1").arg(i));
    // Ids of 251 characters are too long to be sent. One is placed before "r1" and one after it,
    // so the newest id of this set is one that never travels.
    service::insertReadMark(model, QString(251, QLatin1Char('x')), ReadSet::recaps);
    service::insertReadMark(model, QStringLiteral("r1"), ReadSet::recaps);
    service::insertReadMark(model, QString(251, QLatin1Char('y')), ReadSet::recaps);
    service::insertReadMark(model, QStringLiteral("s1"), ReadSet::settled);
    // This id has a judgment as well as a read mark, so its fact carries the judgment in its body.
    sourcesState(model).mailJudged[QStringLiteral("m2999")] = MailJudged{};

    struct Row {
        const char* name;
        std::optional<GraphTextMap> marks;
        std::size_t mailSent;
        const char* firstMail; // the first mail id sent
    };
    // A mark sends what follows it: after m2990 come m2991 to m2999, nine ids. If the marked id is
    // no longer held its place is unknown, and the newest 1000 go out, starting at m2000. With no
    // marks at all, the full 3000 are sent.
    const Row rows[] = {
        {"no marks at all", std::nullopt, 3000, "mail|m0"},
        {"a mark no longer held", GraphTextMap{{QStringLiteral("mail"), QStringLiteral("gone")}}, 1000, "mail|m2000"},
        {"a mark within", GraphTextMap{{QStringLiteral("mail"), QStringLiteral("m2990")}}, 9, "mail|m2991"},
        {"the newest marked", GraphTextMap{{QStringLiteral("mail"), QStringLiteral("m2999")}}, 0, nullptr},
    };
    for (const Row& row : rows) {
        syncState(model).graph.readMarks = row.marks;
        const service::ReadMarkFacts built = service::readMarkFacts(model, Timestamp{1000});
        // These point into the built facts, so they are good only while that result lives and
        // stays unchanged.
        std::vector<const GraphFact*> sent;
        for (const GraphFact& f : built.facts)
            if (f.id.startsWith(u"mail|"))
                sent.push_back(&f);
        ASSERT_EQ(sent.size(), row.mailSent) << row.name;
        // The row that sends nothing has no first id, and calling front() on an empty list would
        // be undefined.
        if (row.firstMail) {
            EXPECT_EQ(sent.front()->id, row.firstMail) << row.name;
        }
        // The mark returned is the newest id held, whatever the old mark was. That includes the
        // row where no mail is sent.
        EXPECT_EQ(built.marks.at(QStringLiteral("mail")), "m2999") << row.name;
        // The long ids are never sent, yet the mark moves to the newest.
        EXPECT_EQ(built.marks.at(QStringLiteral("recaps")), QString(251, QLatin1Char('y'))) << row.name;
        // A set without ids has no newest one to name, so it gets no mark, not an empty one.
        EXPECT_FALSE(built.marks.contains(QStringLiteral("slack-thread"))) << row.name;
    }
    syncState(model).graph.readMarks = std::nullopt;
    const service::ReadMarkFacts all = service::readMarkFacts(model, Timestamp{1000});
    std::vector<QString> others;
    for (const GraphFact& f : all.facts) {
        EXPECT_EQ(f.kind, "read");
        EXPECT_EQ(f.updatedAt, Timestamp{1000});
        if (!f.id.startsWith(u"mail|"))
            others.push_back(f.id);
        else if (f.id != u"mail|m2999") {
            // An id without a judgment still needs a body, and an empty object serves as that.
            EXPECT_EQ(f.body, JSONValue::object({})) << f.id.toStdString();
        }
    }
    // Both long ids are missing from the facts, although the recaps mark above names one of them.
    EXPECT_EQ(others, (std::vector<QString>{"recaps|r1", "settled|s1"}));
    EXPECT_EQ(all.facts.back().id, "settled|s1");
    // The search result is used without checking for the end, which holds because no marks are set
    // and m2999 is therefore among the facts.
    const GraphFact& judged = *std::find_if(all.facts.begin(), all.facts.end(),
                                            [](const GraphFact& f) { return f.id == u"mail|m2999"; });
    EXPECT_EQ(judged.body, *service::jsonValueOf(MailJudged{}));
}

TEST_F(SharedList, PulledReadMarks) {
    service::insertReadMark(model, QStringLiteral("m1"), ReadSet::mail);
    service::insertReadMark(model, QStringLiteral("r1"), ReadSet::recaps);
    service::insertReadMark(model, QStringLiteral("r2"), ReadSet::recaps); // not sent yet
    // The mail mark names the newest mail id, so that set is in step. The recaps mark stops at
    // "r1" while "r2" follows it, so that set still has something to send.
    syncState(model).graph.readMarks = GraphTextMap{{QStringLiteral("mail"), QStringLiteral("m1")},
                                                    {QStringLiteral("recaps"), QStringLiteral("r1")}};
    EXPECT_TRUE(service::readSetInStep(model, ReadSet::mail));
    EXPECT_FALSE(service::readSetInStep(model, ReadSet::recaps));
    EXPECT_TRUE(service::readSetInStep(model, ReadSet::settled)); // empty, no mark

    // The body is the empty object, as for an id that is only read and carries no judgment.
    const auto read = [](const char* id, bool deleted = false) {
        GraphFact f;
        f.kind = QStringLiteral("read");
        f.id = QString::fromLatin1(id);
        f.body = JSONValue::object({});
        if (deleted)
            f.deleted = true;
        return f;
    };
    // The id itself is well formed and names a real set, so only the kind can be the reason for
    // leaving it out.
    GraphFact notRead = read("settled|s9");
    notRead.kind = QStringLiteral("scan");
    // Only "m2" and "r3" may be taken. The others fail on one point each: a set name in the wrong
    // case, an id without the separator, a deleted fact and a fact of another kind.
    service::applyReadMarks(model, {read("mail|m2"), read("recaps|r3"), read("Recaps|r4"), read("nobar"),
                                    read("settled|s1", true), notRead});
    // Pulled ids are added after those already held. The order matters, because marks are read as
    // positions in it.
    EXPECT_EQ(service::readSetIDs(model, ReadSet::mail).order(), (TextList{"m1", "m2"}));
    EXPECT_EQ(service::readSetIDs(model, ReadSet::recaps).order(), (TextList{"r1", "r2", "r3"}));
    EXPECT_TRUE(service::readSetIDs(model, ReadSet::settled).order().empty());
    // The set in step moves on, so the next push sends nothing of it; the
    // other keeps its mark and sends what follows it, the pulled id too.
    EXPECT_EQ(*syncState(model).graph.readMarks,
              (GraphTextMap{{QStringLiteral("mail"), QStringLiteral("m2")},
                            {QStringLiteral("recaps"), QStringLiteral("r1")}}));
    std::vector<QString> next;
    for (const GraphFact& f : service::readMarkFacts(model, Timestamp{1}).facts)
        next.push_back(f.id);
    // Recaps still has its mark at "r1", so both ids after it go out. Mail now has its mark on its
    // newest id, "m2", and adds nothing.
    EXPECT_EQ(next, (std::vector<QString>{"recaps|r2", "recaps|r3"}));

    // With no marks at all, the pulled ones leave every set in step.
    syncState(model).graph.readMarks = std::nullopt;
    // The settled set is empty and unmarked, so it counts as in step and its mark follows to "s2".
    // Mail holds ids that no mark covers, so it gets no entry.
    service::applyReadMarks(model, {read("settled|s2")});
    // The marks were unset just before, so the dereference relies on the apply having created them
    // again.
    EXPECT_FALSE(syncState(model).graph.readMarks->contains(QStringLiteral("mail")));
    EXPECT_EQ(syncState(model).graph.readMarks->at(QStringLiteral("settled")), "s2");
}

TEST_F(SharedList, PulledDrafts) {
    // The id and the draft text are the same for each card made here. Only the message, the status
    // and the time of the last edit differ, since these decide whether a pulled draft may replace
    // it.
    const auto card = [](const char* message, bool open, std::optional<double> editedAt) {
        Loop l;
        l.id = QStringLiteral("c1");
        l.status = open ? LoopStatus::open : LoopStatus::done;
        GmailRef ref;
        ref.messageId = QString::fromLatin1(message);
        l.gmail = ref;
        l.draft = QStringLiteral("mine");
        if (editedAt)
            l.draftEditedAt = Timestamp{*editedAt};
        return l;
    };
    // The id matches that of the cards, and "answers" names the message the draft was written for.
    // The texts go into the JSON unescaped, so they must not contain quotes or backslashes.
    const auto draft = [](const char* text, const char* answers, double editedAt, bool deleted = false) {
        GraphFact f;
        f.kind = QStringLiteral("draft");
        f.id = QStringLiteral("c1");
        f.body = JSONValue::parse(QStringLiteral(R"({"draft":"%1","answers":"%2","draftEditedAt":%3})")
                                      .arg(QLatin1String(text), QLatin1String(answers))
                                      .arg(editedAt)
                                      .toUtf8())
                     .value();
        if (deleted)
            f.deleted = true;
        return f;
    };
    using service::DraftTaken;
    struct Row {
        const char* name;
        Loop here;
        std::optional<Loop> parked;
        bool editing;
        GraphFact pulled;
        DraftTaken taken;
    };
    // Equal edit times go to the pulled draft, so 10 against 10 is taken and 9 against 10 is not.
    // A draft for "m1" doesn't fit a card that now shows "m2", but it may still reach the parked
    // copy with that message. The rows that expect nothing mostly carry a later edit, so that
    // something other than the time has to stop them.
    const Row rows[] = {
        {"edited at the same time", card("m1", true, 10), {}, false, draft("theirs", "m1", 10), DraftTaken::card},
        {"an older edit", card("m1", true, 10), {}, false, draft("theirs", "m1", 9), DraftTaken::nothing},
        {"nothing new", card("m1", true, 10), {}, false, draft("mine", "m1", 10), DraftTaken::nothing},
        {"a closed card", card("m1", false, 10), {}, false, draft("theirs", "m1", 11), DraftTaken::nothing},
        {"edited here now", card("m1", true, 10), {}, true, draft("theirs", "m1", 11), DraftTaken::nothing},
        {"deleted", card("m1", true, 10), {}, false, draft("theirs", "m1", 11, true), DraftTaken::nothing},
        {"another message, no copy", card("m2", true, 10), {}, false, draft("theirs", "m1", 11), DraftTaken::nothing},
        {"the parked copy's message", card("m2", true, 10), card("m1", true, 10), false, draft("theirs", "m1", 11),
         DraftTaken::parkedCopy},
        {"the parked copy has it", card("m2", true, 10), card("m1", true, 10), false, draft("mine", "m1", 11),
         DraftTaken::nothing},
    };
    // All rows share one model, so the card, the parked copy and the editing mark are each set
    // anew. Otherwise an earlier row could decide a later one.
    for (const Row& row : rows) {
        coreState(model).setLoops({row.here});
        coreState(model).mutateDeferredIncoming([&](TextMap<Loop>& parked) {
            // A row without a parked copy must not find the one left by the row before it.
            parked.clear();
            if (row.parked)
                parked[QStringLiteral("c1")] = *row.parked;
        });
        // Setting nullopt matters as much as setting the id. Without it, the row that is being
        // edited would block each row after it.
        coreState(model).setEditingLoopID(row.editing ? std::optional<QString>(QStringLiteral("c1"))
                                                      : std::nullopt);
        EXPECT_EQ(service::takeDraftFact(model, row.pulled, 0), row.taken) << row.name;
        // The copy that should have changed is looked at: the parked one if the draft was taken
        // there, otherwise the card in the list.
        const Loop& now = row.taken == DraftTaken::parkedCopy ? coreState(model).deferredIncoming().at("c1")
                                                              : coreState(model).loops().front();
        // The return value alone could be right while the text was still overwritten. For a
        // refused draft, the card must therefore still say what it said before.
        EXPECT_EQ(now.draft, row.taken == DraftTaken::nothing ? std::optional<QString>(row.here.draft)
                                                              : std::optional<QString>(QStringLiteral("theirs")))
            << row.name;
    }
}

} // namespace
} // namespace brx
