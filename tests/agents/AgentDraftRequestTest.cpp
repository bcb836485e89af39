// An agent's proposed message: how its arguments are read, the checks that
// refuse it in one sentence, and how its recipients are found.
#include "agents/AgentDraftRecipients.h"
#include "agents/AgentDraftRequest.h"

#include "model/Activity.h"
#include "model/Loop.h"
#include "model/records/GoogleAccount.h"
#include "tests/support/Async.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace brx::agents {
namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// Text that isn't valid JSON becomes an empty object here, so a typing slip in a row would look
// like missing arguments.
std::optional<AgentDraftRequest> read(const char* json) {
    return readAgentDraftRequest(QJsonDocument::fromJson(json).object());
}

TEST(AgentDraftRequest, ReadsToAsAListOrOneCommaSeparatedText) {
    struct Row {
        const char* json;
        std::optional<TextList> to;
    };
    // Reading checks only presence and type. The comma-separated text keeps its blank middle
    // entry, and an empty list is accepted, since judging the content is left to problem(). A null
    // subject counts as absent, while a subject of 3 refuses the whole request.
    const Row rows[] = {
        {R"({"via":"email","text":"t","to":["a@x.com","b@x.com"]})", TextList{q("a@x.com"), q("b@x.com")}},
        {R"({"via":"email","text":"t","to":"a@x.com, ,b@x.com"})", TextList{q("a@x.com"), q(" "), q("b@x.com")}},
        {R"({"via":"email","text":"t","to":7})", std::nullopt},
        {R"({"via":"email","text":"t"})", std::nullopt},
        {R"({"via":"email","text":"t","to":[1]})", std::nullopt},
        {R"({"via":"email","to":[]})", std::nullopt},
        {R"({"via":"email","text":"t","to":[],"subject":3})", std::nullopt},
        {R"({"via":"email","text":"t","to":[],"subject":null,"id":"x"})", TextList{}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        const std::optional<AgentDraftRequest> r = read(row.json);
        // Has to stop the test on a mismatch: the comparison below dereferences the row's list
        // whenever a request was read.
        ASSERT_EQ(r.has_value(), row.to.has_value());
        if (r) {
            EXPECT_EQ(r->to, *row.to);
        }
    }
    EXPECT_EQ(read(R"({"via":"email","text":"t","to":[],"subject":null,"id":"x"})")->subject, std::nullopt);
}

TEST(AgentDraftRequest, ProblemsInTheirOrder) {
    // A request with nothing wrong when it has 1 to 10 people. The spaces and capital in the
    // channel name are deliberate: rows that keep it also show that it is matched trimmed and
    // without regard to case.
    auto email = [](qsizetype people) {
        AgentDraftRequest r{q(" Email "), {}, q("Hello"), q("Hi"), {}, {}, {}, {}};
        for (qsizetype i = 0; i < people; ++i)
            r.to.push_back(QStringLiteral("p%1@x.com").arg(i));
        return r;
    };
    // Starts from a valid email to one person, so the sentence a row expects comes from its own
    // change.
    auto with = [email](auto change) {
        AgentDraftRequest r = email(1);
        change(r);
        return r;
    };
    // Passes only if the limit counts characters as a reader sees them, because the last e and its
    // combining accent are one character in two units. With a space added it is 8001 characters
    // and is refused, so trailing space counts too.
    const QString e = QString(7999, u'e') + QStringLiteral("e\u0301"); // 8000 characters, 8001 units
    struct Row {
        const char* what;
        AgentDraftRequest request;
        std::optional<QString> problem;
    };
    const Row rows[] = {
        {"email with spaces and capitals", email(1), std::nullopt},
        {"mail", with([](auto& r) { r.via = q("mail"); }), q("Say how it goes: via \"email\" or \"slack\".")},
        {"a blank and an empty entry", with([](auto& r) { r.to = {q(" "), q("")}; }), q("Say who it's to.")},
        {"a blank text", with([](auto& r) { r.text = q(" \n"); }), q("Write the message in text.")},
        {"8000 characters", with([&](auto& r) { r.text = e; }), std::nullopt},
        {"8001 with a trailing space", with([&](auto& r) { r.text = e + u' '; }),
         q("Keep the message under 8000 characters.")},
        {"Slack to two", with([](auto& r) { r.via = q("slack"); r.to = {q("#a"), q("#b")}; }),
         q("A Slack message goes to one channel or one person.")},
        {"Slack with a subject and a thread", with([](auto& r) {
             // 300 characters would be too long for an email's subject, but a Slack message isn't
             // held to that limit.
             r.via = q("slack");
             r.subject = QString(300, u's');
             r.thread = q("t1");
         }),
         std::nullopt},
        {"10 people", email(10), std::nullopt},
        {"11 people", email(11), q("Keep it to 10 people or fewer.")},
        {"10 people and a blank", with([](auto& r) {
             // Built anew because the request passed in already has one address. The list ends up
             // with 11 entries, of which 10 aren't blank, and passes: blanks don't count towards
             // the limit.
             r = AgentDraftRequest{q("email"), {}, q("Hello"), q("Hi"), {}, {}, {}, {}};
             for (int i = 0; i < 10; ++i) r.to.push_back(QStringLiteral("p%1@x.com").arg(i));
             r.to.push_back(q(" "));
         }),
         std::nullopt},
        {"no subject", with([](auto& r) { r.subject = q("  "); }), q("Give the email a subject.")},
        {"a reply needs no subject", with([](auto& r) { r.subject.reset(); r.thread = q("t1"); }), std::nullopt},
        {"200 characters", with([](auto& r) { r.subject = QString(200, u's'); }), std::nullopt},
        {"a reply's subject of 201", with([](auto& r) {
             // A reply may go without a subject, but one that is given must still keep to 200
             // characters.
             r.thread = q("t1");
             r.subject = QString(201, u's');
         }),
         q("Keep the subject under 200 characters.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.request.problem(), row.problem);
    }
}

// A null email or domain leaves that field of the person unset.
Person knownPerson(const char* name, const char* email = nullptr, const char* domain = nullptr) {
    Person p;
    p.name = q(name);
    if (email) p.email = q(email);
    if (domain) p.domain = q(domain);
    return p;
}

std::string shown(const std::expected<AgentDraft::Recipient, QString>& r) {
    if (!r) return r.error().toStdString();
    return (r->name + u'|' + r->email + u'|' + (r->isNew ? QString::number(*r->isNew) : QStringLiteral("-"))).toStdString();
}

TEST(AgentDraftRecipients, EmailEntries) {
    // The people are chosen to collide: two Anns for an ambiguous first name, and Bob and Bonnie,
    // who both begin with "Bo". Acme has a domain, and is found by its address but not by its
    // name. The second list has addresses that belong to none of the people.
    const RecipientBook book{{knownPerson("Ann Lee", "Ann.Lee@Acme.com"), knownPerson("Ann Park", "ann@park.io"),
                              knownPerson("Bob Stone", "bob@stone.io"), knownPerson("Acme", "hello@acme.com", "acme.com"),
                              knownPerson("Bonnie Hale", "bonnie@hale.io"), knownPerson("𝔅𝔬𝔟 Stone", "fraktur@stone.io")},
                             {q("me@home.net"), q("sales@home.net")},
                             {},
                             {}};
    using R = AgentDraft::Recipient;
    // Leaving out isNew means the address isn't marked as new, which differs from marking it
    // false.
    auto ok = [](const char* name, const char* email, std::optional<bool> isNew = std::nullopt) {
        return std::expected<R, QString>(R{q(name), q(email), isNew, std::nullopt});
    };
    auto no = [](const char* s) { return std::expected<R, QString>(std::unexpected(q(s))); };
    struct Row {
        const char* entry;
        std::expected<R, QString> result;
    };
    // A known address wins over what was typed: "Annie" with Ann Lee's address comes back as Ann
    // Lee, in lower case. An unknown address loses its typed name and is marked new, while one
    // from the book's second list keeps the name and has no mark. The start of a word can match in
    // any order, so "bo st" and "st bo" both find Bob Stone, but "Bo" alone is too short.
    const Row rows[] = {
        {"Annie <ann.lee@ACME.com>", ok("Ann Lee", "ann.lee@acme.com")},
        {"\"Lee, Ann\" <someone@new.org>", ok("", "someone@new.org", true)},
        {"Me Sales <Sales@home.net>", ok("Me Sales", "sales@home.net")},
        {"hello@acme.com", ok("Acme", "hello@acme.com")},
        {"a@localhost", no("“a@localhost” isn't an email address.")},
        {"A@x.com,b@y.com", no("“A@x.com,b@y.com” isn't an email address.")},
        {"a;b@x.com", no("“a;b@x.com” isn't an email address.")},
        {"Ann", no("More than one person Brenvix knows could be “Ann”: Ann Lee or Ann Park. Send the full name "
                   "or their address.")},
        {"ann lee", ok("Ann Lee", "ann.lee@acme.com")},
        {"Bo", no("Brenvix doesn't know an email address for “Bo”. Send their address, and Brenvix will ask the "
                  "user to check it.")},
        {"bo st", ok("Bob Stone", "bob@stone.io")},
        // Two characters as a person sees them, four UTF-16 units.
        {"𝔅𝔬", no("Brenvix doesn't know an email address for “𝔅𝔬”. Send their address, and Brenvix will ask the "
                  "user to check it.")},
        {"st bo", ok("Bob Stone", "bob@stone.io")},
        {"Acme", no("Brenvix doesn't know an email address for “Acme”. Send their address, and Brenvix will ask "
                    "the user to check it.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry);
        EXPECT_EQ(shown(emailRecipient(q(row.entry), book)), shown(row.result));
    }
}

TEST(AgentDraftRecipients, ManyWordMatchesNameTheFirstFour) {
    RecipientBook book;
    for (const char* n : {"Sam One", "Sam Two", "Sam Three", "Sam Four", "Sam Five"})
        book.people.push_back(knownPerson(n, (QByteArray(n).replace(' ', '.') + "@x.com").constData()));
    const auto r = emailRecipient(q("sam"), book);
    ASSERT_FALSE(r.has_value());
    // Five people match, but the sentence stops at four, in the order of the book.
    EXPECT_EQ(r.error(), q("More than one person Brenvix knows could be “sam”: Sam One, Sam Two, Sam Three, or "
                           "Sam Four. Send the full name or their address."));
}

TEST(AgentDraftRecipients, AHugeEntryIsRefusedAtOnce) {
    // A long run of spaces between two letters is the sort of input on which a backtracking
    // pattern takes far longer as the text grows, hence the time limit below.
    const QString entry = u'a' + QString(32000, u' ') + u'b';
    QElapsedTimer timer;
    timer.start();
    const auto r = emailRecipient(entry, RecipientBook{});
    EXPECT_LT(timer.elapsed(), 100);
    ASSERT_FALSE(r.has_value());
    EXPECT_TRUE(r.error().endsWith(q("” isn't an email address.")));
    const QString atLimit = q("\"") + QString(300, u' ') + q("\" <a@b.co>");
    EXPECT_TRUE(emailRecipient(atLimit.left(kMaxRecipientEntry), RecipientBook{}).has_value() ||
                atLimit.size() > kMaxRecipientEntry);
}

// The account comes from a card whose counterpart is the recipient, then from the first connected
// account, and is none when there is neither.
TEST(AgentDraftRecipients, SendingAccount) {
    Loop other;
    other.counterpartEmail = q("zed@x.com");
    other.gmail = GmailRef{};
    other.gmail->account = q("other@me.com");
    Loop withAnn = other;
    // Differs in case from the recipient's address, so the match must ignore case.
    withAnn.counterpartEmail = q("Ann@X.com");
    withAnn.gmail->account = q("work@me.com");
    GoogleAccount first;
    first.email = q("first@me.com");
    const AgentDraft::RecipientList to{{q("Ann"), q("ann@x.com"), std::nullopt, std::nullopt}};
    EXPECT_EQ(draftAccount(to, {other, withAnn}, {first}), q("work@me.com"));
    EXPECT_EQ(draftAccount(to, {other}, {first}), q("first@me.com"));
    EXPECT_EQ(draftAccount(to, {other}, {}), std::nullopt);
}

Loop slackCard(const char* channel, const char* place, const char* who, LoopSource source = LoopSource::slack) {
    Loop l;
    l.source = source;
    l.counterpart = q(who);
    l.slack = SlackRef{q(channel), q("1.0"), std::nullopt, q(place)};
    return l;
}

TEST(AgentDraftRecipients, SlackEntries) {
    // Cy Moss appears on no card, so "@Cy" can be found only through this activity.
    Activity dm;
    dm.source = LoopSource::slack;
    dm.counterpart = q("Cy Moss");
    dm.slack = SlackRef{q("D9"), q("2.0"), std::nullopt, q("Direct message")};
    // Ann Lee's two cards share channel D1 and count as one conversation. Bo Ray has two channels,
    // and Al Tan and al tan differ only in case, so both names are ambiguous. Kit's card comes
    // from another source and gives no direct message.
    const SlackLookup lookup = slackLookup(
        {slackCard("C1", "#Eng", "Ann"), slackCard("D1", "Direct message", "Ann Lee"),
         slackCard("D1", "Direct message", "Ann Lee"), slackCard("D2", "Direct message", "Bo Ray"),
         slackCard("D3", "Direct message", "Bo Ray"), slackCard("D4", "Direct message", "Al Tan"),
         slackCard("D5", "Direct message", "al tan"), slackCard("D6", "Direct message", "Kit", LoopSource::codex)},
        {dm});
    int loads = 0;
    // The coroutine reaches the counter through the lambda's own captures, so this object must
    // outlive the task it returns; as a local of the test it does.
    const SlackChannelList channels = [&]() -> QCoro::Task<SlackPlaces> {
        ++loads;
        co_return SlackPlaces{{q("C7"), q("#releases")}, {q("C8"), q("#ann")}};
    };
    struct Row {
        const char* entry;
        std::optional<const char*> channel; // none for a refusal
        const char* placeOrSentence;
        std::optional<const char*> person;
        int loads;
    };
    // The loads column shows when the channel list is fetched: only after the lookup has failed,
    // and not for an entry with "@", which asks for a person. "ann" finds the direct message with
    // Ann Lee without a fetch, although the list has #ann. "releases" finds no person, so the list
    // is loaded and gives C7. Bo Ray is named once, though two channels match.
    const Row rows[] = {
        {"#eng", "C1", "#Eng", std::nullopt, 0},
        {"@eng", std::nullopt, "Brenvix doesn't have a direct message with “@eng” on Slack. Name a channel, or "
                               "propose an email.", std::nullopt, 0},
        {"#nope", std::nullopt, "The user isn't in a Slack channel called #nope that Brenvix can see. Name another "
                                "channel, or someone they message.", std::nullopt, 1},
        {"ann", "D1", "Direct message", "Ann Lee", 0},
        {"@Cy", "D9", "Direct message", "Cy Moss", 0},
        {"Bo", std::nullopt, "More than one person the user messages on Slack could be “Bo”: Bo Ray. Send the full "
                             "name.", std::nullopt, 0},
        {"al", std::nullopt, "More than one person the user messages on Slack could be “al”: Al Tan or al tan. "
                             "Send the full name.", std::nullopt, 0},
        {"kit", std::nullopt, "Brenvix doesn't have a direct message with “kit” on Slack. Name a channel, or "
                              "propose an email.", std::nullopt, 1},
        {"releases", "C7", "#releases", std::nullopt, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry);
        // The counter is shared by the rows, so it starts again for each.
        loads = 0;
        const auto r = test::finish(slackDestination(q(row.entry), lookup, channels));
        EXPECT_EQ(loads, row.loads);
        // Without a channel, the row's next column holds the refusal sentence instead of a place.
        if (!row.channel) {
            ASSERT_FALSE(r.has_value());
            EXPECT_EQ(r.error(), q(row.placeOrSentence));
            continue;
        }
        ASSERT_TRUE(r.has_value()) << r.error().toStdString();
        EXPECT_EQ(r->ref.channel, q(*row.channel));
        EXPECT_EQ(r->ref.place, q(row.placeOrSentence));
        // The cards and the activity carry a timestamp, which must not come along: the draft is a
        // new message in the channel, not an answer to the one that was found.
        EXPECT_EQ(r->ref.ts, QString());
        EXPECT_EQ(r->person, row.person ? std::optional<QString>(q(*row.person)) : std::nullopt);
    }
}

} // namespace
} // namespace brx::agents
