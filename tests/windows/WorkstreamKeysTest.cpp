/*
 * Checks how an open item is reduced to keys, short texts such as thread:T1 or repo:acme/widgets,
 * and how those keys join items into clusters. Titles and links are normalised first, so that
 * small differences do not split one effort. Strong keys such as threads and repositories link
 * items, even through a third item, while a shared person does not. The last tests cover the lines
 * and labels that describe clusters in a message.
 */
#include "windows/WorkstreamKeys.h"

#include "tests/support/LoopFixtures.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace brx {
namespace keystest {

namespace ws = workstreams;

QString t(const char* s) {
    return QString::fromUtf8(s);
}

// The fields cleared here are ones that keys are made from, so an item gives no keys until a test
// adds a source for them.
Loop bare(const char* id, Loop::Source source = Loop::Source::added) {
    Loop l = test::loop(t(id), Loop::Kind::reply, source);
    l.gmail = std::nullopt;
    l.slack = std::nullopt;
    l.counterpartEmail.reset();
    l.link.reset();
    return l;
}

Loop mail(const char* id, const char* thread) {
    Loop l = bare(id, Loop::Source::gmail);
    GmailRef g;
    g.threadId = t(thread);
    l.gmail = g;
    return l;
}

// The channel ID is the same for every item, so place and the timestamps make the difference.
// Designated initialisers have to follow the order in which SlackRef declares its fields.
Loop inSlack(const char* id, const char* place, const char* ts, std::optional<QString> replyThread) {
    Loop l = bare(id, Loop::Source::slack);
    l.slack = SlackRef{.channel = t("C9"), .ts = t(ts), .replyThread = std::move(replyThread), .place = t(place)};
    return l;
}

// Bracketed text and dates are removed, letters are lowered, and runs of other characters become
// one space, so "Weekly Sync (Acme) – 3/14" meets next week's as "weekly sync". Letters outside a
// to z are lost, and a title made of them ends up empty.
TEST(WorkstreamKeys, NormalizedTitles) {
    const std::pair<const char*, const char*> rows[] = {
        {"Weekly Sync (Acme) – 3/14", "weekly sync"},
        {"Design review (final) 10/2", "design review"},
        {"Q3 — plan!", "q3 plan"},
        {"Réunion hebdo", "r union hebdo"},
        {"週次定例", ""},
        {"Планёрка", ""},
        {"3/14", ""},
        {"(tbd)", ""},
        {"Standup 03-14-2025 (moved) notes", "standup notes"},
    };
    for (const auto& [title, normal] : rows) EXPECT_EQ(ws::normalizedTitle(t(title)), t(normal)) << title;
}

// Invite titles are outside text: a long one costs no more than its start.
TEST(WorkstreamKeys, LongTitleIsQuickAndCut) {
    QString title;
    // This makes 60,000 characters with 20,000 brackets that never close. Looking for a partner
    // from each one through the full text would take quadratic time.
    for (int i = 0; i < 20000; ++i) title += QStringLiteral("a(b");
    QElapsedTimer timer;
    timer.start();
    const QString normal = ws::normalizedTitle(title);
    EXPECT_LT(timer.elapsed(), 50);
    // The cut comes before the normalising, so text past titleLimit has no effect on the result.
    EXPECT_EQ(normal, ws::normalizedTitle(title.left(ws::titleLimit)));
}

// The key is the first two parts of the path in lower case, whatever follows them. The host must
// match as a whole, so a longer host that merely starts with github.com gives no key.
TEST(WorkstreamKeys, RepositoryKeys) {
    const std::pair<const char*, std::optional<QString>> rows[] = {
        {"https://github.com/Acme/Widgets/pull/7", t("acme/widgets")},
        {"https://github.com/Acme/Widgets", t("acme/widgets")},
        {"https://www.github.com/acme/widgets/issues/3", t("acme/widgets")},
        {"https://github.com/Acme", std::nullopt},
        {"https://github.com.evil.example/acme/widgets", std::nullopt},
        {"https://gitlab.com/acme/widgets", std::nullopt},
        {"https://github.com/acme%20x/w", t("acme%20x/w")},
    };
    for (const auto& [link, key] : rows) EXPECT_EQ(ws::repoKey(Url(t(link))), key) << link;
    EXPECT_EQ(ws::repoKey(std::nullopt), std::nullopt);
}

// The order of the keys is checked as well: thread, meeting, repository, person, company.
TEST(WorkstreamKeys, KeysOfAnItem) {
    struct Row {
        const char* name;
        Loop loop;
        std::vector<QString> keys;
    };
    Loop everything = mail("1", "T1");
    everything.promise = PromiseRef{.meeting = t("Pilot (Acme) 3/14")};
    everything.link = Url(t("https://github.com/Acme/Widgets/pull/7"));
    everything.counterpartEmail = t("Ann@Acme.com");
    Loop agent = bare("2", Loop::Source::claudeCode);
    // The key takes the last folder of the path in lower case; the slash at the end does not make
    // it empty.
    agent.agent = AgentRef{.cwd = t("/home/me/Code/Widgets/")};
    Loop foreignMeeting = bare("3", Loop::Source::calendar);
    // Without this rule, all meetings whose titles normalise to nothing would share one empty key
    // and be joined.
    foreignMeeting.prepFor = PrepRef{.title = t("週次定例")};
    Loop reminder = bare("4");
    reminder.connector = ConnectorRef{.id = t("reminders"), .name = t("Reminders")};
    Loop consumer = bare("5");
    consumer.counterpartEmail = t("bob@gmail.com");
    // A channel message uses its reply thread, or its own timestamp if it has none. In Slack a
    // thread is known by the timestamp of its first message, so that message and its replies get
    // the same key.
    const Row rows[] = {
        {"every kind",
         everything,
         {t("thread:T1"), t("meeting:pilot"), t("repo:acme/widgets"), t("person:ann@acme.com"),
          t("company:acme.com")}},
        {"agent project", agent, {t("agent:widgets")}},
        {"a title with nothing left gives no meeting key", foreignMeeting, {}},
        {"reminders", reminder, {t("life")}},
        {"consumer mail has no company", consumer, {t("person:bob@gmail.com")}},
        {"direct message", inSlack("6", "Dana", "1.0", std::nullopt), {}},
        {"channel thread", inSlack("7", "#eng", "1.5", t("1.0")), {t("slack:C9:1.0")}},
        {"channel message", inSlack("8", "#eng", "1.5", std::nullopt), {t("slack:C9:1.5")}},
    };
    for (const Row& row : rows) EXPECT_EQ(ws::itemKeys(row.loop), row.keys) << row.name;
}

std::vector<std::vector<QString>> clusterIDs(const std::vector<ws::Cluster>& clusters) {
    std::vector<std::vector<QString>> out;
    for (const ws::Cluster& c : clusters) out.push_back(test::ids(c));
    return out;
}

TEST(WorkstreamKeys, Clusters) {
    // A and C share nothing, but each shares a strong key with B.
    Loop a = mail("A", "T1");
    Loop b = mail("B", "T1");
    b.link = Url(t("https://github.com/acme/widgets/pull/1"));
    Loop c = bare("C", Loop::Source::github);
    c.link = Url(t("https://github.com/acme/widgets/issues/2"));
    // Sharing a person is not enough.
    Loop d = bare("D");
    d.counterpartEmail = t("ann@acme.com");
    Loop e = bare("E");
    e.counterpartEmail = t("ann@acme.com");
    // Same channel but different timestamps, so the keys differ and the two stay apart.
    const Loop otherThread = inSlack("F", "#eng", "2.0", std::nullopt);
    const Loop sameChannel = inSlack("G", "#eng", "3.0", std::nullopt);
    // B comes last and has to join A and C, which were separate until then. Clusters are ordered
    // by their first item and keep input order inside, hence A, C, B.
    EXPECT_EQ(clusterIDs(ws::clusters({d, a, otherThread, e, c, sameChannel, b})),
              (std::vector<std::vector<QString>>{{t("D")}, {t("A"), t("C"), t("B")}, {t("F")}, {t("E")}, {t("G")}}));
    // Keys come in the order first met, without repeats: C gives the repository, A the thread, and
    // B adds nothing new.
    EXPECT_EQ(ws::streamKeys({c, a, b}), (std::vector<QString>{t("repo:acme/widgets"), t("thread:T1")}));
}

TEST(WorkstreamKeys, ItemLines) {
    std::vector<Loop> five;
    // First names are sorted, blanks skipped, and three kept: Al, Bea and Cy stay and Zoe is cut.
    const char* people[] = {"Zoe Park", "", "Bea Lund", "Cy Oto", "Al Ma"};
    for (int i = 0; i < 5; ++i) {
        Loop l = mail(std::to_string(i).c_str(), "T");
        l.counterpart = t(people[i]);
        l.counterpartEmail = t("x@acme.com");
        five.push_back(l);
    }
    five[1].slack = SlackRef{.channel = t("C1"), .ts = t("1"), .place = t("#eng")};
    const QString line = ws::itemLine(five);
    const QStringList parts = line.split(QStringLiteral(" \u00B7 "));
    ASSERT_EQ(parts.size(), 5) << line.toStdString();
    // Two separators mean three titles; the other two items are counted in the last part.
    EXPECT_EQ(parts[0].count(QStringLiteral(" | ")), 2);
    EXPECT_EQ(parts[1], t("with Al, Bea, Cy"));
    EXPECT_EQ(parts[2], t("company Acme"));
    EXPECT_EQ(parts[3], t("from #eng, Gmail"));
    EXPECT_EQ(parts[4], t("and 2 more like it"));

    five.resize(3);
    EXPECT_FALSE(ws::itemLine(five).contains(QStringLiteral("more like it")));

    // With no person or address, the parts for them are left out and the meeting becomes the
    // source.
    Loop lone = bare("9");
    lone.counterpart.clear();
    lone.promise = PromiseRef{.meeting = t("Kickoff")};
    const QString loneLine = ws::itemLine({lone});
    EXPECT_TRUE(loneLine.endsWith(t(" \u00B7 from meeting \u201CKickoff\u201D"))) << loneLine.toStdString();
    EXPECT_EQ(ws::itemList({{lone}, {lone}}),
              t("Items:\n1. ") + loneLine + t("\n2. ") + loneLine);
}

// Past z the label is z followed by the position itself, so labels stay distinct.
TEST(WorkstreamKeys, Letters) {
    const std::pair<qsizetype, const char*> rows[] = {{0, "a"}, {1, "b"}, {25, "z"}, {26, "z26"}, {27, "z27"}};
    for (const auto& [position, label] : rows) EXPECT_EQ(ws::letter(position), t(label)) << position;
}

} // namespace keystest
} // namespace brx
