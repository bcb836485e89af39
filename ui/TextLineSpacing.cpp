/*
 * Sets a fixed distance between the lines of every block in a document, once at the call and again
 * after each change to its contents.
 */
#include "ui/TextLineSpacing.h"

#include <QObject>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace brx {

void spaceTextLines(QTextDocument* document, double spacing, QObject* context) {
    if (!document)
        return;
    // The captured document pointer stays good inside the slot: the document is the sender, so the
    // connection ends with it.
    const auto apply = [document, spacing] {
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            QTextBlockFormat format = block.blockFormat();
            if (format.lineHeightType() == QTextBlockFormat::LineDistanceHeight && format.lineHeight() == spacing)
                continue;
            format.setLineHeight(spacing, QTextBlockFormat::LineDistanceHeight);
            QTextCursor cursor(block);
            cursor.joinPreviousEditBlock();
            cursor.setBlockFormat(format);
            cursor.endEditBlock();
        }
    };
    // Setting a format changes the text again: the second pass finds
    // nothing to do.
    QObject::connect(document, &QTextDocument::contentsChanged, context, apply);
    apply();
}

} // namespace brx
