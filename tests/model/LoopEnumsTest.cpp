/*
 * Pins the JSON texts of LoopSource, LoopKind and LoopStatus against lists kept by hand in this
 * test. The lists follow declaration order, and expectTexts walks them by index to check text,
 * reading and hash. EnumHolder then carries the same cases through a whole record, including the
 * errors for bad values. Adding, renaming or moving a case means changing its list too.
 */
#include "model/LoopEnums.h"
#include "foundation/CodecImpl.h"

#include <gtest/gtest.h>

namespace brx {

namespace {

// The three enumerations as fields of a record, the way entries hold them.
struct EnumHolder {
// The field order here is also the order of the keys in the written JSON, which a test below
// compares as exact text.
#define ENUMHOLDER_FIELDS(F) F(LoopSource, source) F(LoopKind, kind) F(LoopStatus, status)
    BRX_FIELDS(ENUMHOLDER_FIELDS)
};
BRX_RECORD(EnumHolder)
BRX_RECORD_IMPL(EnumHolder, ENUMHOLDER_FIELDS)

const std::vector<const char*> kSources = {"gmail",   "slack",  "github",   "claudeCode", "codex",
                                           "granola", "linear", "calendar", "added",      "cursor"};
// The position in the list is the numeric value of the case: "followUp" at index 1 has to be
// LoopKind(1).
const std::vector<const char*> kKinds = {"reply",   "followUp", "review",  "approval", "question",
                                         "waiting", "promise",  "handoff", "recap",    "reminder"};
const std::vector<const char*> kStatuses = {"open", "sending", "done"};

// The expected hash, from a fresh Hasher fed nothing but the text.
std::uint64_t textHash(const char* text) {
    Hasher h;
    h.feedText(QString::fromLatin1(text));
    return h.finish();
}

// Goes through the codec's own hashing. Matching textHash means the hash depends on the text and
// not on the number, so reordering cases leaves hashes as they were.
template <class E> std::uint64_t caseHash(E e) {
    Hasher h;
    codec::hashValue(h, e);
    return h.finish();
}

// Every case in declaration order has its text, reads back from it, and
// hashes as its text does.
template <class E> void expectTexts(const std::vector<const char*>& texts) {
    // Stops before the loop if a case was added or removed without updating the list. It leaves
    // only this function, so the other enumerations are still checked.
    ASSERT_EQ(enumCount<E>(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Works only while the cases are numbered from 0 without gaps.
        const E e = E(i);
        EXPECT_EQ(enumText(e), QString::fromLatin1(texts[i]));
        EXPECT_EQ(enumFromText<E>(QString::fromLatin1(texts[i])), e) << texts[i];
        EXPECT_EQ(caseHash(e), textHash(texts[i])) << texts[i];
    }
}

TEST(LoopEnums, CasesHaveTheirTextsInOrderAndHashAsTheirTexts) {
    expectTexts<LoopSource>(kSources);
    expectTexts<LoopKind>(kKinds);
    expectTexts<LoopStatus>(kStatuses);
}

// Near misses in letter case, underscores and surrounding spaces must all be refused: the text is
// neither trimmed nor folded.
TEST(LoopEnums, TextsMatchExactlyAndCaseSensitively) {
    for (const char* text : {"ClaudeCode", "claude_code", "", "claudecode", " claudeCode", "Gmail"})
        EXPECT_FALSE(enumFromText<LoopSource>(QString::fromLatin1(text))) << '"' << text << '"';
    for (const char* text : {"followup", "FollowUp", "follow_up", "followUp "})
        EXPECT_FALSE(enumFromText<LoopKind>(QString::fromLatin1(text))) << '"' << text << '"';
    for (const char* text : {"Open", "closed", ""})
        EXPECT_FALSE(enumFromText<LoopStatus>(QString::fromLatin1(text))) << '"' << text << '"';
    EXPECT_EQ(enumFromText<LoopSource>(u"claudeCode"), LoopSource::claudeCode);
    EXPECT_EQ(enumFromText<LoopKind>(u"followUp"), LoopKind::followUp);
}

TEST(LoopEnums, EveryCaseWritesAndReadsBackInARecord) {
    // The longest list sets the number of rounds and shorter ones wrap around. With lists of 10,
    // 10 and 3, round 4 takes codex, question and, as 4 % 3 is 1, sending.
    const std::size_t n = std::max({kSources.size(), kKinds.size(), kStatuses.size()});
    for (std::size_t i = 0; i < n; ++i) {
        EnumHolder h;
        h.source = LoopSource(i % kSources.size());
        h.kind = LoopKind(i % kKinds.size());
        h.status = LoopStatus(i % kStatuses.size());
        const auto text = encodeJson(h);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->toStdString(), std::string(R"({"source":")") + kSources[i % kSources.size()] +
                                           R"(","kind":")" + kKinds[i % kKinds.size()] + R"(","status":")" +
                                           kStatuses[i % kStatuses.size()] + R"("})");
        const auto back = decodeJson<EnumHolder>(*text);
        ASSERT_TRUE(back) << text->toStdString();
        EXPECT_EQ(*back, h);
        EXPECT_EQ(hashOf(*back), hashOf(h));
    }
}

TEST(LoopEnums, AnUnknownTextFailsTheRecordThatHoldsIt) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each text has one bad value, which fails the record instead of falling back to a default.
    // The number 1 is refused although it is a valid position in the source list.
    const Case cases[] = {
        {R"({"source":"ClaudeCode","kind":"reply","status":"open"})",
         R"(source: unknown value "ClaudeCode")"},
        {R"({"source":"gmail","kind":"followup","status":"open"})", R"(kind: unknown value "followup")"},
        {R"({"source":"gmail","kind":"reply","status":""})", R"(status: unknown value "")"},
        {R"({"source":1,"kind":"reply","status":"open"})", "source: expected text, found a number"},
    };
    for (const Case& c : cases) {
        const auto h = decodeJson<EnumHolder>(QByteArray(c.json));
        ASSERT_FALSE(h) << c.json;
        EXPECT_EQ(h.error().message().toStdString(), c.error);
    }
}

} // namespace

} // namespace brx
