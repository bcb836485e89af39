// A judged mail's card: its rank and preview, its fields, where it goes,
// what a disconnected account leaves behind, and the keep decision of judged
// mail.

#include "triage/MailCard.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/OwnedModel.h"
#include "model/RelationshipWeights.h"
#include "model/SourcesState.h"
#include "model/records/EmailMessage.h"
#include "model/records/Interaction.h"
#include "model/records/LeftOut.h"
#include "model/records/Relationship.h"
#include "tests/service/StoredSession.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"
#include "triage/InboxReadEnd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace brx {
namespace {

// The one connected Google account of these tests, and the address each test mail is sent to.
const QString kCardAccount = QStringLiteral("me@firm.example");
// 2026-12-16 12:00 UTC.
constexpr double kCardNoon = 819115200;

// A message of thread "t1" to the user, `minutesAgo` before noon.
EmailMessage cardMail(const char* id, const char* from, double minutesAgo = 60, const char* name = "Ana Lee") {
    EmailMessage m;
    m.id = QString::fromUtf8(id);
    m.threadId = QStringLiteral("t1");
    m.from = EmailAddress{QString::fromUtf8(name), QString::fromUtf8(from)};
    m.to = {EmailAddress{{}, kCardAccount}};
    // Seconds are taken off noon, so the default of 60 minutes gives 11:00 UTC. That hour of age
    // shows up later in the expected ranks as 0.1 / 24.
    m.date = Timestamp{kCardNoon - minutesAgo * 60};
    m.subject = QStringLiteral("Plans");
    m.snippet = QStringLiteral("Can we meet?");
    m.body = QStringLiteral("Can we meet?");
    return m;
}

// Effort defaults to 1, which does not count as quick, so a test that sets nothing else gets no
// bonus for quick mail in its rank.
Judgment cardVerdict(double needsReply, double urgency = 1, double effort = 1) {
    Judgment j;
    j.needsReply = needsReply;
    j.urgency = urgency;
    j.effort = effort;
    j.kind = QStringLiteral("reply");
    return j;
}

// A model with one Google account and a clock that stands at noon. The members depend on their
// order: the model is built from the world's environment and the reference is bound to the built
// model, so `world` must come first and `model` last. On destruction the model goes before the
// world it was built from.
struct CardModel {
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;

    CardModel() {
        // Ranks count the age of a mail from the model's clock, so the clock is fixed before a
        // card is made.
        test::setNow(model, Timestamp{kCardNoon});
        sourcesState(model).setGoogleAccounts({test::googleAccount(kCardAccount)});
    }

    // The plainest inputs that give a card: a mail alone in its thread, listed under its own
    // message id, with no draft and no flags. Tests change single fields of the result; those that
    // need the listed id and the message id to differ overwrite `listedId`.
    google::MailCardInputs inputs(const EmailMessage& m) const {
        google::MailCardInputs in;
        in.account = kCardAccount;
        in.listedId = m.id;
        in.message = m;
        in.thread = {m};
        in.verdict = cardVerdict(0.8);
        in.replyTo = m.from.email;
        return in;
    }

