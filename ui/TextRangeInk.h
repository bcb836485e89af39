#pragma once

// Ranges of a text view's text drawn in an ink of their own, the text left
// as it is: the ink lies over the document's layout as a highlighter's does,
// so a plain-text view keeps its text exactly as given (nothing in it read
// as markup), selectable and copyable, and its other characters keep the
// view's own colour. The ranges and the ink are asked for at every pass, so
// they follow each new text; refresh() asks again when they change without
// the text changing.
//   Component.onCompleted: view.inkRanges(textDocument)

#include "ui/LookMarked.h"

#include <QColor>
#include <QSyntaxHighlighter>
#include <functional>
#include <vector>

class QTextDocument;

namespace brx {

class TextRangeInk : public QSyntaxHighlighter {
  public:
    // UTF-16 offsets into the document's plain text; a range past its end
    // is cut to it.
    using Ranges = std::function<std::vector<LookSpan>()>;
    using Ink = std::function<QColor()>;

    // Inks `document` (made its child: it lives as long as the document).
    TextRangeInk(QTextDocument* document, Ranges ranges, Ink ink);

    // Draws again when the ranges or the ink differ from those of the last
    // pass.
    void refresh();

  protected:
    void highlightBlock(const QString& text) override;

  private:
    void inkAll();

    Ranges ranges_;
    Ink ink_;
    // What the last pass drew.
    std::vector<LookSpan> inked_;
    QColor inkedColor_;
    bool inking_ = false;
};

} // namespace brx
