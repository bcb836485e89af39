/*
 * Checks how an unfamiliar mail address is matched to a person already known, and what that does
 * to an agent's draft. The matching is tested first on plain lists of people, by name and address.
 * The rest runs on a model whose open cards supply the known people: a draft's recipients may be
 * switched as it arrives, open cards offer the remaining guesses as choices, and the user's pick
 * is written back to the stored draft. Switching by itself asks for stronger evidence than
 * offering a choice. A switched recipient keeps the address as written, so the choice can be
 * turned round later.
 */
#include "triage/KnownAddress.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PanelTouch.h"
#include "model/records/AgentDraft.h"
#include "model/records/KnownAddressChoice.h"
#include "model/records/Person.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

// A null email or domain leaves that field as Person makes it, which the case without an address
// relies on. The company case is the one that gives a domain.
Person person(const char* name, const char* email, const char* domain = nullptr) {
    Person p;
    p.name = q(name);
    if (email) p.email = q(email);
    if (domain) p.domain = q(domain);
    return p;
}

// ---- Who is behind a new address

struct MatchCase {
    // Also the suffix of the test's name, so it may hold only letters, digits and underscores and
    // must be unique within the table.
    const char* name;
    const char* address;
    std::vector<Person> known;
    // The person of the card the draft belongs to, if there is one. A match here is taken before
    // the known people are looked at.
    std::optional<Person> cardPerson;
    const char* expected; // the key of the person found, or nullptr
};

class KnownPersonMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(KnownPersonMatch, FindsThePersonOrNoOne) {
    const MatchCase& c = GetParam();
    const std::optional<Person> found = triage::knownPersonAmong(q(c.address), c.cardPerson, c.known);
    if (!c.expected) {
        // The message is built only when the check fails, and in that case found does hold a
        // person whose key can be read.
        EXPECT_FALSE(found) << test::str(found->key());
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(found->key(), q(c.expected));
}

const Person mara = person("Mara Doe", "mara@old.example");
// Shares a first name with the next person, so the first name alone can't tell them apart and the
// last name has to.
const Person samLee = person("Sam Lee", "sam.lee@partner.example");
const Person samOrtiz = person("Sam Ortiz", "Sam@Ortiz.example");

// The part before the @ is compared with the person's name. mara.doe2 contains the word mara, and
// MaraD begins with it; doe.m does neither, and one letter is too little to go on. With two Sams,
// sam.lee has Lee as a word and samlee ends in it, while plain sam leaves a tie, which finds no
// one. Two Sam Lees with different addresses are a tie as well. Sam Ortiz, as the card's person,
// wins over Sam Lee on his first name alone.
INSTANTIATE_TEST_SUITE_P(
    KnownAddress, KnownPersonMatch,
    ::testing::Values(
        MatchCase{"FirstNameIsAWordOfTheLocalPart", "mara.doe2@new.example", {mara}, {}, "mara@old.example"},
        MatchCase{"FirstNameBeginsTheLocalPart", "MaraD@new.example", {mara}, {}, "mara@old.example"},
        MatchCase{"FirstNameNowhere", "doe.m@new.example", {mara}, {}, nullptr},
        MatchCase{"OneLetterFirstNameNeverMatches",
                  "j.smith@new.example",
                  {person("J Smith", "j@old.example")},
                  {},
                  nullptr},
        MatchCase{"TheSameAddressIsNotAnotherOne", "MARA@old.example", {mara}, {}, nullptr},
        MatchCase{"ACompanyIsNeverProposed",
                  "acme@new.example",
                  {person("Acme", "acme@acme.example", "acme.example")},
                  {},
                  nullptr},
        MatchCase{"ANameWithAnAtSignIsNeverProposed",
                  "mara@new.example",
                  {person("mara@old.example", "mara@old.example")},
                  {},
                  nullptr},
        MatchCase{"NoReplyIsNeverProposed",
                  "robot@new.example",
                  {person("Robot Doe", "no-reply@old.example")},
                  {},
                  nullptr},
        MatchCase{"NotificationsIsNeverProposed",
                  "github@new.example",
                  {person("GitHub", "notifications@github.example")},
                  {},
                  nullptr},
        MatchCase{"MailerDaemonIsNeverProposed",
                  "mail@new.example",
                  {person("Mail Delivery", "mailer-daemon@old.example")},
                  {},
                  nullptr},
        MatchCase{"ANoAddressPersonIsNeverProposed",
                  "mara@new.example",
                  {person("Mara Doe", nullptr)},
                  {},
                  nullptr},
        // Two Sams: the last name decides, as a word or as the end.
        MatchCase{
            "LastNameAsAWord", "sam.lee@other.example", {samOrtiz, samLee}, {}, "sam.lee@partner.example"},
        MatchCase{"LastNameEndsTheLocalPart",
                  "samlee@other.example",
                  {samOrtiz, samLee},
                  {},
                  "sam.lee@partner.example"},
        MatchCase{"NeitherLastName", "sam@other.example", {samOrtiz, samLee}, {}, nullptr},
        MatchCase{"BothLastNames",
                  "sam.lee@other.example",
                  {samLee, person("Sam Lee", "slee@elsewhere.example")},
                  {},
                  nullptr},
        // The same person twice counts once.
        MatchCase{"OneKeyCountsOnce",
                  "sam@other.example",
                  {samLee, person("Sam L.", "SAM.LEE@partner.example")},
                  {},
                  "sam.lee@partner.example"},
        // The card's own person wins whenever it matches at all.
        MatchCase{"TheCardsPersonWins", "sam.lee@other.example", {samLee}, samOrtiz, "sam@ortiz.example"},
        MatchCase{"TheCardsPersonOnlyWhenItMatches",
                  "sam.lee@other.example",
                  {samLee},
                  mara,
                  "sam.lee@partner.example"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KnownAddress, WordsAndNames) {
    // Anything that isn't a letter ends a run, so the 2 after doe is dropped rather than becoming
    // part of the word.
    EXPECT_EQ(triage::letterRuns(u"mara.doe2"), (QStringList{"mara", "doe"}));
    // Letters outside ASCII are kept in their runs, while dots, underscores and hyphens only
    // separate.
    EXPECT_EQ(triage::letterRuns(u"..zoë_ångström--"), (QStringList{q("zoë"), q("ångström")}));
    // Without a single letter the list is empty; it doesn't hold blank words.
    EXPECT_TRUE(triage::letterRuns(u"42.-").isEmpty());
    const triage::FirstAndLastWord full = triage::firstAndLastWord(u"  Mara  van  Doe ");
    // The words come back in lower case, ready to compare with the address. Extra spaces make no
    // blank words, and the middle word "van" is dropped.
    EXPECT_EQ(full.first, "mara");
    EXPECT_EQ(full.last, "doe");
    // A single word is a first name only. Counting it as the last name too would let a first name
    // pass as a full match.
    EXPECT_FALSE(triage::firstAndLastWord(u"Mara").last);
    EXPECT_EQ(triage::firstAndLastWord(u" ").first, "");
}

// ---- A draft that arrives, the choices, the user's choice

constexpr Timestamp kNow{790000000};

// A recipient as the agent wrote it: an address with no name, marked as new. Only new recipients
// are candidates for a switch.
AgentDraft::Recipient written(const char* address) {
    AgentDraft::Recipient r;
    r.email = q(address);
    r.isNew = true;
    return r;
}

// A recipient who isn't marked as new, so arrival leaves it alone and no choice is offered for it.
AgentDraft::Recipient named(const char* name, const char* address) {
    AgentDraft::Recipient r;
    r.name = q(name);
    r.email = q(address);
    return r;
}

AgentDraft draftTo(std::vector<AgentDraft::Recipient> to, AgentDraft::Via via = AgentDraft::Via::email) {
    AgentDraft d;
    d.via = via;
    d.text = QStringLiteral("Here is the summary.");
    // Lies 10000 seconds before kNow, so the time of writing can't be mistaken for the time of an
    // edit.
    d.writtenAt = Timestamp{789990000};
    d.to = std::move(to);
    return d;
}

// A model that knows Mara Doe and Sam Lee from their open cards, and a
// card with an agent's draft.
struct DraftWorld {
    DraftWorld() {
        test::setNow(model, kNow);
        Loop fromMara = test::loop(QStringLiteral("gmail:m"));
        fromMara.counterpart = QStringLiteral("Mara Doe");
        // Stored in mixed case, while the switched recipients below expect the address in lower
        // case.
        fromMara.counterpartEmail = QStringLiteral("Mara.Doe@Acme.example");
        Loop fromSam = test::loop(QStringLiteral("gmail:s"));
        fromSam.counterpart = QStringLiteral("Sam Lee");
        fromSam.counterpartEmail = QStringLiteral("sam.lee@partner.example");
        coreState(model).setLoops({fromMara, fromSam});
    }
    void addCard(const AgentDraft& draft, Loop::Status status = Loop::Status::open) {
        Loop card = test::loop(QStringLiteral("agent:1"), Loop::Kind::handoff, Loop::Source::claudeCode);
        card.status = status;
        card.agentDraft = draft;
        // Added to the end, so Mara's and Sam's cards stay and go on supplying the known people.
        // The choices test relies on this card being the last.
        coreState(model).mutateLoops([&](std::vector<Loop>& loops) { loops.push_back(card); });
    }
    // Needs addCard first, since neither the card nor its draft is checked for. Tests call it
    // again after each change to read what the model holds then.
    const AgentDraft& stored() const { return *findLoop(model, QStringLiteral("agent:1"))->agentDraft; }
    std::vector<KnownAddressChoice> choices() const {
        return triage::knownAddressChoices(model, *findLoop(model, QStringLiteral("agent:1")));
    }
    // Must stay above model: members are set up in the order they are declared, and the reference
    // is bound to what this one owns.
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

// Recipients before and after the draft arrives. Where both lists are the same, nothing may be
// switched.
struct ArrivalCase {
    const char* name;
    std::vector<AgentDraft::Recipient> to;
    std::vector<AgentDraft::Recipient> expected;
};

class KnownAddressArrival : public ::testing::TestWithParam<ArrivalCase> {};

TEST_P(KnownAddressArrival, SwitchesOnlyWhenTheGuessIsSafe) {
    DraftWorld w;
    const ArrivalCase& c = GetParam();
    // The whole list is compared, so a recipient that was dropped, moved or changed by the way
    // would show up too.
    EXPECT_EQ(triage::applyKnownAddresses(w.model, draftTo(c.to), std::nullopt).to, c.expected);
}

// What a switch leaves behind: the known person's name and address, no longer marked as new, with
// the address as written kept in instead, its capitals included.
AgentDraft::Recipient switched(const char* name, const char* known, const char* asWritten) {
    AgentDraft::Recipient r = named(name, known);
    r.instead = q(asWritten);
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    KnownAddress, KnownAddressArrival,
    ::testing::Values(
        ArrivalCase{"SameDomain",
                    {written("mara@acme.example")},
                    {switched("Mara Doe", "mara.doe@acme.example", "mara@acme.example")}},
        ArrivalCase{"LastNameToo",
                    {written("Mara.Doe@Gmail.example")},
                    {switched("Mara Doe", "mara.doe@acme.example", "Mara.Doe@Gmail.example")}},
        // A first name alone at another company: the mail stays as written.
        ArrivalCase{
            "FirstNameOnlyElsewhere", {written("sam@othercorp.example")}, {written("sam@othercorp.example")}},
        ArrivalCase{"KnownAddressAlreadyOnTheDraft",
                    {written("mara@acme.example"), named("Mara", "mara.doe@acme.example")},
                    {written("mara@acme.example"), named("Mara", "mara.doe@acme.example")}},
        ArrivalCase{"OnlyNewRecipients", {named("", "mara@acme.example")}, {named("", "mara@acme.example")}},
        ArrivalCase{"EachInTurn",
                    {written("sam.lee@gmail.example"), written("nobody@acme.example")},
                    {switched("Sam Lee", "sam.lee@partner.example", "sam.lee@gmail.example"),
                     written("nobody@acme.example")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KnownAddress, ASlackDraftIsNeverChangedAndGivesNoChoices) {
    DraftWorld w;
    // The same address is switched in the SameDomain case above, so it is the Slack route alone
    // that prevents it here.
    const AgentDraft slack = draftTo({written("mara@acme.example")}, AgentDraft::Via::slack);
    EXPECT_EQ(triage::applyKnownAddresses(w.model, slack, std::nullopt), slack);
    w.addCard(slack);
    EXPECT_TRUE(w.choices().empty());
}

TEST(KnownAddress, ChoicesOfAnOpenCardOnly) {
    DraftWorld w;
    w.addCard(draftTo({switched("Mara Doe", "mara.doe@acme.example", "mara@acme.example"),
                       written("sam@othercorp.example"), named("Ann", "ann@acme.example"),
                       written("nobody@acme.example")}));
    // Each choice holds the recipient's position, the address as written, the known name and
    // address, and whether the known one is in use. Sam is offered although arrival would not have
    // switched him. Ann isn't new and nobody@ matches no one, so positions 2 and 3 are left out.
    EXPECT_EQ(w.choices(), (std::vector<KnownAddressChoice>{
                               {0, "mara@acme.example", "Mara Doe", "mara.doe@acme.example", true},
                               {1, "sam@othercorp.example", "Sam Lee", "sam.lee@partner.example", false}}));

    for (const Loop::Status status : {Loop::Status::sending, Loop::Status::done}) {
        // The agent's card is the last in the list because addCard puts it there.
        coreState(w.model).mutateLoops([&](std::vector<Loop>& loops) { loops.back().status = status; });
        EXPECT_TRUE(w.choices().empty());
    }
}

TEST(KnownAddress, AKnownAddressOnTheDraftIsNotOffered) {
    DraftWorld w;
    // Sam's known address is already the second recipient, so taking the offer would put him on
    // the draft twice.
    w.addCard(draftTo({written("sam@othercorp.example"), named("Sam", "sam.lee@partner.example")}));
    EXPECT_TRUE(w.choices().empty());
}

// The choice as the item panel's address buttons make it.
void choose(AppModel& model, const QString& id, qint64 index, bool known) {
    // Goes in through the handler for panel touches, so the route from a button to the draft is
    // covered as well. The index is the position in the draft's recipients; known picks the known
    // address when true and the written one when false.
    appWiring().handlePanelTouch(model, PanelTouch::useAddress(index, known), id);
}

TEST(KnownAddress, TheUsersChoiceGoesBothWays) {
    DraftWorld w;
    w.addCard(draftTo({named("Ann", "ann@acme.example"), written("sam@othercorp.example")}));

    // The same address again, an index without a choice, an unknown card:
    // nothing changes and the draft is not counted as edited.
    choose(w.model, QStringLiteral("agent:1"), 1, false);
    // Position 0 is Ann, who has no choice to make, and position 7 lies beyond the two recipients.
    choose(w.model, QStringLiteral("agent:1"), 0, true);
    choose(w.model, QStringLiteral("agent:1"), 7, true);
    choose(w.model, QStringLiteral("nothing"), 1, true);
    EXPECT_EQ(w.stored().to[1], written("sam@othercorp.example"));
    EXPECT_FALSE(w.stored().editedAt);

    // Only the first name fits here and the company differs. Arrival would leave the address as
    // written, but the user may still pick the known one.
    choose(w.model, QStringLiteral("agent:1"), 1, true);
    EXPECT_EQ(w.stored().to[1], switched("Sam Lee", "sam.lee@partner.example", "sam@othercorp.example"));
    EXPECT_EQ(w.stored().to[0], named("Ann", "ann@acme.example"));
    // An actual change marks the draft as edited, with the model's current time.
    EXPECT_EQ(w.stored().editedAt, kNow);

    // Back to the address as written: nameless and new again, as it came.
    test::setNow(w.model, Timestamp{kNow.seconds + 60});
    choose(w.model, QStringLiteral("agent:1"), 1, false);
    // Equality with a freshly written recipient also shows that no name and no kept address remain
    // from the switch.
    EXPECT_EQ(w.stored().to[1], written("sam@othercorp.example"));
    EXPECT_EQ(w.stored().editedAt, Timestamp{kNow.seconds + 60});
}

} // namespace
} // namespace brx
