// Ranges of a document inked over its layout: ranges across a line break
// and past the end, the document's text untouched, and the ink following
// new ranges and new text.
#include "tests/support/Text.h"
#include "ui/TextRangeInk.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::str;

// Each character of `document`, "x" where it is inked in `ink`, "." where
// not; "|" between blocks.
QString inked(QTextDocument& document, const QColor& ink) {
    QString out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            out += u'|';
        for (int i = 0; i < block.length() - 1; ++i) {
            bool on = false;
            for (const QTextLayout::FormatRange& range : block.layout()->formats())
                on = on || (i >= range.start && i < range.start + range.length &&
                            range.format.foreground().color() == ink);
            out += on ? u'x' : u'.';
        }
    }
    return out;
}

TEST(TextRangeInk, InksItsRangesAcrossBlocksAndFollowsNewRangesAndText) {
    QTextDocument document;
    document.setPlainText(QStringLiteral("ab<i>\ncd&e"));
    const QColor ink(Qt::red);
    std::vector<LookSpan> ranges{{1, 7}, {9, 40}};
    auto* inking = new TextRangeInk(&document, [&ranges] { return ranges; }, [&ink] { return ink; });
    EXPECT_EQ(str(inked(document, ink)), ".xxxx|x..x") << "a range past the end is cut to it";
    EXPECT_EQ(document.toPlainText(), QStringLiteral("ab<i>\ncd&e"));

    ranges = {{0, 2}};
    inking->refresh();
    EXPECT_EQ(str(inked(document, ink)), "xx...|....");

    // A new text takes the ranges as they stand when it comes.
    ranges = {{2, 4}};
    document.setPlainText(QStringLiteral("Is it? Yes."));
    EXPECT_EQ(str(inked(document, ink)), "..xx.......");
}

} // namespace
} // namespace brx
