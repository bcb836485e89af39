#include "ui/TextRangeInk.h"

#include <QMetaObject>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <algorithm>
#include <utility>

namespace brx {

TextRangeInk::TextRangeInk(QTextDocument* document, Ranges ranges, Ink ink)
    : QSyntaxHighlighter(document), ranges_(std::move(ranges)), ink_(std::move(ink)) {
    // A highlighter given a document holds back every pass until its first
    // one, put off to the event loop; that pass is taken now, so a text set
    // before the loop turns is inked too.
    QMetaObject::invokeMethod(this, "_q_delayedRehighlight", Qt::DirectConnection);
    // A text set afresh is not always passed over whole (a document's
    // setPlainText reports only what it removed): each change inks the
    // whole text again, which is short.
    connect(document, &QTextDocument::contentsChanged, this, &TextRangeInk::inkAll);
    refresh();
}

void TextRangeInk::refresh() {
    const std::vector<LookSpan> ranges = ranges_ ? ranges_() : std::vector<LookSpan>();
    const QColor ink = ink_ ? ink_() : QColor();
    if (ranges != inked_ || ink != inkedColor_)
        inkAll();
}

void TextRangeInk::inkAll() {
    if (inking_)
        return;
    inking_ = true;
    rehighlight();
    inking_ = false;
}

void TextRangeInk::highlightBlock(const QString& text) {
    // Asked afresh: a new text is inked as its own ranges say.
    inked_ = ranges_ ? ranges_() : std::vector<LookSpan>();
    inkedColor_ = ink_ ? ink_() : QColor();
    if (!inkedColor_.isValid())
        return;
    QTextCharFormat format;
    format.setForeground(inkedColor_);
    const int from = currentBlock().position();
    const int to = from + int(text.size());
    for (const LookSpan& range : inked_) {
        const int start = std::max(range.start, from);
        const int end = std::min(range.end, to);
        if (start < end)
            setFormat(start - from, end - start, format);
    }
}

} // namespace brx
