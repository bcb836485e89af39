#pragma once

// The questions of a message made to stand out: the text cleaned to one
// paragraph, and the first place of each question sentence in it marked. The
// marked text is given as spans, and as styled text (QML's Text.StyledText)
// in which every character of the message is escaped and the only markup is
// our own highlight span.

#include <QColor>
#include <QString>
#include <vector>

namespace brx::list {

// Markdown links as their labels alone, every run of white space as one
// space, trimmed.
QString cleanMessageText(const QString& text);

// The sentences of the cleaned text that hold a "?", in order, trimmed.
std::vector<QString> questionSentences(const QString& text);

// A stretch of the cleaned text, highlighted or not.
struct TextSpan {
    QString text;
    bool highlighted = false;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// The cleaned text in spans: the first occurrence of each question sentence
// highlighted; a question not found marks nothing.
std::vector<TextSpan> questionHighlightSpans(const QString& text);

// The spans as styled text; highlights on `highlight` in `ink`.
QString questionHighlighted(const QString& text, const QColor& highlight, const QColor& ink);

} // namespace brx::list
