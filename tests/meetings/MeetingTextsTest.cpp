/*
 * Checks how a meeting record is stored as JSON and turned into text: transcript, summary
 * sections, search text, copied text and the merge of the microphone and call tracks. Small
 * builders make turns and a minimal record, and each test passes them to one or two functions and
 * compares the whole result. Most of the rules sit in tables of cases, where a label or the input
 * itself is printed on failure. The tests share no state, so they can run in any order.
 */
#include "model/records/MeetingRecord.h"

#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx::meetingTextsTest {
namespace {

using test::q;
using test::str;

MeetingTurn turn(MeetingSpeaker speaker, double start, double end, const char* text) {
    return MeetingTurn{speaker, start, end, q(text)};
}

// The smallest valid record: no attendees, no turns and every optional field unset. Tests add just
// the part they examine, so whatever else shows up in an output comes from that part.
MeetingRecord bare() {
    MeetingRecord r;
    r.id = q("6f1c2f34-1e0b-4d52-9a8e-2b8b1d0f6a11");
    r.title = q("Design review");
    r.start = Timestamp{0};
    r.end = Timestamp{1800};
    return r;
}

TEST(MeetingRecordJson, OptionalFieldsLeftOutAndDatesFrom2001AndEveryOtherKeyRequired) {
    MeetingRecord r = bare();
    r.turns = {turn(MeetingSpeaker::you, 0, 1.5, "hello")};
    const QByteArray json = *encodeJson(r);
    // Unset optional fields must leave no key behind, not even a null one, so the raw text is
    // searched for the names.
    for (const char* absent : {"summary", "notes", "promisesRead", "confirmedByMe"})
        EXPECT_FALSE(json.contains(absent)) << absent << " in " << json.toStdString();
    auto back = decodeJson<MeetingRecord>(json);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, r);
    // Stored dates count seconds from the start of 2001 in UTC, so a stored 0 is 978307200 in Unix
    // time.
    EXPECT_EQ(back->start.unixSeconds(), 978307200.0);

    // Shows that equality reaches into the turns: a difference of 0.1 s in one end time is enough.
    // Without this, the round-trip check above could pass on a comparison that ignores them.
    MeetingRecord other = r;
    other.turns[0].end = 1.6;
    EXPECT_FALSE(other == r);

    struct Case {
        const char* why;
        const char* json;
    };
    // Each text has a single thing wrong, so a refusal can be put down to it. A missing list is an
    // error even though an empty one is accepted.
    const Case broken[] = {
        {"no turns", R"({"id":"a","title":"t","start":0,"end":1,"attendees":[]})"},
        {"no attendees", R"({"id":"a","title":"t","start":0,"end":1,"turns":[]})"},
        {"a speaker of neither side",
         R"({"id":"a","title":"t","start":0,"end":1,"attendees":[],"turns":[{"speaker":"me","start":0,"end":1,"text":"x"}]})"},
    };
    for (const Case& c : broken)
        EXPECT_FALSE(decodeJson<MeetingRecord>(QByteArray(c.json)).has_value()) << c.why;
    // The counterpart of the last refused text: only the speaker differs, which proves that the
    // value "me" was the cause.
    EXPECT_TRUE(decodeJson<MeetingRecord>(QByteArray(
                    R"({"id":"a","title":"t","start":0,"end":1,"attendees":[],"turns":[{"speaker":"them","start":0,"end":1,"text":"x"}]})"))
                    .has_value());
}

TEST(MeetingText, TranscriptNamesEachSideOnItsOwnLine) {
    EXPECT_EQ(MeetingRecord::transcriptText({turn(MeetingSpeaker::you, 0, 1, "Hi there"),
                                             turn(MeetingSpeaker::them, 1, 2, "Hello")}),
              q("You: Hi there\nThem: Hello"));
    // No turns give empty text, with no speaker label or stray line break.
    EXPECT_EQ(MeetingRecord::transcriptText({}), QString());
}

