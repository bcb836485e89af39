/*
 * Checks how the settings records are read from JSON and written back, by passing small documents
 * through decodeJson and encodeJson. The larger tests are tables: a row holds a document and the
 * error text it should give, where an empty text means that the document decodes. FixAutoStart
 * falls back to defaults for keys that are absent or null, while the stricter records must fail
 * and name the key. The last tests cover identity, grouping and the exact texts of the enums.
 */
#include "state/SettingsRecords.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

std::string text(const QByteArray& b) {
    return b.toStdString();
}

// FixAutoStart reads leniently: missing or null keys keep their defaults, an
// agent that names no coding agent gives none, a wrong JSON type fails.
TEST(FixAutoStart, ReadsLeniently) {
    struct Case {
        const char* json;
        const char* error; // empty: decodes
        std::optional<CodingAgent> agent;
        qint64 dailyCap;
        bool isOn;
    };
    // An unknown agent text is no error: "claude" and "ClaudeCode" both give no agent, and the
    // second still reads isOn as true. A dailyCap of 0 is a real value and stays 0; only an absent
    // or null key gives 5.
    const Case cases[] = {
        {"{}", "", std::nullopt, 5, false},
        {R"({"isOn":null,"agent":null,"dailyCap":null,"starts":null,"repo":null})", "", std::nullopt, 5,
         false},
        {R"({"agent":"claude"})", "", std::nullopt, 5, false},
        {R"({"agent":"ClaudeCode","isOn":true})", "", std::nullopt, 5, true},
        {R"({"agent":"codex","dailyCap":0})", "", CodingAgent::codex, 0, false},
        {R"({"dailyCap":"5"})", "dailyCap: expected a whole number, found text", std::nullopt, 5, false},
        {R"({"dailyCap":5.5})", "dailyCap", std::nullopt, 5, false},
        {R"({"agent":5})", "agent: expected text, found a number", std::nullopt, 5, false},
        {R"({"isOn":"yes"})", "isOn: expected true/false, found text", std::nullopt, 5, false},
        {R"({"delegate":{"id":"u1"}})", "delegate.name: missing", std::nullopt, 5, false},
        {R"({"starts":[1,"x"]})", "starts[1]: expected a number, found text", std::nullopt, 5, false},
        {"[]", "expected an object, found a list", std::nullopt, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto v = decodeJson<FixAutoStart>(c.json);
        if (*c.error) {
            ASSERT_FALSE(v);
            // Only the start of the message is compared, so a row may give just the key, as the
            // one for 5.5 does with "dailyCap".
            EXPECT_TRUE(v.error().message().startsWith(QLatin1String(c.error)))
                << v.error().message().toStdString();
            continue;
        }
        ASSERT_TRUE(v) << v.error().message().toStdString();
        EXPECT_EQ(v->agent, c.agent);
        EXPECT_EQ(v->dailyCap, c.dailyCap);
        EXPECT_EQ(v->isOn, c.isOn);
        // No row that decodes gives these four fields a value, so they must come out at their
        // defaults.
        EXPECT_FALSE(v->workflowConfirmed);
        EXPECT_TRUE(v->starts.empty());
        EXPECT_FALSE(v->delegate);
        EXPECT_FALSE(v->repo);
    }
}

TEST(FixAutoStart, WritesPresentKeysOnlyAndRoundTrips) {
    // The text is compared whole, so the order of the keys is fixed too. The unset agent, delegate
    // and repo leave no key behind, not even a null.
    EXPECT_EQ(text(*encodeJson(FixAutoStart{})),
              R"({"isOn":false,"dailyCap":5,"workflowConfirmed":false,"starts":[]})");

    FixAutoStart full;
    full.isOn = true;
    full.agent = CodingAgent::cursor;
    full.delegate = LinearAgentUser{QStringLiteral("u1"), QStringLiteral("Charlie")};
    full.dailyCap = 2;
    full.workflowConfirmed = true;
    // Both numbers are exact in binary, so their JSON text is exact as well and can be compared
    // letter for letter.
    full.starts = {Timestamp{1.5}, Timestamp{-12.25}};
    full.repo = QStringLiteral("acme/api");
    const auto json = encodeJson(full);
    ASSERT_TRUE(json);
    EXPECT_EQ(text(*json),
              R"({"isOn":true,"agent":"cursor","delegate":{"id":"u1","name":"Charlie"},"dailyCap":2,)"
              R"("workflowConfirmed":true,"starts":[1.5,-12.25],"repo":"acme/api"})");
    const auto back = decodeJson<FixAutoStart>(*json);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, full);
    // Records that compare equal must also hash equal, or a lookup by hash would miss them.
    EXPECT_EQ(hashOf(*back), hashOf(full));

    FixAutoStart other = full;
    // Only repo differs now, which shows that equality takes it into account.
    other.repo.reset();
    EXPECT_FALSE(other == full);
}

