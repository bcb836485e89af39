// An agent's draft as a record: its JSON with the optional keys left out,
// its strict decoding, and the lines and labels that say where it goes.
#include "agents/AgentDraftTexts.h"
#include "model/records/RecipientLine.h"

#include <gtest/gtest.h>

namespace brx::agents {
namespace {

// An unset isNew is a third state beside true and false, and the JSON leaves it out.
AgentDraft::Recipient recipient(const char* name, const char* email, std::optional<bool> isNew = std::nullopt) {
    return AgentDraft::Recipient{QString::fromUtf8(name), QString::fromUtf8(email), isNew, std::nullopt};
}

// Sets no request id, thread, account or edit time, which the round trip relies on to see those
// keys left out. The quarter second in writtenAt is exact in binary, so it should come back
// unchanged.
AgentDraft email(AgentDraft::RecipientList to) {
    AgentDraft d;
    d.via = AgentDraft::Via::email;
    d.agent = LoopSource::claudeCode;
    d.project = QStringLiteral("api");
    d.text = QStringLiteral("The fix is live.");
    d.writtenAt = Timestamp{789000000.25};
    d.to = std::move(to);
    d.subject = QStringLiteral("Fix is live");
    return d;
}

// Without a place there is no Slack reference at all, not one with an empty place. The recipient
// list stays empty in either case.
AgentDraft slack(std::optional<QString> person, std::optional<QString> place) {
    AgentDraft d;
    d.via = AgentDraft::Via::slack;
    d.agent = LoopSource::codex;
    d.text = QStringLiteral("Deployed.");
    d.writtenAt = Timestamp{1};
    d.slackPerson = std::move(person);
    if (place) d.slack = SlackRef{QStringLiteral("C1"), QString(), std::nullopt, *place};
    return d;
}

TEST(AgentDraftRecord, RoundTripsWithOptionalsLeftOut) {
    const AgentDraft draft = email({recipient("Ann Lee", "ann@x.com"), recipient("", "bo@y.com", true)});
    const QByteArray json = encodeJson(draft).value();
    // The quotes make these match whole JSON strings such as keys, not parts of longer words. The
    // bare null at the end catches an optional written out as null, including Ann's unset isNew.
    for (const char* absent : {"\"original\"", "\"editedAt\"", "\"step\"", "\"requestID\"", "\"thread\"",
                               "\"slack\"", "\"slackPerson\"", "\"account\"", "\"instead\"", "null"})
        EXPECT_FALSE(json.contains(absent)) << absent << " in " << json.constData();
    const auto back = decodeJson<AgentDraft>(json);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, draft);
    EXPECT_EQ(hashOf(*back), hashOf(draft));
    // A change to editedAt alone must make two drafts unequal.
    AgentDraft edited = draft;
    edited.editedAt = Timestamp{789000001};
    EXPECT_FALSE(edited == draft);
}

TEST(AgentDraftRecord, DecodesStrictly) {
    // Holds the required keys that the rows don't vary, without braces, so a row can put its own
    // keys in front. The row without writtenAt has to spell out its whole object.
    const QByteArray base = R"("agent":"claudeCode","project":"","text":"hi","writtenAt":3)";
    struct Row {
        const char* what;
        QByteArray json;
        bool decodes;
    };
    // The list of recipients must be there even for Slack, where it is empty. A null optional
    // counts as absent and an unknown key is ignored, but one recipient without an email fails the
    // whole draft.
    const Row rows[] = {
        {"no to", "{\"via\":\"email\"," + base + "}", false},
        {"an empty to (Slack)", "{\"via\":\"slack\",\"to\":[]," + base + "}", true},
        {"an unknown channel", "{\"via\":\"mail\",\"to\":[]," + base + "}", false},
        {"a to of the wrong type", "{\"via\":\"email\",\"to\":\"a@b.co\"," + base + "}", false},
        {"null optionals and an unknown key",
         "{\"via\":\"email\",\"to\":[],\"subject\":null,\"slack\":null,\"extra\":1," + base + "}", true},
        {"no writtenAt", R"({"via":"email","to":[],"agent":"codex","project":"","text":"hi"})", false},
        {"a recipient without email", "{\"via\":\"email\",\"to\":[{\"name\":\"A\"}]," + base + "}", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(decodeJson<AgentDraft>(row.json).has_value(), row.decodes);
    }
}

TEST(AgentDraftTexts, SayWhereTheDraftGoes) {
    struct Row {
        const char* what;
        AgentDraft draft;
        const char* line;
        const char* shortLabel;
        const char* longLabel;
        const char* destination;
    };
    // Two recipients are both named; from three on, the line has the first and a count, so three
    // give "Ann and 2 others". The long label shortens a name to its first word, or an address to
    // the part before the "@". The destination leaves out a name that equals the address apart
    // from case. On Slack, a person decides the wording before the place does.
    const Row rows[] = {
        {"one known person", email({recipient("Ann Lee", "ann@x.com")}), "Ann Lee", "Send", "Send to Ann",
         "To Ann Lee <ann@x.com>"},
        {"a nameless first of two", email({recipient("", "bo@y.com"), recipient("Ann Lee", "ann@x.com")}),
         "bo@y.com and Ann Lee", "Send", "Send to 2 people", "To bo@y.com, Ann Lee <ann@x.com>"},
        {"three", email({recipient("Ann", "a@x.com"), recipient("Bo", "b@x.com"), recipient("Cy", "c@x.com")}),
         "Ann and 2 others", "Send", "Send to 3 people", "To Ann <a@x.com>, Bo <b@x.com>, Cy <c@x.com>"},
        {"a name that is the address apart from case", email({recipient("Ann@X.com", "ann@x.com")}), "Ann@X.com",
         "Send", "Send to Ann", "To ann@x.com"},
        {"no recipient", email({}), "", "Send", "Send to ", "To "},
        {"a Slack channel", slack(std::nullopt, QStringLiteral("#eng")), "#eng", "Post", "Post in #eng",
         "Posts in #eng"},
        {"a Slack person", slack(QStringLiteral("Ann Lee"), QStringLiteral("Direct message")), "Ann Lee", "Send",
         "Send to Ann", "Direct message to Ann Lee on Slack"},
        {"Slack with neither", slack(std::nullopt, std::nullopt), "Slack", "Post", "Send to Slack",
         "Posts in Slack"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(recipientLine(row.draft), QString::fromUtf8(row.line));
        // False asks for the short label and true for the long one.
        EXPECT_EQ(sendLabel(row.draft, false), QString::fromUtf8(row.shortLabel));
        EXPECT_EQ(sendLabel(row.draft, true), QString::fromUtf8(row.longLabel));
        EXPECT_EQ(destinationLine(row.draft), QString::fromUtf8(row.destination));
    }
}

// Only true counts as new: the unset address and the one marked false are both left out.
TEST(AgentDraftTexts, NewAddressesAreOnlyThoseMarkedNew) {
    const AgentDraft d =
        email({recipient("", "a@x.com", true), recipient("", "b@x.com"), recipient("", "c@x.com", false)});
    EXPECT_EQ(newAddresses(d), (TextList{QStringLiteral("a@x.com")}));
}

TEST(AgentDraftTexts, TitleIsTheFirstLineWithText) {
    // 45 letters, a space and 44 letters make 90 characters, so the title has to be cut.
    const QString long90 = QString(45, u'a') + u' ' + QString(44, u'b');
    struct Row {
        QString text;
        QString title;
    };
    // Blank lines are skipped, runs of spaces and tabs become one space, and the Unicode line and
    // paragraph separators end a line too. A longer line is cut to 80 characters before the
    // ellipsis: 45, a space and 34 of the second word. With 79 letters and " b", the cut falls
    // just after the space, which is dropped, leaving 79 and the ellipsis. Text with nothing but
    // blanks gives an empty title.
    const Row rows[] = {
        {QStringLiteral("\n  \r\n  Hi   Ann,\tthe fix\nis live"), QStringLiteral("Hi Ann, the fix")},
        {QStringLiteral("\u2028first\u2029second"), QStringLiteral("first")},
        {long90, QString(45, u'a') + u' ' + QString(34, u'b') + QStringLiteral("…")},
        {QString(79, u'a') + QStringLiteral(" b"), QString(79, u'a') + QStringLiteral("…")},
        {QStringLiteral(" \n "), QString()},
    };
    for (const Row& row : rows)
        EXPECT_EQ(titleFromText(row.text), row.title) << row.text.toStdString();
}

} // namespace
} // namespace brx::agents
