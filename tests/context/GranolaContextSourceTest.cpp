/*
 * Tests how GranolaContextSource words a question about meeting notes, turns the prose answer into
 * context items, and reads a note or an earlier answer again. The source gets its answers through
 * an Ask function, which Service supplies here: it returns whatever the test put in its answer and
 * records each question. Wording and parsing are static functions that take the locale, time zone
 * and current time as arguments, so those tests call them directly with the fixed values below.
 * Search and read tests go through a source and can change the Service's answer between calls.
 */
#include "context/GranolaContextSource.h"

#include "foundation/ZonedDateText.h"
#include "tests/support/Async.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace brx {
namespace granola_context_source_test {
namespace {

using Kind = ContextQuery::Scope::Kind;
using Answer = std::expected<std::optional<QString>, RequestError>;

const Timestamp kNow = Timestamp::fromUnixSeconds(1717200000); // 1 June 2024
// Locale and zone are fixed so that dates are written and read the same on every machine.
const QLocale kUs(QLocale::English, QLocale::UnitedStates);
const QTimeZone kUtc = QTimeZone::utc();

// Starts with the question mark because it is joined directly to the topic, with no space between.
const char kClosing[] = "? In at most 5 short bullet points, most recent first, each with the meeting's date and a "
                        "citation of its notes. If nothing in my notes is about it, reply only with NONE.";

// A service that answers every question with `answer`, recording them.
struct Service {
    // Three outcomes fit in here: a text, an empty optional for "no answer", which is the default,
    // and an error.
    Answer answer = std::optional<QString>();
    std::vector<QString> asked;
    // The function returned points back to this Service, so the Service must still exist whenever
    // a question is asked. Setting a new answer takes effect with the next question.
    GranolaContextSource::Ask ask() {
        return [this](QString question, CancelToken) -> QCoro::Task<Answer> {
            asked.push_back(question);
            // A copy is handed out so that the same answer is still there for the next question,
            // as when one test reads several refs in turn.
            Answer copy = answer;
            co_return copy;
        };
    }
};

ContextQuery query(const QString& text) {
    ContextQuery q;
    q.text = text;
    return q;
}

TEST(GranolaQuestion, TopicPeopleAndDates) {
    // White space counts as no topic, so the question falls back to "what we discussed with" the
    // person.
    ContextQuery person = query(QStringLiteral("  "));
    person.scope.emplace();
    person.scope->name = QStringLiteral("Ann Lee");
    person.scope->emails = {QStringLiteral("ann@acme.com")};
    ContextQuery addressOnly = query(QStringLiteral("pricing"));
    addressOnly.scope.emplace().emails = {QStringLiteral("bo@x.com")};
    ContextQuery company = query(QStringLiteral("pricing"));
    company.scope.emplace();
    company.scope->kind = Kind::company;
    company.scope->emails = {QStringLiteral("bo@x.com")};
    // The domain must not show up in the question: a company goes by its first address when it has
    // one.
    company.scope->domains = {QStringLiteral("acme.com")};
    ContextQuery dated = query(QStringLiteral("launch"));
    dated.after = Timestamp::fromUnixSeconds(1709251200);  // 1 March 2024
    dated.before = Timestamp::fromUnixSeconds(1711929600); // 1 April 2024
    // 199 + 2 + 49 makes 250 characters, with the gap right at the cut. The quote must come out as
    // 199 letters and an ellipsis, 200 in all, with no space left before the ellipsis.
    const QString long250 = QString(199, u'a') + QStringLiteral("  ") + QString(49, u'b');
    struct Row {
        const char* what;
        ContextQuery query;
        QString topic;
    };
    const Row rows[] = {
        {"a person with a name and an address", person, QStringLiteral("what we discussed with Ann Lee (ann@acme.com)")},
        {"a person by address alone", addressOnly,
         QStringLiteral("\u201Cpricing\u201D with bo@x.com (bo@x.com)")},
        {"a company: its first address, no suffix", company, QStringLiteral("\u201Cpricing\u201D with bo@x.com")},
        {"250 characters quoted as 200", query(long250),
         u'\u201C' + QString(199, u'a') + QStringLiteral("\u2026\u201D")},
        {"the window", dated,
         QStringLiteral("\u201Claunch\u201D, after ") + zonedSkeletonText(*dated.after, QStringLiteral("yMMMd"), kUs, kUtc) +
             QStringLiteral(", before ") + zonedSkeletonText(*dated.before, QStringLiteral("yMMMd"), kUs, kUtc)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(GranolaContextSource::meetingNotesQuestion(row.query, kUs, kUtc),
                  QStringLiteral("In my meeting notes, what was said about ") + row.topic + QString::fromUtf8(kClosing));
    }
    // The row for the window builds its expected dates with the same formatter the question uses,
    // so this line pins what that formatter really writes.
    EXPECT_EQ(zonedSkeletonText(*dated.after, QStringLiteral("yMMMd"), kUs, kUtc), QStringLiteral("Mar 1, 2024"));
}

// The sources named in a query decide first; only when none are named does the scope decide.
TEST(GranolaTakesPart, ByNameOrForAPersonOrMeeting) {
    const GranolaContextSource source(Service().ask(), kNow);
    ContextQuery q = query(QStringLiteral("x"));
    EXPECT_FALSE(source.takesPart(q));
    // Being named is enough, even with no scope.
    q.sources = {ContextItem::Source::granola};
    EXPECT_TRUE(source.takesPart(q));
    // Another source is named, so Granola stays out although there is now a scope that would
    // otherwise let it in.
    q.sources = {ContextItem::Source::gmail};
    q.scope.emplace();
    EXPECT_FALSE(source.takesPart(q));
    // From here on no source is named and the kind of scope alone counts: the default kind and a
    // meeting take part, a deal does not.
    q.sources.clear();
    EXPECT_TRUE(source.takesPart(q));
    q.scope->kind = Kind::meeting;
    EXPECT_TRUE(source.takesPart(q));
    q.scope->kind = Kind::deal;
    EXPECT_FALSE(source.takesPart(q));
    EXPECT_EQ(source.timeLimit(), 12);
}

// Each bullet is matched to the notes it cites, and a note cited by several bullets collects their
// texts. The sample mixes three bullet signs and several line endings, has one bullet with no
// citation, and ends with links that name no note: one is not a URL and two have no path to take
// an id from.
TEST(GranolaAnswerItems, OneItemPerCitedNote) {
    const QString answer = QStringLiteral(
        "- Pricing stays at $40 on May 3, 2024 [[1]](https://notes.example/n/abc)\r\n"
        "\u2022 Ann will send the deck [[2]](https://notes.example/n/def) [[3]](https://notes.example/n/abc)\n"
        "* Nothing cited here\n"
        "- Odd links [[4]](not a link) [[5]](https://notes.example/) [[6]](https://notes.example)\u2028");
    const auto items = GranolaContextSource::meetingNotesItems(answer, QStringLiteral("Q"), kNow, kUs, kUtc);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].key, QStringLiteral("granola:abc"));
    // Note abc is cited by the first and second bullets, so its gist joins both, with bullet signs
    // and citations removed. Note def has only the second.
    EXPECT_EQ(items[0].gist, QStringLiteral("Pricing stays at $40 on May 3, 2024 Ann will send the deck"));
    EXPECT_EQ(items[0].ref, QStringLiteral(R"({"link":"https://notes.example/n/abc","note":"abc"})"));
    // The date is read out of the bullet's own words and becomes midnight in the given zone. The
    // bullet citing def mentions no date, so that item gets the current time instead.
    EXPECT_EQ(items[0].at, Timestamp::fromUnixSeconds(1714694400)); // 3 May 2024
    EXPECT_EQ(items[0].title, QStringLiteral("Granola meeting notes"));
    EXPECT_EQ(items[1].key, QStringLiteral("granola:def"));
    EXPECT_EQ(items[1].gist, QStringLiteral("Ann will send the deck"));
    EXPECT_EQ(items[1].at, kNow);
    const GranolaContextSource source(Service().ask(), kNow);
    EXPECT_TRUE(source.isRecord(items[0]));
}

// The only link here has no note id, so there is no note to make an item of. The answer is then
// kept whole as a single item that refers back to the question.
TEST(GranolaAnswerItems, AnAnswerCitingNothingIsOneAnswerItem) {
    const QString answer = QStringLiteral("- We talked pricing [[1]](https://notes.example/)\n- " ) + QString(700, u'x');
    const auto items = GranolaContextSource::meetingNotesItems(answer, QStringLiteral("What About X?"), kNow, kUs, kUtc);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0].key.startsWith(QStringLiteral("granola:answer:")));
    // The same question in other letter case must give the same key, so that asking again does not
    // create a second item. The ref still keeps the question as it was typed.
    EXPECT_EQ(items[0].key, GranolaContextSource::meetingNotesItems(answer, QStringLiteral("what about x?"), kNow, kUs,
                                                                    kUtc)[0].key);
    EXPECT_EQ(items[0].title, QStringLiteral("Granola's answer"));
    EXPECT_EQ(items[0].ref, QStringLiteral(R"({"question":"What About X?"})"));
    EXPECT_TRUE(items[0].gist.startsWith(QStringLiteral("- We talked pricing\n- xxx")));
    // Without its citation the answer has 722 characters: 22 before the run of x and 700 in it. It
    // is cut to 600 and an ellipsis is added, making 601.
    EXPECT_EQ(items[0].gist.size(), 601);
    EXPECT_TRUE(items[0].gist.endsWith(QStringLiteral("x\u2026")));
    const GranolaContextSource source(Service().ask(), kNow);
    // A note is a record; an answer in Granola's own words is not, which is how callers can tell
    // the two apart.
    EXPECT_FALSE(source.isRecord(items[0]));
}

// No answer is a successful search without items. An error from the service, by contrast, has to
// come out with its own description unchanged.
TEST(GranolaSearch, NoAnswerIsNoItemAndFailuresPassThrough) {
    Service service;
    const GranolaContextSource source(service.ask(), kNow);
    const auto none = test::finish(source.search(query(QStringLiteral("x")), CancelToken()));
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
    ASSERT_EQ(service.asked.size(), 1u);
    service.answer = std::unexpected(RequestError(APIError::of(APIError::Kind::badResponse, QStringLiteral("Granola: no"))));
    const auto failed = test::finish(source.search(query(QStringLiteral("x")), CancelToken()));
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(describeSourceError(failed.error()), describe(std::get<RequestError>(failed.error())));
}

// What is asked depends on what the ref holds: a link is preferred to a note id, and a ref with
// only a question sends that question word for word.
TEST(GranolaRead, AsksForTheNotesOrTheQuestionAgain) {
    Service service;
    // The thinking element must go together with its content, not just its tags, and the spaces
    // around the rest are trimmed, leaving "Ann and Bo met."
    service.answer = std::optional<QString>(QStringLiteral("  <thinking>hidden</thinking>Ann and Bo met.  "));
    const GranolaContextSource source(service.ask(), kNow);
    ContextRef note;
    note.note = QStringLiteral("abc");
    ContextRef linked = note;
    linked.link = QStringLiteral("https://notes.example/n/abc");
    ContextRef asked;
    asked.question = QStringLiteral("What about X?");
    struct Row {
        ContextRef ref;
        QString question;
    };
    const QString tail = QStringLiteral(
        " in full: when it was, who was there, what was discussed and decided, and what each person said they'd do.");
    const Row rows[] = {
        {linked, QStringLiteral("Give me the notes of the meeting at https://notes.example/n/abc") + tail},
        {note, QStringLiteral("Give me the notes of the meeting at abc") + tail},
        {asked, QStringLiteral("What about X?")},
    };
    for (const Row& row : rows) {
        // Cleared for each row so that the count of one and the index 0 below refer to this row's
        // question.
        service.asked.clear();
        const auto body = test::finish(source.read(row.ref, 12000, 0, CancelToken()));
        ASSERT_TRUE(body.has_value());
        EXPECT_EQ(body->text, QStringLiteral("Ann and Bo met."));
        EXPECT_EQ(body->title, QStringLiteral("Granola meeting notes"));
        // The answer is free text with no time of its own, so the body carries none rather than
        // the current time.
        EXPECT_FALSE(body->at);
        ASSERT_EQ(service.asked.size(), 1u);
        EXPECT_EQ(service.asked[0], row.question);
    }
    service.asked.clear();
    // A ref that holds nothing fails as not found before any question is sent, which the empty
    // record confirms.
    const auto nothing = test::finish(source.read(ContextRef{}, 10, 0, CancelToken()));
    ASSERT_FALSE(nothing.has_value());
    EXPECT_EQ(std::get<ContextSourceProblem>(nothing.error()), ContextSourceProblem::notFound());
    EXPECT_TRUE(service.asked.empty());
    // Here the question is sent, but the service has no answer; for a read that means not found,
    // whereas a search takes it as an empty result.
    service.answer = std::optional<QString>();
    const auto gone = test::finish(source.read(note, 10, 0, CancelToken()));
    ASSERT_FALSE(gone.has_value());
    EXPECT_EQ(std::get<ContextSourceProblem>(gone.error()), ContextSourceProblem::notFound());
}

// Unclosed tags make the element pattern backtrack: the answer still reads
// at once, its tags gone.
TEST(GranolaRead, ATagBombReadsAtOnce) {
    Service service;
    service.answer = std::optional<QString>(QStringLiteral("<a>xx").repeated(8000)); // 40,000 characters
    const GranolaContextSource source(service.ask(), kNow);
    ContextRef note;
    note.note = QStringLiteral("abc");
    QElapsedTimer timer;
    timer.start();
    const auto body = test::finish(source.read(note, 12000, 0, CancelToken()));
    // Taken before the checks, so that comparing long strings does not count towards the time.
    const qint64 spent = timer.elapsed();
    ASSERT_TRUE(body.has_value());
    // Each of the 8000 repeats loses its three-character tag and keeps two letters: 16,000 in
    // total. The total describes the cleaned text, while the body's text is only the slice of
    // 12,000 asked for.
    EXPECT_EQ(body->total, 16000);
    EXPECT_EQ(body->text, QString(12000, u'x'));
    EXPECT_LT(spent, 100);

    // Past the answer limit nothing more is read.
    service.answer = std::optional<QString>(QString(GranolaContextSource::kAnswerLimit + 50, u'y'));
    const auto cut = test::finish(source.read(note, 10, 0, CancelToken()));
    ASSERT_TRUE(cut.has_value());
    // The 50 characters beyond the limit are missing from the total as well, so a caller paging by
    // offset never expects text that cannot be read.
    EXPECT_EQ(cut->total, GranolaContextSource::kAnswerLimit);
}

} // namespace
} // namespace granola_context_source_test
} // namespace brx