TEST(SettingsRecords, StrictRecordsNeedTheirKeys) {
    struct Case {
        const char* json;
        const char* error;
    };
    // An absent key and a null one both fail, but with different messages: "missing" and "missing
    // (null)".
    const Case trackers[] = {
        {R"({"tracker":"github","id":"acme/api","name":"API"})", ""},
        {R"({"tracker":"gitlab","id":"acme/api","name":"API"})", "tracker: unknown value \"gitlab\""},
        {R"({"tracker":"linear","id":"T1"})", "name: missing"},
        {R"({"tracker":"linear","id":null,"name":"x"})", "id: missing (null)"},
    };
    for (const Case& c : trackers) {
        SCOPED_TRACE(c.json);
        const auto v = decodeJson<FixTracker>(c.json);
        // A document that decodes gives a null QString, which Qt treats as equal to the empty text
        // of the row. Errors are compared whole here, not by their start.
        EXPECT_EQ(v ? QString() : v.error().message(), QLatin1String(c.error));
    }
    // Only learned may be left out or null. When it is present with the wrong type it still fails
    // the record.
    const Case words[] = {
        {R"({"heard":"Jon","write":"John"})", ""},
        {R"({"heard":"Jon","write":"John","learned":null})", ""},
        {R"({"heard":"Jon"})", "write: missing"},
        {R"({"heard":"Jon","write":"John","learned":"today"})", "learned: expected a number, found text"},
    };
    for (const Case& c : words) {
        SCOPED_TRACE(c.json);
        const auto v = decodeJson<DictationWord>(c.json);
        EXPECT_EQ(v ? QString() : v.error().message(), QLatin1String(c.error));
    }
    // Read on its own, the record reports "name"; inside FixAutoStart the same error carries the
    // path "delegate.name".
    const auto user = decodeJson<LinearAgentUser>(R"({"id":"u1"})");
    ASSERT_FALSE(user);
    EXPECT_EQ(user.error().message(), QStringLiteral("name: missing"));
}

TEST(MeetingSlackChannel, BothFieldsAreOptional) {
    // An absent key and a null one must give the same record, equal to a default one.
    for (const char* json : {"{}", R"({"channel":null,"place":null})"}) {
        const auto v = decodeJson<MeetingSlackChannel>(json);
        ASSERT_TRUE(v);
        EXPECT_EQ(*v, MeetingSlackChannel{});
    }
    EXPECT_EQ(text(*encodeJson(MeetingSlackChannel{})), "{}");
    const MeetingSlackChannel c{QStringLiteral("C1"), std::nullopt};
    EXPECT_EQ(text(*encodeJson(c)), R"({"channel":"C1"})");
    EXPECT_FALSE(c == MeetingSlackChannel{});
}

TEST(DictationWord, IdentityIgnoresCaseButEqualityDoesNot) {
    const DictationWord a{QStringLiteral("Jon"), QStringLiteral("John"), std::nullopt};
    const DictationWord b{QStringLiteral("jON"), QStringLiteral("John"), std::nullopt};
    // The id comes from the heard text in lower case: "Jon" and "jON" both give "jon".
    EXPECT_EQ(a.id(), b.id());
    EXPECT_EQ(a.id(), QStringLiteral("jon"));
    EXPECT_FALSE(a == b);
    DictationWord c = a;
    // learned takes part in equality, although a and c hear and write the same.
    c.learned = Timestamp{3};
    EXPECT_FALSE(a == c);
}

TEST(DictationWord, GroupsByWrittenTextInFirstSeenOrder) {
    auto word = [](const char* heard, const char* write) {
        return DictationWord{QString::fromUtf8(heard), QString::fromUtf8(write), std::nullopt};
    };
    EXPECT_TRUE(DictationWordGroup::grouped({}).empty());

    // "John" is seen first and collects words 0 and 2, although "cube" stands between them. Within
    // a group the words keep their input order.
    const std::vector<DictationWord> words = {word("jon", "John"), word("cube", "Kube"), word("jonn", "John"),
                                              word("JOHN", "john")};
    const auto groups = DictationWordGroup::grouped(words);
    const std::vector<DictationWordGroup> expected = {
        {QStringLiteral("John"), {words[0], words[2]}},
        {QStringLiteral("Kube"), {words[1]}},
        {QStringLiteral("john"), {words[3]}}, // exact text: case matters
    };
    EXPECT_EQ(groups, expected);
}

TEST(SettingsEnums, TextsAreExactAndCaseSensitive) {
    EXPECT_EQ(enumFromText<MorningSummaryChannel>(u"Email"), std::nullopt);
    EXPECT_EQ(enumFromText<MorningSummaryChannel>(u"email"), MorningSummaryChannel::email);
    EXPECT_EQ(enumText(HeadsUpWhen::meetingsOnly), QStringLiteral("meetingsOnly"));
    EXPECT_EQ(enumText(DictationHoldKey::rightControl), QStringLiteral("rightControl"));
    // The counts change when a value is added to or removed from an enum, so they must be updated
    // together with it.
    EXPECT_EQ(enumCount<HeadsUpWhen>(), 3u);
    EXPECT_EQ(enumCount<DictationHoldKey>(), 3u);
    EXPECT_EQ(enumCount<MorningSummaryChannel>(), 3u);
}

} // namespace
} // namespace brx
