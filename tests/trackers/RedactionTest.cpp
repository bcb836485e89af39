// Customers' words redacted before they leave this computer: the names and
// companies gathered from the reporters, the replacement chain, and a text
// whose redaction cannot finish.
#include "trackers/FixCards.h"
#include "trackers/Redaction.h"

#include "foundation/Text.h"
#include "model/Loop.h"

#include "tests/support/Text.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;

// A null email leaves the address unset, so the terms then come from the name and the words alone.
FixReporter reporter(const char* name, const char* email = nullptr, const char* words = "") {
    FixReporter r;
    r.name = q(name);
    if (email)
        r.email = q(email);
    r.words = q(words);
    return r;
}

QStringList list(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* i : items)
        out << q(i);
    return out;
}

TEST(Redaction, TermsComeFromNamesAddressesAndSignatures) {
    // The term rules, by example. A part after a plus sign is dropped, and so are subdomains:
    // mail.acme.co.uk gives acme. A role mailbox such as support gives no names, and gmail.com and
    // x.io give no company. In "Jane Doe, Acme (EU)" the text before the parenthesis is split into
    // names, so Acme lands there and not among the companies.
    const struct {
        const char* what;
        FixReporter reporter;
        QStringList names;
        QStringList companies;
    } cases[] = {
        {"a company after the name", reporter("Jane Doe (Acme)"), list({"Doe", "Jane"}), list({"Acme"})},
        {"a mailbox", reporter("Support Team", "support@acme.io"), {}, list({"acme"})},
        {"a tagged address at a second-level domain", reporter("", "jane.doe+bugs@mail.acme.co.uk"),
         list({"doe", "jane"}), list({"acme"})},
        {"a personal mail provider", reporter("", "jane.doe+bugs@gmail.com"), list({"doe", "jane"}), {}},
        {"both cases of one name", reporter("Jane", "jane@x.io"), list({"Jane", "jane"}), {}},
        {"the parenthesis cuts before the comma", reporter("Jane Doe, Acme (EU)"), list({"Acme", "Doe", "Jane"}), {}},
        {"a signature's company line", reporter("Jane Doe", nullptr, "It broke.\nThanks,\nJane Doe\nHead of Support, Acme Inc"),
         list({"Doe", "Jane"}), list({"Acme Inc", "Acme"})},
        {"a job title last on the line", reporter("Jane Doe", nullptr, "Thanks,\nJane Doe\nAcme Inc, Head of Support"),
         list({"Doe", "Jane"}), {}},
        {"a company after the name on its line", reporter("Jane Doe", nullptr, "Jane Doe | Acme\nAcme Inc"),
         list({"Doe", "Jane"}), list({"Acme Inc", "Acme"})},
    };
    for (const auto& c : cases) {
        const trackers::RedactionTerms terms = trackers::redactionTerms({c.reporter});
        // The comparison includes order: names are expected alphabetically, and "Acme Inc" ahead
        // of "Acme".
        EXPECT_EQ(terms.names, c.names) << c.what;
        EXPECT_EQ(terms.companies, c.companies) << c.what;
    }
    const trackers::RedactionTerms none = trackers::redactionTerms({});
    EXPECT_TRUE(none.names.isEmpty() && none.companies.isEmpty());
}

