// A changing line rises only where its words changed: the part the old and
// the new words share at the start and the end stands still.
#include "ui/Kit.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(ChangedPart, OnlyTheWordsThatChangedMove) {
    struct Case {
        const char16_t* before;
        const char16_t* after;
        const char16_t* head;
        const char16_t* was;
        const char16_t* now;
        const char16_t* tail;
    };
    const Case cases[] = {
        // The space before the number goes with it.
        {u"Tuesday · 3 left", u"Tuesday · 2 left", u"Tuesday ·", u" 3", u" 2", u" left"},
        {u"Tuesday · 10 left", u"Tuesday · 9 left", u"Tuesday ·", u" 10", u" 9", u" left"},
        {u"9 left", u"10 left", u"", u"9", u"10", u" left"},
        {u"Today", u"You\u2019re done for today.", u"", u"Today", u"You\u2019re done for today.", u""},
        {u"same", u"same", u"same", u"", u"", u""},
        // A character of two code units is never cut.
        {u"a \U0001F600", u"a \U0001F601", u"a", u" \U0001F600", u" \U0001F601", u""},
    };
    for (const Case& c : cases) {
        const QVariantMap part = Kit::changedPart(QString::fromUtf16(c.before), QString::fromUtf16(c.after));
        SCOPED_TRACE(QString::fromUtf16(c.after).toStdString());
        EXPECT_EQ(part.value("head").toString(), QString::fromUtf16(c.head));
        EXPECT_EQ(part.value("was").toString(), QString::fromUtf16(c.was));
        EXPECT_EQ(part.value("now").toString(), QString::fromUtf16(c.now));
        EXPECT_EQ(part.value("tail").toString(), QString::fromUtf16(c.tail));
    }
}

// A label that leads a wrapping line: outside words stay words, whatever
// markup they hold; the lead keeps its two spaces and its own ink.
TEST(LedText, EscapesBothPartsAndInksTheLead) {
    EXPECT_EQ(Kit::ledText(QString(), QColor(Qt::white), QStringLiteral("<b>Ship</b> & go")),
              QStringLiteral("&lt;b&gt;Ship&lt;/b&gt; &amp; go"));
    EXPECT_EQ(Kit::ledText(QStringLiteral("You <promised>  "), QColor::fromRgbF(1, 1, 1, 0.5), QStringLiteral("Send it")),
              QStringLiteral("<font color=\"#80ffffff\">You &lt;promised&gt;&nbsp; </font>Send it"));
}

} // namespace
} // namespace brx
