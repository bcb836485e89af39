#pragma once

// The pure rules of learning from the user's corrections: where the dictated
// text lies in a field, what changed in it, and whether a change is the fix
// of a misheard word or an ordinary edit. Positions and lengths count UTF-16
// code units (as the desktop's accessibility interface is read); word counts
// and key lengths count characters.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace brx::speech {

struct FieldRange {
    qsizetype start = 0;
    qsizetype end = 0;
    friend bool operator==(const FieldRange&, const FieldRange&) = default;
};

// What became of the dictated text between two reads of the field.
struct FieldChange {
    enum class Kind { same, lost, moved, edit };
    Kind kind = Kind::same;
    // Where the dictated text lies now (moved, edit).
    FieldRange range;
    // The affected words before and after (edit).
    QString heard;
    QString write;
    bool startsSentence = false;
    static FieldChange of(Kind kind, FieldRange range) { return {kind, range, {}, {}, false}; }
    friend bool operator==(const FieldChange&, const FieldChange&) = default;
};

// Where `typed` lies in `text`: right before the caret end when it ends
// there, else its last occurrence; none for an empty `typed`.
std::optional<FieldRange> locateTyped(const QString& typed, const QString& text, std::optional<qsizetype> caret);

// The change from `before` to `after` for the dictated text at `range` of
// `before`.
FieldChange compareField(const QString& before, const QString& after, FieldRange range);

// The parts of `text` between white space.
QStringList fixWords(const QString& text);
// Folded without case and accents, lowered, letters only.
QString letterKey(const QString& text);
// A rough key of how a letter key sounds ("philip" and "phillip": "falap").
QString soundKey(const QString& letters);
// The edit distance over characters: an insertion, a deletion, a
// substitution or a swap of two neighbouring characters costs one each.
int editDistance(const QString& a, const QString& b);

// Whether changing `heard` to `write` fixes a misheard word. `isRealWord`
// answers for one word.
bool isFix(const QString& heard, const QString& write, bool startsSentence,
           const std::function<bool(const QString&)>& isRealWord);

// The spell checker's answer for `word` with punctuation stripped at both
// ends (an empty rest is a real word): English (en_US) through hunspell.
// Without a dictionary every word counts as real, so nothing is learned.
bool isRealEnglishWord(const QString& word);

} // namespace brx::speech
