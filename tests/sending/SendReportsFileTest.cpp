// The send-reports file as it is written and read: required keys, absent
// optionals left out, the step by its text, and a bad entry failing the whole
// file.

#include "model/records/SendReportsFile.h"

#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::str;

TEST(SendReportsFile, WritesAndReadsBackExactly) {
    // One report under a named claim, one bare report, a may-have-gone entry
    // without a claim as older files hold it, and one with the post and the
    // recipients that may have gone: every optional present once, absent
    // once.
    const char* json =
        R"({"reports":[)"
        R"({"card":"c1","step":"unconfirmed","name":{"send":"s1","attempt":"a1","expiresIn":120,"op":"o1"},)"
        R"("sentId":"m1","rfcMessageId":"<x@y>","account":"acc","at":12.5},)"
        R"({"card":"c2","step":"release","name":{"send":"s2","attempt":"a2","expiresIn":90.5},"at":13})"
        R"(],"mayHaveGone":[{"card":"c3","op":"o3","account":"acc","rfcMessageId":"<z@y>","since":14.25,)"
        R"("what":"handoff:ana@x.com"},{"card":"c4","since":15,"what":"recap:ana@x.com",)"
        R"("post":{"channel":"C1","thread":"1.5","text":"Next steps"},"to":[{"name":"Ana","email":"ana@x.com"}]},)"
        R"({"card":"c5","since":16,"post":{"channel":"D2","text":"Hi"}}]})";
    const auto file = decodeJson<SendReportsFile>(QByteArray(json));
    ASSERT_TRUE(file) << str(file.error().message());
    ASSERT_EQ(file->reports.size(), 2u);
    EXPECT_EQ(file->reports[0].step, SendReport::Step::unconfirmed);
    EXPECT_EQ(file->reports[1].step, SendReport::Step::release);
    ASSERT_TRUE(file->reports[1].name);
    EXPECT_FALSE(file->reports[1].name->op);
    EXPECT_FALSE(file->reports[1].sentId);
    EXPECT_FALSE(file->mayHaveGone.at(0).name);
    EXPECT_FALSE(file->mayHaveGone.at(0).post);
    EXPECT_EQ(file->mayHaveGone.at(1).post, (MayHaveGone::Post{"C1", QStringLiteral("1.5"), "Next steps"}));
    EXPECT_EQ(file->mayHaveGone.at(1).to, (std::vector<EmailAddress>{{"Ana", "ana@x.com"}}));

    const auto text = encodeJson(*file);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->toStdString(), std::string(json));

    // Empty lists are still written.
    EXPECT_EQ(encodeJson(SendReportsFile{})->toStdString(), R"({"reports":[],"mayHaveGone":[]})");
}

TEST(SendReportsFile, AFileWithABadEntryIsNotReadAtAll) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"({"reports":[]})", "mayHaveGone: missing"},
        {R"({"reports":[{"card":"c","step":"sent"}],"mayHaveGone":[]})", "reports[0].at: missing"},
        {R"({"reports":[{"card":"c","step":"gone","at":1}],"mayHaveGone":[]})", "reports[0].step"},
        {R"({"reports":[{"card":"c","step":"sent","at":1,"name":{"send":"s","attempt":"a"}}],"mayHaveGone":[]})",
         "reports[0].name.expiresIn: missing"},
        {R"({"reports":[],"mayHaveGone":[{"card":"c"}]})", "mayHaveGone[0].since: missing"},
        {R"({"reports":[],"mayHaveGone":[{"since":1}]})", "mayHaveGone[0].card: missing"},
    };
    for (const Case& c : cases) {
        const auto file = decodeJson<SendReportsFile>(QByteArray(c.json));
        ASSERT_FALSE(file) << c.json;
        EXPECT_TRUE(file.error().message().startsWith(QString::fromUtf8(c.error)))
            << c.json << " gave " << str(file.error().message());
    }
}

} // namespace
} // namespace brx
