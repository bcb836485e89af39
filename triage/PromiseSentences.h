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
// one (a carriage return and line feed together end one), and so does ".",
// "!", "?" or ";" before white space or the end.
std::vector<QString> splitSentences(QStringView text);

// At most one commitment per sentence, "I'll …" before "we'll …" before
// "let me …", and within one of these those with due words first. The
// action and its due words are read as a thing owed (triage/OwedLines.h);
// a vague "get back to you" is made concrete by the sentence before.
std::vector<PromiseSentence> findPromiseSentences(QStringView text);

// The action with a vague "get back to you", "follow up" or "let you know"
// replaced by what the last sentence of `before` says the writer needs,
// wants or would like to do ("I need to check the numbers with finance."
// gives "Check the numbers with finance"); otherwise the action unchanged.
QString refineVaguePromise(const QString& action, QStringView before);

} // namespace brx::triage