    // Marks the mail as being read, then runs the card's task to its end. The result is true when
    // the mail became a card and false when its account is gone. The id has to be inserted before
    // `in` is moved away, and callers check that `readingNow` is empty afterwards, whichever way
    // the task ended.
    bool finish(google::MailCardInputs in) {
        sourcesState(model).readingNow.insert(in.listedId);
        return test::finish(google::finishMailCard(model, std::move(in)));
    }
};

TEST(MailCard, Rank) {
    const Timestamp now{kCardNoon};
    // The expected ranks follow needsReply × (1 + urgency), times 1.2 when the effort is below
    // 0.5, plus 0.1 for each day of age, held between 0 and 0.3. For the first row that is 0.8 × 2
    // × 1.2 = 1.92, and one day makes it 2.02. Five days would add 0.5 but are held to 0.3, which
    // gives 2.22. A NaN effort fails the comparison with 0.5, so it earns no bonus.
    struct Case {
        const char* name;
        double needsReply, urgency, effort, ageDays, rank;
    } cases[] = {
        {"a quick mail a day old", 0.8, 1, 0.3, 1, 2.02},
        {"the same five days old adds at most 0.3", 0.8, 1, 0.3, 5, 2.22},
        {"effort just below 0.5 counts as quick", 0.5, 0, 0.49, 0, 0.6},
        {"effort 0.5 is not quick", 0.5, 0, 0.5, 0, 0.5},
        {"an effort that is no number is not quick", 0.5, 0, std::nan(""), 0, 0.5},
        {"no need to reply leaves only the age", 0, 3, 0, 10, 0.3},
        {"a message from the future gains nothing", 0.5, 0, 1, -1.0 / 24, 0.5},
    };
    for (const Case& c : cases) {
        const Judgment j = cardVerdict(c.needsReply, c.urgency, c.effort);
        // Ages are given in days and turned into seconds here. An age of -1/24 puts the mail one
        // hour after `now`.
        EXPECT_NEAR(google::mailCardRank(j, now - c.ageDays * 86400, now), c.rank, 1e-9) << c.name;
    }
}

TEST(MailCard, Preview) {
    const QString exact(140, u'a');
    // 139 letters, a space and a "b" make 141 characters, one more than the text that is kept
    // whole. The expected preview is the 139 letters and the ellipsis, 140 in all, with no space
    // before the ellipsis.
    const QString longer = QString(139, u'a') + QStringLiteral(" b");
    // An empty text gives no preview at all, not an empty one.
    EXPECT_EQ(google::mailPreview(QString()), std::nullopt);
    EXPECT_EQ(google::mailPreview(exact), exact);
    EXPECT_EQ(google::mailPreview(longer), QString(139, u'a') + QStringLiteral("…"));
}

TEST(MailCard, Fields) {
    // Two half-hour slots, at 13:00 and 14:00 UTC. The row that offers both expects `timesOffered`
    // to be the start of the late one.
    const DateInterval early{Timestamp{kCardNoon + 3600}, 1800};
    const DateInterval late{Timestamp{kCardNoon + 7200}, 1800};
    const Drafted drafted{QStringLiteral("Sure, Tuesday works."), QStringLiteral("A meeting"), std::nullopt,
                          std::nullopt};
    struct Case {
        const char* name;
        // `setup` changes the plain inputs, or the model where a rule reads it from there, before
        // the card is made. `holds` then looks at the finished card.
        std::function<void(google::MailCardInputs&, AppModel&)> setup;
        std::function<bool(const Loop&)> holds;
    } cases[] = {
        {"the basic card", [](google::MailCardInputs&, AppModel&) {},
         [](const Loop& l) {
             // The card's id comes from the thread and not from the message, so later mail of the
             // thread can find it. The rank is 0.8 × (1 + 1) for the verdict plus 0.1 / 24 for one
             // hour of age, about 1.6042.
             return l.id == "gmail:t1" && l.source == Loop::Source::gmail && l.kind == Loop::Kind::reply &&
                    l.status == Loop::Status::open && l.title == "Plans" && l.preview == "Can we meet?" &&
                    l.counterpart == "Ana Lee" && !l.draft && !l.starred && !l.bccSender && !l.newToYou &&
                    !l.senderConfirmed && l.gmail->account == kCardAccount && !l.gmail->alsoTo && !l.gmail->cc &&
                    !l.gmail->mailingLists && l.gmail->messageId == "m1" && l.judgment && !l.isDemo &&
                    std::abs(l.rank - (0.8 * 2 + 0.1 / 24)) < 1e-9;
         }},
        {"a sender without a name is shown by address, as written",
         [](google::MailCardInputs& in, AppModel&) {
             // The capitals must survive on the card, although senders are compared without regard
             // to case when cards are merged.
             in.message.from = EmailAddress{{}, QStringLiteral("Ana@X.example")};
         },
         [](const Loop& l) {
             return l.counterpart == "Ana@X.example" && l.counterpartEmail == "Ana@X.example";
         }},
        {"the reference keeps the raw subject header",
         [](google::MailCardInputs& in, AppModel&) {
             // The title comes from the message's subject field while the reference takes the
             // header, so the two may differ on one card.
             in.message.headers[QStringLiteral("subject")] = QStringLiteral("RE: Plans");
         },
         [](const Loop& l) { return l.title == "Plans" && l.gmail->subject == "RE: Plans"; }},
        {"a starred mail the user did not bring back",
         [](google::MailCardInputs& in, AppModel&) { in.wanted = true; },
         [](const Loop& l) { return l.starred == true; }},
        {"a mail the user brought back is not starred",
         [](google::MailCardInputs& in, AppModel& model) {
             // `wanted` is set here as well, as in the row before. What takes the star away is the
             // brought-in entry under the listed id.
             in.wanted = true;
             sourcesState(model).setBroughtIn({{in.listedId, LeftOut{}}});
         },
         [](const Loop& l) { return !l.starred; }},
        {"a draft that came back brings its times",
         [&](google::MailCardInputs& in, AppModel&) {
             in.draft = drafted;
             in.offeredSlots = {early, late};
             // The proposed time has a start, its wording and whether it is free, but no length.
             // The card turns a free one into an interval of 1800 seconds; the next row passes
             // false and expects none.
             in.proposedTime = Drafter::ProposedTime{Timestamp{kCardNoon + 600}, QStringLiteral("at 12:10"), true};
         },
         [&](const Loop& l) {
             return l.draft == drafted.text && l.gist == drafted.gist && l.timesOffered == late.start &&
                    l.offeredSlots && l.offeredSlots->size() == 2 && l.proposedFree &&
                    l.proposedFree->duration == 1800;
         }},
        {"a proposed time that is not free is no interval",
         [&](google::MailCardInputs& in, AppModel&) {
             in.draft = drafted;
             in.proposedTime = Drafter::ProposedTime{Timestamp{kCardNoon + 600}, QStringLiteral("at 12:10"), false};
         },
         [](const Loop& l) { return l.draft && !l.proposedFree && !l.offeredSlots && !l.timesOffered; }},
        {"a failed draft leaves no draft and no times",
         [&](google::MailCardInputs& in, AppModel&) {
             // Slots and a proposed time are passed on purpose: they belong to the draft's text,
             // so they must go when the draft failed. The card itself is still made.
             in.draft = std::unexpected(RequestError{APIError::http(QStringLiteral("Claude"), 500, {})});
             in.offeredSlots = {early};
             in.proposedTime = Drafter::ProposedTime{Timestamp{kCardNoon + 600}, QStringLiteral("at 12:10"), true};
         },
         [](const Loop& l) {
             return !l.draft && !l.gist && !l.offeredSlots && !l.timesOffered && !l.proposedFree;
         }},
        {"an introduction moves the sender to Bcc; a new sender is marked",
         [](google::MailCardInputs& in, AppModel&) {
             in.introduction = true;
             in.newToYou = true;
         },
         [](const Loop& l) { return l.bccSender == true && l.newToYou == true; }},
        {"a thread that asked two hours apart carries two asks",
         [](google::MailCardInputs& in, AppModel&) {
             // The earlier mail is 180 minutes before noon and the second 60, both from the same
             // sender, so the asks lie two hours apart and count as 2. A lone ask leaves the count
             // unset instead of storing 1.
             in.thread = {cardMail("m0", "ana@x.example", 180), in.message};
         },
         [](const Loop& l) { return l.timesAsked == 2; }},
        {"a single ask carries no count", [](google::MailCardInputs&, AppModel&) {},
         [](const Loop& l) { return !l.timesAsked; }},
    };
    for (const Case& c : cases) {
        // Each row needs a model of its own. All rows use thread "t1", so in a shared model their
        // cards would merge.
        CardModel w;
        google::MailCardInputs in = w.inputs(cardMail("m1", "ana@x.example"));
        c.setup(in, w.model);
        EXPECT_TRUE(w.finish(std::move(in))) << c.name;
        // This stops the test when there is no card, since `front()` on an empty list is
        // undefined.
        ASSERT_EQ(coreState(w.model).loops().size(), 1u) << c.name;
        EXPECT_TRUE(c.holds(coreState(w.model).loops().front())) << c.name;
        EXPECT_TRUE(sourcesState(w.model).readingNow.empty()) << c.name;
    }
}

TEST(MailCard, SameSenderMergesAndASecondSenderGetsACardOfTheirOwn) {
    // All four mails are in thread "t1". The second one differs from the first only in the
    // capitals of the address and in being newer, so it updates the first card, which then points
    // to "m2".
    CardModel w;
    ASSERT_TRUE(w.finish(w.inputs(cardMail("m1", "ana@x.example", 60))));
    ASSERT_TRUE(w.finish(w.inputs(cardMail("m2", "Ana@X.example", 30))));
    ASSERT_TRUE(w.finish(w.inputs(cardMail("m3", "bo@y.example", 20, ""))));
    ASSERT_TRUE(w.finish(w.inputs(cardMail("m4", "bo@y.example", 10, ""))));
    const std::vector<Loop>& loops = coreState(w.model).loops();
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(loops[0].id, "gmail:t1");
    EXPECT_EQ(loops[0].gmail->messageId, "m2");
    // The second sender's card adds "~" and the address to the thread's id. The fourth mail has to
    // find that card again instead of making a third.
    EXPECT_EQ(loops[1].id, "gmail:t1~bo@y.example");
    EXPECT_EQ(loops[1].gmail->messageId, "m4");
}

TEST(MailCard, BecomingACardClearsTheMailsLeftOutAndBroughtInEntries) {
    CardModel w;
    // One entry is filed under the listed id, one under the message id and one belongs to another
    // mail. Becoming a card must clear the first two, which is why the listed id is set apart from
    // the message id below.
    LeftOut mine, other, byMessageId;
    mine.id = QStringLiteral("L1");
    other.id = QStringLiteral("x");
    byMessageId.id = QStringLiteral("m1");
    sourcesState(w.model).setLeftOut({mine, other, byMessageId});
    sourcesState(w.model).setBroughtIn({{QStringLiteral("L1"), mine}, {QStringLiteral("x"), other}});
    google::MailCardInputs in = w.inputs(cardMail("m1", "ana@x.example"));
    in.listedId = QStringLiteral("L1");
    ASSERT_TRUE(w.finish(std::move(in)));
    ASSERT_EQ(sourcesState(w.model).leftOut().size(), 1u);
    EXPECT_EQ(sourcesState(w.model).leftOut().front().id, "x");
    EXPECT_EQ(sourcesState(w.model).broughtIn().size(), 1u);
    EXPECT_TRUE(sourcesState(w.model).broughtIn().contains(QStringLiteral("x")));
}

// Both kinds of reading run the same steps and differ in one result: the progress of a catch-up is
// dropped with the account, that of a look back stays.
TEST(MailCard, AnAccountGoneBeforeTheCardForgetsTheMessage) {
    for (const bool lookBack : {false, true}) {
        CardModel w;
        const ReadingProgress progress{lookBack ? ReadingProgress::Kind::lookBack : ReadingProgress::Kind::catchUp, 3,
                                       30, false};
        listState(w.model).setReadingProgress(progress);
        // A reference into the live model, so the check after the task sees what was removed. The
        // list holds three forms of the same mail, by listed id, by message id and with the
        // "star:" prefix, beside one id of another mail that must stay.
        RecentIDs& processed = sourcesState(w.model).processedIDs;
        for (const char* id : {"L1", "m1", "star:L1", "other"})
            processed.insert(QString::fromUtf8(id));
        google::MailCardInputs in = w.inputs(cardMail("m1", "ana@x.example"));
        in.listedId = QStringLiteral("L1");
        in.wanted = true;
        in.isLookBack = lookBack;
        // The account goes after the inputs were made and before the card is finished, as when the
        // user disconnects while a mail is being judged.
        sourcesState(w.model).setGoogleAccounts({});
        EXPECT_FALSE(w.finish(std::move(in)));
        EXPECT_TRUE(coreState(w.model).loops().empty());
        EXPECT_EQ(processed.order(), TextList{QStringLiteral("other")});
        EXPECT_TRUE(sourcesState(w.model).readingNow.empty());
        EXPECT_EQ(listState(w.model).readingProgress().has_value(), lookBack);
    }
}

// The judgment is kept only while the list is shared through the service,
// under both ids, with no new id once 1000 are held.
TEST(MailCard, JudgmentsAreKeptOnlyWhileTheListIsShared) {
    test::ServedModelWithSecrets w;
    AppModel& model = *w.model;
    MailJudged judged;
    judged.outcome = MailJudged::Outcome::card;
    // Without a stored session and the agreed preferences the call does nothing, so nothing is
    // waiting to appear once sharing starts.
    google::shareMailJudgment(model, judged, {QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_TRUE(sourcesState(model).mailJudged.empty());

    test::storeServiceSession(w);
    coreState(model).mutatePrefs([](Preferences& p) {
        p.dataSharingAgreedAt = Timestamp{1};
        p.demoMode = false;
        p.dataSharingVersion = 4;
    });
    google::shareMailJudgment(model, judged, {QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(sourcesState(model).mailJudged.size(), 2u);
    // "a" and "b" are held already, so of these 1100 new ids the first 998 fit and the rest are
    // turned away.
    for (int i = 0; i < 1100; ++i)
        google::shareMailJudgment(model, judged, {QString::number(i)});
    EXPECT_EQ(sourcesState(model).mailJudged.size(), 1000u);
    // The limit refuses new ids, not new content: "a" is held already, so its judgment is replaced
    // even though the store is full.
    judged.rule = QStringLiteral("on a fix's card");
    google::shareMailJudgment(model, judged, {QStringLiteral("a")});
    EXPECT_EQ(sourcesState(model).mailJudged.at(QStringLiteral("a")).rule, judged.rule);
}

TEST(JudgedMail, KeepDecision) {
    // The tests are ranked: a star wins over everything, then bulk rules a mail out, then either a
    // score at or above the bar or a to-do keeps it. So a starred bulk mail with score 0 is kept,
    // while a bulk to-do is not.
    struct Case {
        const char* name;
        bool starred, bulk;
        double needsReply, bar;
        bool todo, keep;
    } cases[] = {
        {"at the bar keeps", false, false, 0.6, 0.6, false, true},
        {"just below the bar", false, false, 0.59, 0.6, false, false},
        {"bulk is left out whatever its score", false, true, 0.99, 0.6, false, false},
        {"starred is always kept", true, true, 0, 0.6, false, true},
        {"a to-do below the bar", false, false, 0.1, 0.6, true, true},
        {"a bulk to-do", false, true, 0.1, 0.6, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(google::keepsMail(c.starred, c.bulk, c.needsReply, c.bar, c.todo), c.keep) << c.name;
}

TEST(JudgedMail, BulkMail) {
    // The "Re:" in the subject is the one thing that sets this mail apart from the others in the
    // table, so it is what makes it a reply.
    EmailMessage reply = cardMail("m1", "news@x.example");
    reply.subject = QStringLiteral("Re: Plans");
    struct Case {
        const char* name;
        // A score of 0.3 or more marks bulk mail, unless the sender is known or a priority, or the
        // mail is a reply. No score means not bulk, which keeps unscored mail from being left out.
        std::optional<double> bulkScore;
        bool knows, priority, isReply, bulk;
    } cases[] = {
        {"an unknown sender's mail scored 0.3", 0.3, false, false, false, true},
        {"scored just below", 0.29, false, false, false, false},
        {"no score", std::nullopt, false, false, false, false},
        {"a known sender", 0.9, true, false, false, false},
        {"a priority sender", 0.9, false, true, false, false},
        {"a reply", 0.9, false, false, true, false},
    };
    for (const Case& c : cases) {
        Judgment j = cardVerdict(0.9);
        j.bulkMail = c.bulkScore;
        const EmailMessage m = c.isReply ? reply : cardMail("m1", "news@x.example");
        EXPECT_EQ(google::isBulkMail(m, j, c.knows, c.priority), c.bulk) << c.name;
    }
}

TEST(JudgedMail, SenderBar) {
    // The sender's address has capitals while preferences and relationships are filed under the
    // lower-case key. The bars below are found only if `senderPerson` leads to that same key.
    const EmailAddress ana{QStringLiteral("Ana"), QStringLiteral("Ana@X.example")};
    const QString key = QStringLiteral("ana@x.example");
    struct Case {
        const char* name;
        std::function<void(Preferences&, TextMap<Relationship>&)> setup;
        double bar;
    } cases[] = {
        {"nothing known", [](Preferences&, TextMap<Relationship>&) {}, 0.6},
        {"a priority person first", [&](Preferences& p, TextMap<Relationship>&) {
             // The person is put on both lists to show the order: the priority bar of 0.4 wins
             // over the 0.85 of the other list. With nothing known the bar is 0.6.
             p.priorityPeople = {key};
             p.fewerFromPeople = {key};
         }, 0.4},
        {"fewer from them", [&](Preferences& p, TextMap<Relationship>&) { p.fewerFromPeople = {key}; }, 0.85},
        {"brought back from them", [&](Preferences& p, TextMap<Relationship>&) { p.broughtInFrom = {key}; }, 0.45},
        {"usually answered", [&](Preferences&, TextMap<Relationship>& r) { r[key].answered = 4; }, 0.5},
        {"rarely answered", [&](Preferences&, TextMap<Relationship>& r) { r[key].dismissed = 5; }, 0.7},
    };
    for (const Case& c : cases) {
        CardModel w;
        TextMap<Relationship> relationships;
        // One setup call fills both the preferences and the local relationships, so the
        // relationships can be handed to the model only after this call.
        coreState(w.model).mutatePrefs([&](Preferences& p) { c.setup(p, relationships); });
        listState(w.model).setRelationships(relationships);
        EXPECT_NEAR(list::triageThreshold(w.model, google::senderPerson(ana)), c.bar, 1e-9) << c.name;
    }
}

// A priority person is known by their address, their key, or their
// company; a colleague of theirs whose company is not listed is not.
TEST(JudgedMail, APrioritySenderIsKnownByAddressOrCompany) {
    struct Case {
        const char* name;
        TextList priority;
        bool known;
    } const cases[] = {
        {"by address", {QStringLiteral("ana@x.example")}, true},
        {"by company", {QStringLiteral("org:x.example")}, true},
        {"another company", {QStringLiteral("org:y.example")}, false},
        {"a colleague only", {QStringLiteral("bo@x.example")}, false},
    };
    const EmailAddress ana{QStringLiteral("Ana"), QStringLiteral("Ana@X.example")};
    for (const Case& c : cases) {
        CardModel w;
        coreState(w.model).mutatePrefs([&](Preferences& p) { p.priorityPeople = c.priority; });
        EXPECT_EQ(google::isKnownSender(w.model, ana), c.known) << c.name;
    }
}

TEST(JudgedMail, KeptMailBecomesACardAndTheRestMaySettleAsks) {
    // These mails meet the plain bar of 0.6, as nothing is known of the sender. A mail that is not
    // kept goes on the settle list only when its score is below 0.05 and did not come from rules
    // alone: 0.04 does, 0.05 does not.
    struct Case {
        const char* name;
        double needsReply;
        std::optional<bool> byRules;
        bool starred, card, settles;
    } cases[] = {
        {"kept", 0.9, std::nullopt, false, true, false},
        {"starred with no need to reply", 0, std::nullopt, true, true, false},
        {"scored below 0.05 may settle an ask", 0.04, std::nullopt, false, false, true},
        {"judged by rules alone does not", 0.04, true, false, false, false},
        {"scored 0.05 does not", 0.05, std::nullopt, false, false, false},
    };
    for (const Case& c : cases) {
        CardModel w;
        google::InboxRead read;
        read.account = kCardAccount;
        google::JudgedMail mail;
        // The two ids differ so that the check below can tell that both are recorded as processed.
        mail.listedId = QStringLiteral("L1");
        mail.message = cardMail("m1", "ana@x.example");
        mail.thread = {mail.message};
        mail.verdict = cardVerdict(c.needsReply);
        mail.verdict.byRules = c.byRules;
        mail.starred = c.starred;
        sourcesState(w.model).readingNow.insert(mail.listedId);
        // The result is true for a mail that gives no card too, so it tells that the mail was
        // dealt with and not that it was kept.
        EXPECT_TRUE(test::finish(google::takeJudgedMail(w.model, read, mail))) << c.name;
        EXPECT_EQ(coreState(w.model).loops().size(), c.card ? 1u : 0u) << c.name;
        EXPECT_EQ(read.settleList.size(), c.settles ? 1u : 0u) << c.name;
        const RecentIDs& processed = sourcesState(w.model).processedIDs;
        EXPECT_TRUE(processed.contains(QStringLiteral("L1")) && processed.contains(QStringLiteral("m1"))) << c.name;
        // A star is recorded under an id of its own, and only for a mail that was starred when
        // taken.
        EXPECT_EQ(processed.contains(QStringLiteral("star:L1")), c.starred) << c.name;
        EXPECT_TRUE(sourcesState(w.model).readingNow.empty()) << c.name;
    }
}

} // namespace
} // namespace brx