TEST(MeetingText, SummarySectionsFromMarkedLines) {
    // Builds the expected sections from plain literals, so that the table below stays readable
    // beside its input.
    auto sections = [](std::vector<std::pair<const char*, std::vector<const char*>>> list) {
        MeetingSummary out;
        for (auto& [heading, points] : list) {
            MeetingSummarySection s{q(heading), {}};
            for (const char* p : points)
                s.points.push_back(q(p));
            out.push_back(s);
        }
        return out;
    };
    struct Case {
        const char* text;
        MeetingSummary sections;
    };
    // A point needs a dash, star or bullet followed by a space; numbered lines, prose and empty
    // points are dropped. Points before the first heading go under "Summary", and a heading
    // without points, such as "Next steps", vanishes. Indentation and outer spaces do not matter,
    // and a lone carriage return or a Unicode line separator ends a line just as a newline does.
    const Case cases[] = {
        {"## Decisions\n- Ship Friday\nWe talked a lot.\n* Keep the beta", sections({{"Decisions", {"Ship Friday", "Keep the beta"}}})},
        {"- First\n\u2022 Second\n# Next steps\n# Owners\n  -   Ann  ", sections({{"Summary", {"First", "Second"}}, {"Owners", {"Ann"}}})},
        {"###\n1. numbered\n-no space\n-  \n\t# \tTabbed\r\n- a\r- b\u2028- c", sections({{"Tabbed", {"a", "b", "c"}}})},
        {"", {}},
        {"Just a sentence.", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeetingRecord::summarySections(q(c.text)), c.sections) << c.text;
}

TEST(MeetingText, SearchTextHoldsNamesSummaryAndWordsButNoAddresses) {
    MeetingRecord r = bare();
    r.attendees = {MeetingPerson{q("Ann Lee"), q("ann@example.com"), std::nullopt, std::nullopt}};
    r.turns = {turn(MeetingSpeaker::them, 0, 1, "The Budget is tight")};
    r.notes = q("Call Bob");
    r.summary = MeetingSummary{MeetingSummarySection{q("Risks"), {q("Late Vendor")}}};
    // Everything is lowercased and joined by spaces in a fixed order: title, notes, attendee
    // names, spoken words, then each summary heading with its points.
    EXPECT_EQ(MeetingRecord::searchText(r), q("design review call bob ann lee the budget is tight risks late vendor"));
    EXPECT_FALSE(MeetingRecord::searchText(r).contains(q("example.com")));
    // The trailing space comes from joining the title to notes that are not there; the other
    // missing parts add nothing.
    EXPECT_EQ(MeetingRecord::searchText(bare()), q("design review "));
}

TEST(MeetingText, CopyTextBlocks) {
    MeetingRecord full = bare();
    full.summary = MeetingSummary{MeetingSummarySection{q("Decisions"), {q("Ship"), q("Test")}},
                                  MeetingSummarySection{q("Risks"), {q("Vendor")}}};
    full.notes = q("Bring the slides");
    MeetingRecord emptyNotes = bare();
    // Sets the optional to an empty string, which is not the same as leaving it unset: the notes
    // heading then appears with nothing under it, while an unset field drops the whole block.
    emptyNotes.notes = QString();
    struct Case {
        const char* why;
        MeetingRecord record;
        TextList yours, theirs;
        const char* text;
    };
    // Blocks keep one order, with a blank line between them: title, summary sections, notes, your
    // promises, their promises. An empty list leaves out its heading too, and the text ends
    // without a line break after the last point.
    const Case cases[] = {
        {"title alone", bare(), {}, {}, "Design review"},
        {"empty notes still shown", emptyNotes, {}, {}, "Design review\n\nYour notes\n"},
        {"every block", full, {q("Send the deck")}, {q("Review it"), q("Book a room")},
         "Design review\n\nDecisions\n- Ship\n- Test\n\nRisks\n- Vendor\n\nYour notes\nBring the slides\n\n"
         "You said you'd do\n- Send the deck\n\nThey said they'd do\n- Review it\n- Book a room"},
        {"theirs without yours", bare(), {}, {q("Call back")}, "Design review\n\nThey said they'd do\n- Call back"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(str(MeetingRecord::copyText(c.record, c.yours, c.theirs)), c.text) << c.why;
}

TEST(MeetingText, MergeDropsMicrophoneEchoesOfTheCall) {
    using S = MeetingSpeaker;
    // The call turn the first cases are measured against: six words, from second 10 to second 14.
    const MeetingTurn six = turn(S::them, 10, 14, "we should ship the new build");
    struct Case {
        const char* why;
        MeetingTurns you, them, merged;
    };
    // A microphone turn goes when it has at least three words, overlaps a call turn widened by 2
    // s, and at least 70% of its words occur there. An end at 8 only touches 10 - 2 and is kept;
    // 8.01 overlaps. Seven words of ten drop the turn, six keep it. In the vowel-sign case two of
    // three is 67%, so it stays, whereas four of five would be 80% and drop it. Repeats count on
    // the microphone side, so seven "yes" match a single one in the call.
    const Case cases[] = {
        {"one word is kept", {turn(S::you, 10, 11, "ship")}, {six},
         {turn(S::you, 10, 11, "ship"), six}},
        {"two words are kept", {turn(S::you, 10, 11, "Ship, build!")}, {six},
         {turn(S::you, 10, 11, "Ship, build!"), six}},
        {"an echo of six words is dropped", {turn(S::you, 11, 15, "We should ship the NEW build.")}, {six}, {six}},
        {"starting 2 s after the echo ends is no overlap", {turn(S::you, 4, 8, "we should ship the new build")}, {six},
         {turn(S::you, 4, 8, "we should ship the new build"), six}},
        {"just within 2 s overlaps", {turn(S::you, 4, 8.01, "we should ship the new build")}, {six}, {six}},
        {"seven of ten words drop it",
         {turn(S::you, 0, 5, "one two three four five six seven x y z")},
         {turn(S::them, 0, 5, "one two three four five six seven")},
         {turn(S::them, 0, 5, "one two three four five six seven")}},
        {"six of ten words keep it",
         {turn(S::you, 0, 5, "one two three four five six x y z w")},
         {turn(S::them, 0, 5, "one two three four five six seven")},
         {turn(S::you, 0, 5, "one two three four five six x y z w"), turn(S::them, 0, 5, "one two three four five six seven")}},
        {"a repeated word counts each time",
         {turn(S::you, 0, 5, "yes yes yes yes yes yes yes no no no")},
         {turn(S::them, 0, 5, "yes")},
         {turn(S::them, 0, 5, "yes")}},
        {"no call turns keep every microphone turn", {turn(S::you, 0, 5, "we should ship the new build")}, {},
         {turn(S::you, 0, 5, "we should ship the new build")}},
        {"the second overlapping call turn can drop it",
         {turn(S::you, 10, 12, "ship the new build")},
         {turn(S::them, 9, 11, "hello there everyone"), turn(S::them, 11, 13, "ship the new build")},
         {turn(S::them, 9, 11, "hello there everyone"), turn(S::them, 11, 13, "ship the new build")}},
        {"ordered by start, microphone first at a tie",
         {turn(S::you, 5, 6, "a")}, {turn(S::them, 3, 4, "b"), turn(S::them, 5, 6, "c")},
         {turn(S::them, 3, 4, "b"), turn(S::you, 5, 6, "a"), turn(S::them, 5, 6, "c")}},
        {"words are runs of letters and numbers in any script",
         {turn(S::you, 0, 2, "Größe: 42 café")}, {turn(S::them, 0, 2, "grösse größe 42 CAFÉ")},
         {turn(S::them, 0, 2, "grösse größe 42 CAFÉ")}},
        // Three words as a person reads them, two of them heard in the call:
        // not five words cut at the marks, four of them heard.
        {"a vowel sign is part of its word",
         {turn(S::you, 0, 2, "\u0915\u093F\u0924\u093E\u092C \u0915\u093F\u0924\u093E\u092C ok")},
         {turn(S::them, 0, 2, "\u0915\u093F\u0924\u093E\u092C")},
         {turn(S::you, 0, 2, "\u0915\u093F\u0924\u093E\u092C \u0915\u093F\u0924\u093E\u092C ok"),
          turn(S::them, 0, 2, "\u0915\u093F\u0924\u093E\u092C")}},
        {"an accent written apart is the word written whole",
         {turn(S::you, 0, 2, "we sent the re\u0301sume\u0301")}, {turn(S::them, 0, 2, "we sent the r\u00E9sum\u00E9")},
         {turn(S::them, 0, 2, "we sent the r\u00E9sum\u00E9")}},
    };
    // Comparing whole lists checks order as well as content, and also that call turns survive:
    // only the microphone side may lose any.
    for (const Case& c : cases)
        EXPECT_EQ(MeetingRecord::mergeTracks(c.you, c.them), c.merged) << c.why;
}

} // namespace
} // namespace brx::meetingTextsTest
