#include "context/MeetingRecordsContextSource.h"

#include "foundation/ZonedDateText.h"
#include "tests/support/Async.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace brx {
namespace meeting_records_source_test {
namespace {

const Timestamp kDay{800'000'000};
constexpr double kHour = 3600;
const QString kIdA = QStringLiteral("11111111-2222-4333-8444-555555555555");
const QString kIdB = QStringLiteral("21111111-2222-4333-8444-555555555555");
const QString kIdC = QStringLiteral("31111111-2222-4333-8444-555555555555");

MeetingRecord record(const QString& id, const char* title, double hours) {
    MeetingRecord r;
    r.id = id;
    r.title = QString::fromUtf8(title);
    r.start = Timestamp{kDay.seconds + hours * kHour};
    r.end = Timestamp{r.start.seconds + kHour};
    return r;
}

MeetingPerson person(const char* name, const char* email) {
    MeetingPerson p;
    p.name = QString::fromUtf8(name);
    p.email = QString::fromUtf8(email);
    return p;
}

MeetingTurn turn(MeetingSpeaker speaker, const char* text) { return {speaker, 0, 1, QString::fromUtf8(text)}; }

// Three records: A early with Ann and a transcript, B later with no people,
// C as late as B (listed after it) with a summary.
std::vector<MeetingRecord> records() {
    MeetingRecord a = record(kIdA, "Budget review", 0);
    a.attendees = {person("Ann", "Ann@Acme.COM"), person("", "bob@x.com")};
    a.turns = {turn(MeetingSpeaker::you, "The forecasting sheet"), turn(MeetingSpeaker::them, "Agreed")};
    MeetingRecord b = record(kIdB, "Hiring sync", 5);
    MeetingRecord c = record(kIdC, "Roadmap", 5);
    c.summary = MeetingSummary{{QStringLiteral("Decisions"), {QStringLiteral("Ship"), QStringLiteral("Hire")}},
                               {QStringLiteral("Next"), {QStringLiteral("Plan"), QStringLiteral("Call"),
                                                         QStringLiteral("Write")}}};
    return {a, b, c};
}

MeetingRecordsContextSource source(std::vector<MeetingRecord> stored, std::vector<QString>* loaded = nullptr) {
    auto all = [stored]() -> QCoro::Task<std::vector<MeetingRecord>> { co_return stored; };
    auto one = [stored, loaded](QString id) -> QCoro::Task<std::optional<MeetingRecord>> {
        if (loaded) loaded->push_back(id);
        for (const MeetingRecord& r : stored)
            if (r.id == id) co_return r;
        co_return std::nullopt;
    };
    return MeetingRecordsContextSource(all, one);
}

ContextQuery query(const char* text, int limit = 10) {
    ContextQuery q;
    q.text = QString::fromUtf8(text);
    q.limit = limit;
    return q;
}

TEST(MeetingRecordsContextSearch, NewestFirstWithinTheWindowScopeAndWords) {
    ContextQuery windowed = query("");
    windowed.after = Timestamp{kDay.seconds};
    windowed.before = Timestamp{kDay.seconds + 5 * kHour};
    ContextQuery scoped = query("");
    scoped.scope.emplace().emails = {QStringLiteral("ann@acme.com")};
    struct Row {
        const char* what;
        ContextQuery query;
        std::vector<QString> keys;
    };
    const Row rows[] = {
        {"no words: the newest, equal starts in stored order", query("?!", 10),
         {"meeting:" + kIdB, "meeting:" + kIdC, "meeting:" + kIdA}},
        {"the limit", query("", 2), {"meeting:" + kIdB, "meeting:" + kIdC}},
        {"a start at `after` is in, at `before` out", windowed, {"meeting:" + kIdA}},
        {"a word inside a longer word of the transcript", query("CAST budget"), {"meeting:" + kIdA}},
        {"every word must occur", query("budget hiring"), {}},
        {"an attendee's address in any case", scoped, {"meeting:" + kIdA}},
        {"a limit below zero", query("", -1), {}},
    };
    const MeetingRecordsContextSource s = source(records());
    for (const Row& row : rows) {
        const auto items = test::finish(s.search(row.query, {}));
        ASSERT_TRUE(items.has_value()) << row.what;
        std::vector<QString> keys;
        for (const ContextItem& i : *items)
            keys.push_back(i.key);
        EXPECT_EQ(keys, row.keys) << row.what;
    }
}

TEST(MeetingRecordsContextSearch, ItemsCarryTheFirstThreePointsAndLowerCasedAddresses) {
    const std::vector<MeetingRecord> stored = records();
    const ContextItem withPoints = MeetingRecordsContextSource::item(stored[2]);
    EXPECT_EQ(withPoints.gist, QStringLiteral("Ship Hire Plan"));
    EXPECT_EQ(withPoints.brenvixWrote.rawValue, ContextItem::Texts::gist);
    EXPECT_EQ(withPoints.ref, QStringLiteral("{\"record\":\"") + kIdC + QStringLiteral("\"}"));
    EXPECT_EQ(withPoints.end, stored[2].end);
    EXPECT_FALSE(withPoints.replacesParticipants);

    const ContextItem withPeople = MeetingRecordsContextSource::item(stored[0]);
    EXPECT_TRUE(withPeople.gist.isEmpty());
    EXPECT_EQ(withPeople.brenvixWrote.rawValue, 0);
    ASSERT_EQ(withPeople.participants.size(), 2u);
    EXPECT_EQ(withPeople.participants[0].name, QStringLiteral("Ann"));
    EXPECT_EQ(withPeople.participants[0].email, QStringLiteral("ann@acme.com"));
    EXPECT_FALSE(withPeople.participants[1].name.has_value());
    EXPECT_TRUE(withPeople.participants[0].identities.empty());
}

TEST(MeetingRecordsContextText, BlocksInOrderEachOnlyWithContent) {
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    const QTimeZone zone = QTimeZone::utc();
    std::vector<MeetingRecord> stored = records();
    MeetingRecord& a = stored[0];
    a.notes = QStringLiteral("  \n Ask about Q3\n ");
    a.summary = MeetingSummary{{QStringLiteral("Decisions"), {QStringLiteral("Ship")}}};
    const QString date = fullDateShortTimeText(a.start, locale, zone);
    EXPECT_EQ(MeetingRecordsContextSource::contextText(a, locale, zone),
              "Budget review\n" + date +
                  "\n\nWith: Ann, bob@x.com\n\n## Decisions\n- Ship\n\n## The user's notes\nAsk about Q3"
                  "\n\n## Transcript\nYou: The forecasting sheet\nThem: Agreed");
    MeetingRecord bare = stored[1];
    bare.notes = QStringLiteral(" \n ");
    EXPECT_EQ(MeetingRecordsContextSource::contextText(bare, locale, zone),
              "Hiring sync\n" + fullDateShortTimeText(bare.start, locale, zone));
}

TEST(MeetingRecordsContextRead, WindowsByCharactersAndOnlyRecordIdsReachTheStore) {
    std::vector<QString> loaded;
    const MeetingRecordsContextSource s = source(records(), &loaded);
    ContextRef ref;
    ref.record = kIdA;
    const auto whole = test::finish(s.read(ref, 12000, 0, {}));
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->total, whole->text.size());
    EXPECT_EQ(whole->offset, 0);
    EXPECT_EQ(whole->title, QStringLiteral("Budget review"));
    EXPECT_EQ(whole->source, ContextItem::Source::meeting);
    const auto beyond = test::finish(s.read(ref, 12000, 1'000'000, {}));
    ASSERT_TRUE(beyond.has_value());
    EXPECT_TRUE(beyond->text.isEmpty());
    EXPECT_EQ(beyond->offset, whole->total);

    struct Row {
        const char* what;
        std::optional<QString> record;
    };
    const Row missing[] = {
        {"no record id", std::nullopt},
        {"a deleted record", QStringLiteral("41111111-2222-4333-8444-555555555555")},
        {"a path in place of an id", QStringLiteral("../../.ssh/id_rsa")},
    };
    for (const Row& row : missing) {
        ContextRef r;
        r.record = row.record;
        const auto body = test::finish(s.read(r, 12000, 0, {}));
        ASSERT_FALSE(body.has_value()) << row.what;
        EXPECT_EQ(std::get<ContextSourceProblem>(body.error()), ContextSourceProblem::notFound()) << row.what;
    }
    EXPECT_EQ(loaded, (std::vector<QString>{kIdA, kIdA, "41111111-2222-4333-8444-555555555555"}));
}

} // namespace
} // namespace meeting_records_source_test
} // namespace brx
