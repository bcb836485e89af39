/*
 * Tests the values and small helpers that searching a context source rests on: the defaults a
 * source inherits, how a query's scope and text match, how problems describe themselves, how a
 * window is cut from a body, and the names shown. No search is run and no database is opened;
 * values are built in place and handed to plain calls. The larger tests are tables of inputs with
 * their expected answers, run in a loop that names the row in the failure output, so a new rule
 * fits in as a new row.
 */
#include "context/ContextQuery.h"
#include "context/ContextSources.h"

#include "tests/context/ContextTestValues.h"

#include <gtest/gtest.h>

namespace brx {
namespace context_sources_test {
namespace {

using Source = ContextItem::Source;
using Scope = ContextQuery::Scope;
using context_test::texts;

// A source with every default: only its id is its own.
class PlainSource : public ContextSource {
  public:
    explicit PlainSource(Source id) : id_(id) {}
    Source id() const override { return id_; }
    // No test here awaits these two. They return empty values, so what the test below sees comes
    // from the base class alone.
    Result<std::vector<ContextItem>> search(ContextQuery, CancelToken) const override { co_return {}; }
    Result<ContextBody> read(ContextRef, qint64, qint64, CancelToken) const override { co_return ContextBody{}; }

  private:
    Source id_;
};

// An empty source list is no restriction, so a default query reaches the source. Once the list
// names anything, only the named take part: {slack} leaves gmail out, {slack, gmail} lets it in.
TEST(ContextSourceDefaults, TakesPartWhenNamedOrNoneNamedAndKeepsItsItems) {
    const PlainSource gmail(Source::gmail);
    ContextQuery query;
    EXPECT_TRUE(gmail.takesPart(query));
    query.sources = {Source::slack};
    EXPECT_FALSE(gmail.takesPart(query));
    query.sources = {Source::slack, Source::gmail};
    EXPECT_TRUE(gmail.takesPart(query));
    EXPECT_FALSE(gmail.timeLimit());
    EXPECT_TRUE(gmail.isRecord(ContextItem{}));
}

// A null pointer leaves the field unset, which is not the same as an empty string; the scope rows
// need participants with no address at all.
ContextParticipant person(const char16_t* name, const char16_t* email, std::vector<QString> identities = {}) {
    ContextParticipant p;
    if (name) p.name = QString::fromUtf16(name);
    if (email) p.email = QString::fromUtf16(email);
    p.identities = std::move(identities);
    return p;
}

// Domains, addresses and names ignore case, while identity keys must match exactly. One matching
// participant is enough, and an empty list matches nothing.
TEST(ContextQueryScope, MatchesAddressesDomainsKeysAndNamesOnlyWithoutAddresses) {
    Scope byDomain;
    byDomain.domains = texts({u"Acme.com"});
    Scope byAddress;
    byAddress.emails = texts({u"Ann@Acme.com"});
    // The name is here to be ignored. A scope that holds an address no longer goes by name, so Ann
    // Lee at other.com does not match. What counts is the scope's address, not the participant's:
    // byName still matches someone who has one.
    byAddress.name = QStringLiteral("Ann Lee");
    Scope byName;
    byName.name = QStringLiteral("Ann Lee");
    Scope byKey;
    byKey.identities = texts({u"slack:T1:U1"});
    struct Row {
        const char* what;
        const Scope& scope;
        std::vector<ContextParticipant> participants;
        bool matches;
    };
    const Row rows[] = {
        {"domain, other case", byDomain, {person(nullptr, u"BOB@ACME.COM")}, true},
        {"subdomain is another domain", byDomain, {person(nullptr, u"bob@eu.acme.com")}, false},
        {"domain as a longer name", byDomain, {person(nullptr, u"bob@notacme.com")}, false},
        {"address, other case", byAddress, {person(nullptr, u"ann@acme.com")}, true},
        {"a name once an address is there", byAddress, {person(u"Ann Lee", u"ann@other.com")}, false},
        {"name, other case", byName, {person(u"ann lee", nullptr)}, true},
        {"second participant", byName, {person(u"Bob", nullptr), person(u"ANN LEE", u"x@y.com")}, true},
        {"identity key", byKey, {person(nullptr, nullptr, texts({u"slack:T1:U1"}))}, true},
        {"identity key is exact", byKey, {person(nullptr, nullptr, texts({u"slack:t1:u1"}))}, false},
        {"nobody", byName, {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.scope.matches(row.participants), row.matches);
    }
}

// The query is split into terms, which may occur in any order and case: "Budget Q3" finds "q3" and
// the start of "BUDGETS". One term not found is enough to fail, and text of punctuation alone
// yields no terms.
TEST(ContextQueryText, EveryTermAsASubstringAndTrueWithoutTerms) {
    struct Row {
        const char16_t* query;
        const char16_t* text;
        bool matches;
    };
    const Row rows[] = {
        {u"Budget Q3", u"The q3 BUDGETS review", true},
        {u"budget q4", u"The q3 budget", false},
        {u"--- !!", u"anything", true},
        {u"", u"", true},
    };
    for (const Row& row : rows) {
        ContextQuery query;
        query.text = QString::fromUtf16(row.query);
        EXPECT_EQ(query.matchesText(QString::fromUtf16(row.text)), row.matches) << query.text.toStdString();
    }
}

TEST(ContextSourceProblems, DescribeThemselves) {
    EXPECT_EQ(ContextSourceProblem::notFound().description(), QStringLiteral("It isn't there any more."));
    EXPECT_EQ(ContextSourceProblem::notConnected().description(), QStringLiteral("Not connected."));
    EXPECT_EQ(ContextSourceProblem::failed(QStringLiteral("Drive said no")).description(),
              QStringLiteral("Drive said no"));
    EXPECT_EQ(describeSourceError(ContextSourceProblem::needsReconnecting(QStringLiteral("Sign in again"))),
              QStringLiteral("Sign in again"));
    // Equality looks at both the kind of problem and its message, so the same words under another
    // kind still differ.
    EXPECT_NE(ContextSourceProblem::failed(QStringLiteral("a")), ContextSourceProblem::failed(QStringLiteral("b")));
    EXPECT_NE(ContextSourceProblem::failed(QStringLiteral("a")),
              ContextSourceProblem::needsReconnecting(QStringLiteral("a")));
}

TEST(ContextBodyWindow, CountsCharactersAndKeepsTheStartInside) {
    // "é" written as e and a combining accent, and a flag: one character
    // each although two UTF-16 units or more.
    const QString full = QStringLiteral("ab") + QStringLiteral("e\u0301") + QStringLiteral("\U0001F1E9\U0001F1EA") +
                         QStringLiteral("cd");
    struct Row {
        qint64 limit, offset;
        QString text;
        qint64 start;
    };
    // The start is clamped to 0 through 6, so -5 becomes 0 and 60 becomes 6 with no text left. A
    // limit of zero or less gives empty text but keeps the start. Limit 3 from 1 takes b, é and
    // the flag.
    const Row rows[] = {
        {3, 1, QStringLiteral("b") + QStringLiteral("e\u0301") + QStringLiteral("\U0001F1E9\U0001F1EA"), 1},
        {100, -5, full, 0},
        {2, 6, QString(), 6},
        {2, 60, QString(), 6},
        {0, 2, QString(), 2},
        {-1, 2, QString(), 2},
        {2, 4, QStringLiteral("cd"), 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.limit << " from " << row.offset);
        const ContextBody body = context::bodyWindow(Source::card, QStringLiteral("T"), std::nullopt, full,
                                                     row.limit, row.offset);
        EXPECT_EQ(body.text, row.text);
        EXPECT_EQ(body.offset, row.start);
        EXPECT_EQ(body.total, 6);
    }
    ContextBody a = context::bodyWindow(Source::card, QStringLiteral("T"), std::nullopt, full, 2, 0);
    ContextBody b = a;
    // The offset takes part in equality: the same text from another start is another body.
    b.offset = 1;
    EXPECT_FALSE(a == b);
}

TEST(ContextSourceNames, TheNamesShown) {
    EXPECT_EQ(displayName(Source::meeting), QStringLiteral("Brenvix meetings"));
    EXPECT_EQ(displayName(Source::card), QStringLiteral("Brenvix list"));
    EXPECT_EQ(displayName(Source::connector), QStringLiteral("Connected apps"));
}

} // namespace
} // namespace context_sources_test
} // namespace brx
