/*
 * Checks how a readable name is found for a mail address and how lines built from such names are
 * worded. A name comes from the mail itself, from a map of known people, or from a guess at the
 * address. The map is looked up by lowercase address, so the functions that build it and the one
 * that reads it must agree on case.
 */
#include "model/Activity.h"
#include "model/records/RecipientName.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;
using NameList = std::vector<std::optional<QString>>;

// The part before the at sign is cut at dots, underscores, hyphens and camel case, then recased,
// so ANNA..BELL becomes Anna Bell. Fewer than two usable pieces, or a single disqualifying piece,
// gives no name rather than a poor one.
TEST(AddressNames, GuessFromTheAddressAlone) {
    struct Case {
        const char* address;
        std::optional<QString> name;
    };
    const Case cases[] = {
        {"first.last@x.com", q("First Last")},
        {"FirstLast@x.com", q("First Last")},
        {"first_last-more@x.com", q("First Last More")},
        {"ANNA..BELL@x.com", q("Anna Bell")},     // empty pieces dropped
        {"@@jo.ko@x.com", q("Jo Ko")},            // empty pieces before the local part dropped
        {"f.last@x.com", std::nullopt},           // one-letter first piece
        {"flast@x.com", std::nullopt},            // one piece, no camel case
        {"first.last2@x.com", std::nullopt},      // a digit
        {"first+tag.last@x.com", std::nullopt},   // a plus sign
        {"no-reply@x.com", std::nullopt},         // "no" is a role word
        {"info.desk@x.com", std::nullopt},        // so is "info"
        {"The.Team@x.com", std::nullopt},         // in any case
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nameFromAddress(q(c.address)), c.name) << c.address;
}

TEST(AddressNames, RecipientNameFallsThroughNameMapAndGuess) {
    const TextMap<QString> map = {{q("ann@acme.com"), q("Annie")},
                                  {q("desk@acme.com"), q("desk@acme.com")},
                                  {q("bo.lind@acme.com"), q("bo.lind@acme.com")},
                                  {q("me@acme.com"), q("Me Myself")}};
    const std::set<QString> own = {q("me@acme.com")};
    struct Case {
        const char* what;
        std::optional<QString> name;
        const char* address;
        std::optional<QString> shown;
    };
    const Case cases[] = {
        {"own name, first name of it", q("Ann Smith"), "ann@acme.com", q("Ann")},
        {"name that is the address again falls to the map", q("ANN@acme.com"), "ann@acme.com", q("Annie")},
        {"name with an at sign falls to the map", q("Ann <x@y>"), "Ann@Acme.com", q("Annie")},
        {"map entry with an at sign is not used: the guess", std::nullopt, "bo.lind@acme.com", q("Bo")},
        {"map entry with an at sign, no guess", std::nullopt, "desk@acme.com", std::nullopt},
        {"unknown address guessed", q(""), "cy.park@acme.com", q("Cy")},
        {"the user's own address never named", q("Me Myself"), "ME@acme.com", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recipientName(c.name, q(c.address), own, map), c.shown) << c.what;
}

// Keys are lowercased, which makes the two Danas one address; list order then decides, so Dana
// Other is dropped.
TEST(AddressNames, MapsKeepTheFirstPersonPerAddress) {
    const std::vector<Person> people = {
        {q("Dana Whitfield"), q("Dana@Acme.com"), std::nullopt},
        {q("Dana Other"), q("dana@acme.com"), std::nullopt}, // same address in another case
        {q("Nobody Known"), std::nullopt, std::nullopt},     // no address
        {q("Acme Support"), q("help@acme.com"), q("acme.com")},
        {q("Solo"), q("solo@x.com"), std::nullopt},
    };
    EXPECT_EQ(namesByAddress(people), (TextMap<QString>{{q("dana@acme.com"), q("Dana Whitfield")},
                                                        {q("help@acme.com"), q("Acme Support")},
                                                        {q("solo@x.com"), q("Solo")}}));
    // Names are shortened to the first name here, except where the person's third field is set:
    // Acme Support stays whole.
    EXPECT_EQ(displayNamesByAddress(people), (TextMap<QString>{{q("dana@acme.com"), q("Dana")},
                                                               {q("help@acme.com"), q("Acme Support")},
                                                               {q("solo@x.com"), q("Solo")}}));
}

TEST(AddressNames, EntriesAndLines) {
    const auto entries = [](std::optional<TextList> list, const char* single) {
        QStringList out;
        for (const EmailAddress& e : addressEntries(list, q(single), q("Ann Smith"), q("ann@acme.com")))
            out << e.name + u'|' + e.email;
        return out;
    };
    // A present list wins over the single address. The known name goes to the entry matching in
    // any case, while the address keeps its own spelling.
    EXPECT_EQ(entries(TextList{q("bo@acme.com"), q("ANN@acme.com")}, "ignored"),
              QStringList({"|bo@acme.com", "Ann Smith|ANN@acme.com"}));
    EXPECT_EQ(entries(TextList{q("Ann@acme.com")}, "Ann@acme.com"), QStringList({"Ann Smith|Ann@acme.com"}));
    EXPECT_EQ(entries(std::nullopt, "help@vendor.com"), QStringList({"|help@vendor.com"}));

    EXPECT_EQ(addressLine(q("To"), q("Ann"), q("ann@acme.com")), q("To Ann · ann@acme.com"));
    EXPECT_EQ(addressLine(q("Cc"), q(""), q("ann@acme.com")), q("Cc ann@acme.com"));
    // A name that only repeats the address is left out, whatever its case.
    EXPECT_EQ(addressLine(q("To"), q("ANN@acme.com"), q("ann@acme.com")), q("To ann@acme.com"));
}

// Once someone is unnamed or the list grows long, at most two names appear and the rest is counted
// from all people: three names among four people give "A, B and 2 more".
TEST(AddressNames, NamesPhraseByHowManyAreKnown) {
    const std::optional<QString> none;
    const QString a = q("A"), b = q("B"), c = q("C"), d = q("D"), e = q("E");
    struct Case {
        NameList names;
        const char* phrase;
    };
    const Case cases[] = {
        {{a, b}, "A, B"},
        {{a, none, none}, "A and 2 more"},
        {{a, b, c, d, e}, "A, B and 3 more"},
        {{a, b, c, none}, "A, B and 2 more"},
        {{a, b, none, none}, "A, B and 2 more"}, // four people, two names
        {{a, b, c}, "A, B, C"},
        {{none, none}, "All 2"},
        {{}, "All 0"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(namesPhrase(k.names), q(k.phrase)) << k.phrase;
}

// The presence of the Slack reference decides, not its content: an empty SlackRef is enough.
TEST(AddressNames, SourceWordAndChannelLine) {
    Activity mail;
    EXPECT_EQ(activitySourceWord(mail), q("Gmail"));
    Activity slack;
    slack.slack = SlackRef{};
    EXPECT_EQ(activitySourceWord(slack), q("Slack"));
    EXPECT_EQ(notifiesAllLine(42, q("#design")), q("Notifies all 42 people in #design."));
}

} // namespace
} // namespace brx