TEST(Redaction, TheChainReplacesEachKindOfDetail) {
    // "Acme Inc" has to be matched before "Acme": the other way round, "ACME INC" would become
    // "[company] INC" and leave half the name standing.
    const trackers::RedactionTerms terms{list({"Doe", "Jane"}), list({"Acme Inc", "Acme"}), nullptr};
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Call +1 (555) 010-1234 on 2024-01-15", "Call [phone] on 2024-01-15"},
        {"<@U123|jane> and @Jane Doe and @here", "[name] and @[name] and @here"},
        {"mail jane.doe@acme.io now", "mail [email] now"},
        {"a<br>b", "ab"},
        {"<!-- hidden -->Hi", "Hi"},
        {"Hi <!-- open and never closed", "Hi "},
        {"ACME INC and acme and Jane's doe", "[company] and [company] and [name]'s [name]"},
        {"in\u200Bvis\u202Eible", "invisible"},
        {"(jane@acme.io), x.y+z@mail.acme.co.uk.", "([email]), [email]."},
        {"a@b.io@c.org", "[email]@[name]"},
        {"was it acme inc", "was it [company]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trackers::redactCustomerText(q(c.text), terms), q(c.expected)) << c.text;
    // Without terms only the patterns change the text.
    EXPECT_EQ(trackers::redactCustomerText(q("Jane at Acme, jane@acme.io"), {}), q("Jane at Acme, [email]"));
}

// Names and companies are found whatever their letter case, also where a
// case form is longer than the letter (the sharp s, the final sigma).
TEST(Redaction, TermsAreFoundInAnyLetterCase) {
    // The names come from one reporter and the company from the parenthesis; the second reporter's
    // company comes from the mail domain.
    const trackers::RedactionTerms terms = trackers::redactionTerms(
        {reporter("Jörg Straße (Σοφία Λτδ)"), reporter("Kai", "kai@kelvin.io")});
    // "Straße" has six letters and "STRASSE" seven, so what is cut out must be measured in the
    // text, not by the term. U+212A is the Kelvin sign, which folds to a plain k. The first word
    // of a two-word company is also found alone.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"JÖRG STRASSE wrote", "[name] [name] wrote"},
        {"σοφία λτδ and ΣΟΦΊΑ", "[company] and [company]"},
        {"\u212Aai at KELVIN", "[name] at [company]"},
        {"nothing here", "nothing here"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trackers::redactCustomerText(q(c.text), terms), q(c.expected)) << c.text;
}

// Each step runs over the whole text and the caller cuts what comes out:
// markup taken out ahead of a detail never leaves a piece of it behind.
TEST(Redaction, TheWholeTextIsRedactedBeforeItIsCut) {
    // The tag is 16 characters long, so twenty of them make 320, well past the cut at 100 below.
    const QString tags = QString(q("<span class=\"x\">")).repeated(20);
    const struct {
        const char* what;
        QString text;
        const char* expected;
    } cases[] = {
        {"markup ahead of an address", tags + q("Please write to john.smith@example.com today"),
         "Please write to [email] today"},
        {"markup ahead of a phone number", tags + q("Call me on +44 20 7946 0958 soon"), "Call me on [phone] soon"},
        {"a long comment ahead of the words", q("<!--") + QString(400, u'x') + q("-->It crashes on login"),
         "It crashes on login"},
    };
    // Cutting first would keep nothing but markup, or an unclosed comment, and lose the words.
    // Redacted first, each text is shorter than 100 and comes through the cut whole.
    for (const auto& c : cases)
        EXPECT_EQ(cutText(trackers::redactCustomerText(c.text, {}), 100), q(c.expected)) << c.what;
}

TEST(Redaction, ATextWhoseRedactionCannotFinishIsWithheldWhole) {
    // 32,001 characters on which the address pattern backtracks without end,
    // then a real address.
    const QString crafted = QString(16000, u'a') + u'@' + QString(16000, u'.') + q(" jane@acme.io");
    QElapsedTimer timer;
    timer.start();
    // The whole text is replaced, not just the part already worked on: a partly redacted result
    // could still carry the address at its end.
    EXPECT_EQ(trackers::redactCustomerText(crafted, {}), q("[redacted]"));
    // The limit is in milliseconds. It fails the test if the pattern is ever left to run on
    // instead of giving up.
    EXPECT_LT(timer.elapsed(), 2000);
}

TEST(Redaction, ACardsReportersAreItsOwnThenTheJoinedOnes) {
    Loop card;
    card.counterpart = q("Jane Doe");
    card.counterpartEmail = q("jane@acme.io");
    // Only the preview is set, no message, so the preview has to supply the reporter's words
    // checked below.
    card.preview = q("It broke");
    EXPECT_TRUE(trackers::fixReporters(card).empty()) << "no fix";
    card.promise = PromiseRef{};
    // Before this the card had no promise and so no reporters. Naming the kind of report it fixes
    // makes the card's own counterpart the first of them.
    card.promise->fixes = CustomerReport::bug;
    card.promise->reporters = FixReporterList{reporter("Bob")};
    const std::vector<FixReporter> reporters = trackers::fixReporters(card);
    // Both entries are indexed below, so a wrong count must end the test here.
    ASSERT_EQ(reporters.size(), 2u);
    EXPECT_EQ(reporters[0].name, q("Jane Doe"));
    EXPECT_EQ(reporters[0].words, q("It broke"));
    EXPECT_EQ(reporters[1].name, q("Bob"));
}

} // namespace
} // namespace brx
