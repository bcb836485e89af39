#pragma once

// The chat views' layout numbers, in points, and text steps, for QML.

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace brx::chat {

class ChatLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The text steps (GlassType) for Theme.textSize, and the glyph step
    // (GlassGlyph) for Theme.glyphSize: each follows the desktop's text size,
    // text never below 11 points, glyphs without a floor.
    //   font.pointSize: Theme.textSize(ChatLook.bodyType, Theme.typeSize) * Theme.pointScale
    Q_PROPERTY(int headingType READ headingType CONSTANT) // 15 at the usual size
    Q_PROPERTY(int titleType READ titleType CONSTANT)     // 13.5
    Q_PROPERTY(int bodyType READ bodyType CONSTANT)       // 13
    Q_PROPERTY(int smallType READ smallType CONSTANT)     // 12
    Q_PROPERTY(int chipType READ chipType CONSTANT)       // 11.5
    Q_PROPERTY(int glyph READ glyph CONSTANT)             // 10
    // The pane.
    Q_PROPERTY(int headerLeading READ headerLeading CONSTANT)
    Q_PROPERTY(int headerTrailing READ headerTrailing CONSTANT)
    Q_PROPERTY(int headerVertical READ headerVertical CONSTANT)
    Q_PROPERTY(int fullSide READ fullSide CONSTANT)
    Q_PROPERTY(int compactSide READ compactSide CONSTANT)
    Q_PROPERTY(int emptyPadding READ emptyPadding CONSTANT)
    Q_PROPERTY(int transcriptSide READ transcriptSide CONSTANT)
    Q_PROPERTY(int transcriptVertical READ transcriptVertical CONSTANT)
    Q_PROPERTY(int compactTranscriptVertical READ compactTranscriptVertical CONSTANT)
    Q_PROPERTY(int rowSpacing READ rowSpacing CONSTANT)
    Q_PROPERTY(int compactLeast READ compactLeast CONSTANT)
    Q_PROPERTY(int boxPadding READ boxPadding CONSTANT)
    Q_PROPERTY(int compactBoxTop READ compactBoxTop CONSTANT)
    // Bubbles and answers.
    Q_PROPERTY(int bubbleRadius READ bubbleRadius CONSTANT)
    Q_PROPERTY(int bubbleSide READ bubbleSide CONSTANT)
    Q_PROPERTY(int bubbleVertical READ bubbleVertical CONSTANT)
    Q_PROPERTY(int mineInset READ mineInset CONSTANT)
    Q_PROPERTY(int answerInset READ answerInset CONSTANT)
    Q_PROPERTY(double mineOpacity READ mineOpacity CONSTANT)
    Q_PROPERTY(double answerOpacity READ answerOpacity CONSTANT)
    // Chips.
    Q_PROPERTY(int chipSide READ chipSide CONSTANT)
    Q_PROPERTY(int chipVertical READ chipVertical CONSTANT)
    Q_PROPERTY(int chipLogo READ chipLogo CONSTANT)
    Q_PROPERTY(double chipWash READ chipWash CONSTANT)
    Q_PROPERTY(double chipHoverWash READ chipHoverWash CONSTANT)
    Q_PROPERTY(int suggestionSide READ suggestionSide CONSTANT)
    Q_PROPERTY(int suggestionVertical READ suggestionVertical CONSTANT)
    // The box.
    Q_PROPERTY(int boxRadius READ boxRadius CONSTANT)
    Q_PROPERTY(int boxLeading READ boxLeading CONSTANT)
    Q_PROPERTY(int boxTrailing READ boxTrailing CONSTANT)
    Q_PROPERTY(int boxVertical READ boxVertical CONSTANT)
    Q_PROPERTY(double boxWash READ boxWash CONSTANT)
    Q_PROPERTY(double boxFocusWash READ boxFocusWash CONSTANT)
    Q_PROPERTY(int boxLines READ boxLines CONSTANT)
    Q_PROPERTY(int roundButton READ roundButton CONSTANT)
    // The picker.
    Q_PROPERTY(int pickerWidth READ pickerWidth CONSTANT)
    Q_PROPERTY(int pickerRowPadding READ pickerRowPadding CONSTANT)
    Q_PROPERTY(int pickerLogo READ pickerLogo CONSTANT)
    Q_PROPERTY(int pickerRadius READ pickerRadius CONSTANT)
    // The agreement card.
    Q_PROPERTY(int cardPadding READ cardPadding CONSTANT)
    Q_PROPERTY(int cardRadius READ cardRadius CONSTANT)
    Q_PROPERTY(double cardWash READ cardWash CONSTANT)
    // The waiting dots.
    Q_PROPERTY(int dot READ dot CONSTANT)
    Q_PROPERTY(int dotsHeight READ dotsHeight CONSTANT)
    Q_PROPERTY(double dotLit READ dotLit CONSTANT)
    Q_PROPERTY(double dotDim READ dotDim CONSTANT)
    Q_PROPERTY(int dotStepMs READ dotStepMs CONSTANT)

  public:
    using QObject::QObject;

    // Text steps.
    static int headingType();
    static int titleType();
    static int bodyType();
    static int smallType();
    static int chipType();
    static int glyph();
    // The pane.
    static int headerLeading() { return 16; }
    static int headerTrailing() { return 10; }
    static int headerVertical() { return 9; }
    static int fullSide() { return 14; }
    static int compactSide() { return 2; }
    static int emptyPadding() { return 16; }
    static int transcriptSide() { return 16; }
    static int transcriptVertical() { return 14; }
    static int compactTranscriptVertical() { return 4; }
    static int rowSpacing() { return 12; }
    static int compactLeast() { return 48; }
    static int boxPadding() { return 12; }
    static int compactBoxTop() { return 8; }
    // Bubbles and answers.
    static int bubbleRadius() { return 14; }
    static int bubbleSide() { return 12; }
    static int bubbleVertical() { return 7; }
    static int mineInset() { return 40; }
    static int answerInset() { return 24; }
    static double mineOpacity() { return 0.16; }
    static double answerOpacity() { return 0.12; }
    // Chips.
    static int chipSide() { return 8; }
    static int chipVertical() { return 4; }
    static int chipLogo() { return 11; }
    static double chipWash() { return 0.10; }
    static double chipHoverWash() { return 0.16; }
    static int suggestionSide() { return 10; }
    static int suggestionVertical() { return 5; }
    // The box.
    static int boxRadius() { return 12; }
    static int boxLeading() { return 12; }
    static int boxTrailing() { return 5; }
    static int boxVertical() { return 4; }
    static double boxWash() { return 0.07; }
    static double boxFocusWash() { return 0.10; }
    static int boxLines() { return 6; }
    static int roundButton() { return 26; }
    // The picker.
    static int pickerWidth() { return 300; }
    static int pickerRowPadding() { return 10; }
    static int pickerLogo() { return 18; }
    static int pickerRadius() { return 9; }
    // The agreement card.
    static int cardPadding() { return 12; }
    static int cardRadius() { return 12; }
    static double cardWash() { return 0.08; }
    // The waiting dots.
    static int dot() { return 6; }
    static int dotsHeight() { return 16; }
    static double dotLit() { return 0.7; }
    static double dotDim() { return 0.3; }
    static int dotStepMs() { return 400; }

    // The rich text a selectable answer block draws: `styled`, the escaped
    // inline markup of one block (ui/InlineMarkdown.h), with its links in
    // `link` and 2 points between its lines. Nothing is added but our own
    // style; the block's text stays the escaped markup it came as.
    Q_INVOKABLE QString answerMarkup(const QString& styled, const QColor& link) const;
};

} // namespace brx::chat
