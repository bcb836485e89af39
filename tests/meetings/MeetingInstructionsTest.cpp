/*
 * Pins down the fixed instruction texts for calls and recap emails, so an edit to one has to be
 * repeated here. A table gives each text's size, line count and first line, and one loop checks
 * them all.
 */
#include "meetings/MeetingInstructions.h"

#include <gtest/gtest.h>

namespace brx::meetingInstructionsTest {
namespace {

// The instruction texts are fixed: their lengths in bytes, their first
// lines, and no line feed at their ends.
TEST(MeetingInstructions, TheTextsStandAsWritten) {
    struct Case {
        QString text;
        qsizetype bytes;
        int lines;
        const char* first;
    };
    const Case cases[] = {
        {meetings::callSummaryInstructions(), 829, 8,
         "You write up a call for the person who was on it, so they can read it in thirty seconds."},
        {meetings::callCommitmentsInstructions(), 1214, 12,
         "You read the transcript of a call and list the commitments that involve the user."},
        {meetings::recapEmailInstructions(), 1173, 10,
         "You read the recap a meeting tool emailed after a meeting and list the next steps that involve the user."},
    };
    for (const Case& c : cases) {
        // Counted in UTF-8, so a character outside ASCII adds two or more bytes.
        EXPECT_EQ(c.text.toUtf8().size(), c.bytes) << c.first;
        const QStringList lines = c.text.split(u'\n');
        EXPECT_EQ(lines.size(), c.lines) << c.first;
        EXPECT_EQ(lines.value(0), QString::fromUtf8(c.first));
        // The second line is blank, setting the opening sentence apart from the rest.
        EXPECT_TRUE(lines.value(1).isEmpty());
        EXPECT_FALSE(c.text.endsWith(u'\n'));
    }
    // The leading line feed in the pattern ties it to the start of a line, indent included.
    EXPECT_TRUE(meetings::callCommitmentsInstructions().contains(
        QStringLiteral("\n  PROMISE | the person it's for, by name or email | what the user will do")));
}

} // namespace
} // namespace brx::meetingInstructionsTest
