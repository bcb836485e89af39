#include "model/LoopAsk.h"

#include "model/Loop.h"

#include "tests/support/LoopFixtures.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(LoopAskTest, TheAskLineOfAMailReadsItsMarkdownAsPlainText) {
    struct Case {
        Loop::Source source;
        QString message;
        QString ask;
    } cases[] = {
        // A mail's message is kept as light Markdown: the line shows what
        // the sender wrote, not the escapes.
        {Loop::Source::gmail, QStringLiteral("Hi,\n\nCan you check report\\_v2 \\[draft\\]?"),
         QStringLiteral("Can you check report_v2 [draft]?")},
        {Loop::Source::gmail, QStringLiteral("Could you confirm the \\*\\*final budget\\*\\* by Friday?"),
         QStringLiteral("Could you confirm the **final budget** by Friday?")},
        // Other sources keep plain text as it stands.
        {Loop::Source::slack, QStringLiteral("is report\\_v2 ready?"), QStringLiteral("is report\\_v2 ready?")},
    };
    for (const Case& c : cases) {
        Loop l = test::loop(QStringLiteral("c1"), Loop::Kind::reply, c.source);
        l.title = QStringLiteral("Report");
        l.counterpart = QStringLiteral("Bo Lind");
        l.message = c.message;
        EXPECT_EQ(askLine(l), c.ask) << c.message.toStdString();
    }
}

} // namespace
} // namespace brx
