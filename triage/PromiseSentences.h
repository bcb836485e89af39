#pragma once

// The sentences of a text in which the writer commits to doing something
// ("I'll send the deck by Friday."), found by text rules alone.

#include <QString>
#include <optional>
#include <vector>

namespace brx::triage {

// `sentence`: the whole sentence; `what`: the promised action; `due`: the due
// words, "ASAP" for an action asked at once; `before`: up to two sentences
// right before it, joined by one space.
struct PromiseSentence {
    QString sentence;
    QString what;
    std::optional<QString> due;
    QString before;
    friend bool operator==(const PromiseSentence&, const PromiseSentence&) = default;
};

// The sentences of a text, trimmed, in order, none empty: a line break ends
// one, and so does ".", "!", "?" or ";" before white space or the end.
std::vector<QString> splitSentences(QStringView text);

// At most one commitment per sentence, "I'll …" before "we'll …" before
// "let me …", and within one of these those with due words first.
//
// Still missing: reading the action and its due words with the parser of
// owed items, and making a vague "get back to you" concrete from the
// sentence before. Until then the action is the clause as written (without
// its subject) and the only due words read are "ASAP".
std::vector<PromiseSentence> findPromiseSentences(QStringView text);

} // namespace brx::triage
