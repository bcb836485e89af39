/*
 * Checks how a card's title is turned to speak to the user, in three stages that build on each
 * other. First a card's id, kind and promise decide whose words the title holds, then the pronouns
 * are rewritten for that voice, and the helpers that split text into words and find a first name
 * are tested on their own. The tests are table-driven: a row holds an input and its expected
 * result, and the loop below prints the input when a row fails. No state passes between tests, so
 * rows can be added or reordered freely.
 */
#include "model/records/TitleVoice.h"

#include "model/Loop.h"
#include "model/records/PersonFirstName.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx::title_voice_test {
namespace {

using test::q;
using test::str;

// Turns the optional voice into plain text, so the tables can hold expected voices as strings and
// a failing row reads clearly. The name is part of the text for addressedTo, so the right kind
// with the wrong person fails as well.
std::string describe(const std::optional<TitleVoice>& v) {
    if (!v) return "none";
    switch (v->kind) {
    case TitleVoice::Kind::they:
        return "they";
    case TitleVoice::Kind::you:
        return "you";
    case TitleVoice::Kind::addressedTo:
        return "addressedTo " + v->name.toStdString();
    }
    // Reached only when kind holds a value outside the three cases above. A new kind without a
    // case here would show up as "?" in the failing row.
    return "?";
}

// Builds a card that qualifies for a voice: it has a promise, no connector, and a counterpart to
// address. Tests vary the id or spoil one field at a time, so the other fields have to stay valid
// or a "none" would prove nothing.
Loop promiseCard(const char* id, LoopKind kind = LoopKind::promise) {
    Loop loop;
    loop.id = q(id);
    loop.source = LoopSource::gmail;
    loop.kind = kind;
    loop.title = q("I'll send you the deck");
    loop.counterpart = q("Jane Doe");
    // An empty PromiseRef is enough, because what counts here is that a promise is present.
    // Without this line the rows below that expect a voice would get "none".
    loop.promise = PromiseRef{};
    return loop;
}

// ----- Which voice a card's title takes

TEST(TitleVoice, VoiceOfACard) {
    // The id's prefix does most of the choosing, and the kind matters only for some prefixes.
    // "owed:email:1" gives "they" for both kinds, while "promise:wrote:1" needs the promise kind
    // to be addressed to Jane. The longer prefixes must win over the short ones: "owed:1" is
    // "you", but "owed:slack:1" is "they".
    struct Row {
        const char* id;
        LoopKind kind;
        const char* voice;
    } rows[] = {
        {"promise:wrote:1", LoopKind::promise, "addressedTo Jane Doe"},
        {"promise:slack:1", LoopKind::promise, "addressedTo Jane Doe"},
        {"promise:wrote:1", LoopKind::followUp, "none"}, // not a promise card: no rule after 3 fits
        {"promise:recap:1", LoopKind::promise, "you"},
        {"promise:1", LoopKind::promise, "you"},
        {"added:1", LoopKind::promise, "you"},
        {"owed:email:1", LoopKind::followUp, "they"},
        {"owed:slack:1", LoopKind::followUp, "they"},
        {"owed:email:1", LoopKind::promise, "they"},
        {"owed:1", LoopKind::followUp, "you"},
        {"gmail:1", LoopKind::followUp, "none"},
        {"quiet:1", LoopKind::promise, "none"},
        {"health:1", LoopKind::promise, "none"},
        {"nonotes:recap:1", LoopKind::promise, "none"},
        {"update:1", LoopKind::promise, "none"},
        {"circleback:1", LoopKind::promise, "none"},
        {"candidate:1", LoopKind::promise, "none"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(describe(titleVoice(promiseCard(row.id, row.kind))), row.voice)
            << row.id << " " << int(row.kind);
}

// Each block starts from a card that would have a voice and changes one field, so the "none" can
// come from that field alone. A missing promise, a connector, a fix and a reworded title each rule
// a voice out.
TEST(TitleVoice, NoVoiceWithoutAPlainPromise) {
    Loop noPromise = promiseCard("promise:1");
    noPromise.promise = std::nullopt;
    EXPECT_EQ(describe(titleVoice(noPromise)), "none");

    Loop withConnector = promiseCard("owed:1");
    withConnector.connector = ConnectorRef{};
    EXPECT_EQ(describe(titleVoice(withConnector)), "none");

    Loop fix = promiseCard("promise:1");
    fix.promise->fixes = CustomerReport::bug;
    EXPECT_EQ(describe(titleVoice(fix)), "none");

    Loop reworded = promiseCard("promise:wrote:1");
    reworded.promise->reworded = true;
    EXPECT_EQ(describe(titleVoice(reworded)), "none");
    // Turning the flag back brings the voice back, which shows that the flag itself was the cause
    // and not the id or the counterpart.
    reworded.promise->reworded = false;
    EXPECT_EQ(describe(titleVoice(reworded)), "addressedTo Jane Doe");
}

// ----- Rewriting

struct RewriteRow {
    // The voice is stored by value, so a row keeps its own copy of the name to address.
    TitleVoice voice;
    const char* in;
    const char* out;
};

TEST(TitleVoice, RewritePronouns) {
    const TitleVoice they = TitleVoice::theirs();
    const TitleVoice you = TitleVoice::yours();
    // Only the first name reaches the text: "Jane Doe" is written as "Jane".
    const TitleVoice jane = TitleVoice::addressed(q("Jane Doe"));
    const TitleVoice team = TitleVoice::addressed(q("Acme Support"));
    const RewriteRow rows[] = {
        // Someone else's words.
        {they, "I'll send the deck tomorrow. My notes follow",
         "They'll send the deck tomorrow. Their notes follow"},
        {they, "I am late", "They are late"},
        {they, "Then I was late", "Then they were late"},
        {they, "Send me my copy myself", "Send them their copy themselves"},
        {they, "I-95 was closed", "I-95 was closed"},
        {they, "Thank you, I'm in", "Thank you, they're in"},
        // The user's own words, and words about "the user".
        {you, "The user's notes are ready", "Your notes are ready"},
        {you, "Remind the user", "Remind you"},
        {you, "the user is away", "You are away"},
        {you, "Tell the user has landed", "Tell you have landed"},
        {you, "the users", "the users"},
        {you, "the user, is", "You, are"},
        {you, "I was there; mine is done", "You were there; yours is done"},
        {you, "I\u2019ll send it", "You\u2019ll send it"},
        {you, "Call ME", "Call you"},
        {you, "I-95 was closed", "I-95 was closed"},
        {you, "Done! i'll call", "Done! You'll call"},
        {you, "Done.  \tI'll call", "Done.  \tYou'll call"},
        {you, "Note\nI'll call", "Note\nyou'll call"}, // a line break does not start a sentence
        // The user's words to Jane.
        {jane, "I'll send you the deck", "You'll send Jane the deck"},
        {jane, "Happy to help you and your team", "Happy to help Jane and their team"},
        {jane, "Send you your deck", "Send Jane their deck"},
        {jane, "Send your deck to you", "Send Jane's deck to them"},
        {jane, "Let me know if you need more", "Let you know if they need more"},
        {jane, "Hope you can join", "Hope they can join"}, // a verb after "you"
        {jane, "Great to see you", "Great to see Jane"},   // nothing after "you": an object
        {jane, "Thank you", "Thank you"},
        {jane, "See you guys Monday", "See them Monday"},
        {jane, "you both should come", "They should come"},
        {jane, "Jane, I'll call you", "Jane, you'll call them"},
        {jane, "you\u2019re right, it's yours", "They\u2019re right, it's theirs"},
        {jane, "Hope you'd like it yourself", "Hope they'd like it themselves"},
        {jane, "y'all ready", "They ready"},
        {jane, "Will ping y'all", "Will ping them"},
        {jane, "I-95 was closed", "I-95 was closed"},
        {team, "I'll get back to you", "You'll get back to them"},
        {team, "Sending your refund", "Sending their refund"},
        // Nothing to cut.
        {you, "", ""},
        {jane, "123 -- !", "123 -- !"},
    };
    for (const RewriteRow& row : rows)
        EXPECT_EQ(str(rewritePronouns(q(row.in), row.voice)), row.out)
            << describe(row.voice) << ": " << row.in;
}

// The flag in a segment says whether it is a word. An apostrophe, straight or curly, belongs to a
// word only between two letters, so "rock'n'roll'" gives up its last one. U+1D400 takes two UTF-16
// units in a QString and still has to count as one letter, or the word around it would break
// apart.
TEST(TitleVoice, SplitWordSegmentsGivesBackTheText) {
    struct Row {
        const char* in;
        std::vector<WordSegment> segments;
    } rows[] = {
        {"", {}},
        {"123 !", {{q("123 !"), false}}},
        {"I\u2019ll go-now",
         {{q("I\u2019ll"), true}, {q(" "), false}, {q("go"), true}, {q("-"), false}, {q("now"), true}}},
        {"rock'n'roll'", {{q("rock'n'roll"), true}, {q("'"), false}}},
        {" Zoë3x", {{q(" "), false}, {q("Zoë"), true}, {q("3"), false}, {q("x"), true}}},
        {"a\U0001D400b'\u2019c", {{q("a\U0001D400b"), true}, {q("'\u2019"), false}, {q("c"), true}}},
    };
    for (const Row& row : rows) {
        const auto segments = splitWordSegments(q(row.in));
        EXPECT_EQ(segments, row.segments) << row.in;
        QString joined;
        for (const WordSegment& seg : segments)
            joined += seg.text;
        // Joining the segments must give the input back exactly. A rewrite that swaps single words
        // relies on this to leave spaces and punctuation as they were.
        EXPECT_EQ(str(joined), row.in);
    }
}

// containsWord ignores case and matches whole words, so "Janet" does not contain "Jane", and an
// empty word is never found. speaksToYou skips the "you" of "thank you" but goes on looking:
// "thank you, and you too" is true because of its second "you". The possessives "your" and "yours"
// do not count.
TEST(TitleVoice, ContainsWordAndSpeaksToYou) {
    EXPECT_TRUE(containsWord(q("Jane, I'll call"), q("jane")));
    EXPECT_TRUE(containsWord(q("call JANE."), q("Jane")));
    EXPECT_FALSE(containsWord(q("Janet called"), q("Jane")));
    EXPECT_FALSE(containsWord(q("Mary-Jane called"), q("Jane"))); // a hyphen joins the word
    EXPECT_TRUE(containsWord(q("Mary-Jane called"), q("mary-jane")));
    EXPECT_FALSE(containsWord(q("anything"), q("")));

    const std::pair<const char*, bool> rows[] = {
        {"Can you check", true},
        {"You'll love it", true},
        {"y'all ready", true},
        {"Thank you so much", false},
        {"your call", false},
        {"it is yours", false},
        {"thank you, and you too", true},
        {"Do it yourself", true},
        {"you\u2019re next", true},
        {"", false},
    };
    for (const auto& [text, expected] : rows)
        EXPECT_EQ(speaksToYou(q(text)), expected) << text;
}

// ----- First names

TEST(PersonFirstName, FromNamesAndAddresses) {
    // When found is false, name still holds something fit to show: the trimmed input, or the name
    // with its bracket cut off, as "Acme Support (Tickets)" gives "Acme Support". An address
    // yields a name only if its local part splits into usable words, so "JaneDoe" works and "jdoe"
    // does not.
    struct Row {
        const char* in;
        const char* name;
        bool found;
    } rows[] = {
        {"", "", false},
        {" \t ", "", false},
        {"jane.doe@example.com", "Jane", true},
        {"JaneDoe@example.com", "Jane", true},
        {"jane_doe+news@example.com", "Jane", true},
        {" \tJANE.DOE@example.com ", "Jane", true},
        {"jdoe@example.com", "jdoe@example.com", false},
        {"info@example.com", "info@example.com", false},
        {"support.team@example.com", "support.team@example.com", false},
        {"no-reply@example.com", "no-reply@example.com", false},
        {"j.doe@example.com", "j.doe@example.com", false},
        {"hello.jane@example.com", "hello.jane@example.com", false},
        {"Doe, Jane", "Jane", true},
        {"Dr. Jane Doe", "Jane", true},
        {"Dr Smith", "Dr Smith", false},
        {"JANE DOE", "Jane", true},
        {"jane doe", "Jane", true},
        {"Mary-Jane Watts", "Mary-Jane", true},
        {"JEAN-LUC Picard", "Jean-Luc", true},
        {"McKay", "McKay", true},
        {"\u00c9LODIE Durand", "\u00c9lodie", true},
        {"Jane Doe (Acme)", "Jane", true},
        {"Jane Doe | Acme", "Jane", true},
        {"Acme Support (Tickets)", "Acme Support", false},
        {"Acme Inc.", "Acme Inc.", false},
        {"Newsletter", "Newsletter", false},
        {"Newsletter Desk", "Newsletter Desk", false},
        {"J. Smith", "J. Smith", false},
        {"Smith, Dr.", "Smith, Dr.", false},
        {"Dr. Jane", "Dr. Jane", false}, // the last token after a title is a surname
        {"Doe, Jane Ann", "Jane", true},
        {"\"Jane\" Doe", "Jane", true},
    };
    for (const Row& row : rows) {
        const PersonFirstName got = personFirstName(q(row.in));
        EXPECT_EQ(str(got.name), row.name) << row.in;
        EXPECT_EQ(got.found, row.found) << row.in;
    }
}

TEST(PersonFirstName, WordHelpers) {
    // A name word needs at least two letters, and a hyphen or apostrophe must stand between
    // letters. That is why "a-b" passes while "J", "-Jane" and "Jane-" fail.
    const std::pair<const char*, bool> nameWords[] = {
        {"Jo", true},        {"J", false},     {"O'Neil", true}, {"O\u2019Neil", true},
        {"Mary-Jane", true}, {"-Jane", false}, {"Jane-", false}, {"a-b", true},
        {"Jane2", false},    {"", false},      {"Zoë", true},    {"Jane Doe", false},
    };
    for (const auto& [word, expected] : nameWords)
        EXPECT_EQ(isNameWord(q(word)), expected) << word;

    // Words in one case are recased part by part, but mixed case is taken as deliberate, so
    // "McKay" stays and does not become "Mckay".
    const std::pair<const char*, const char*> capitals[] = {
        {"JEAN-LUC", "Jean-Luc"}, {"jean-luc", "Jean-Luc"},       {"McKay", "McKay"},
        {"-jean", "-Jean"},       {"\u00c9LODIE", "\u00c9lodie"}, {"", ""},
    };
    for (const auto& [in, out] : capitals)
        EXPECT_EQ(str(capitalizeName(q(in))), out) << in;

    // A split falls only where a capital directly follows a small letter. "aBC" therefore splits
    // once, and "jane2Doe" stays whole because a digit stands before the capital.
    const std::pair<const char*, QStringList> camel[] = {
        {"janeDoe", {q("jane"), q("Doe")}},
        {"JANE", {q("JANE")}},
        {"", {}},
        {"jane2Doe", {q("jane2Doe")}},
        {"aBC", {q("a"), q("BC")}},
        {"\u00e9lodieDurand", {q("\u00e9lodie"), q("Durand")}},
    };
    for (const auto& [in, parts] : camel)
        EXPECT_EQ(splitCamelCase(q(in)), parts) << in;
}

} // namespace
} // namespace brx::title_voice_test
