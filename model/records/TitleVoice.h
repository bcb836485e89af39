#pragma once

// The voice in which a line is shown to the user, and the word-by-word
// rewriting of first- and second-person words into it: "I'll send you the
// deck", written by the user to Jane, reads "You'll send Jane the deck".

#include <QString>

#include <optional>
#include <vector>

namespace brx {

struct Loop;

struct TitleVoice {
    enum class Kind {
        // Another person's words in the first person: "I" reads "they".
        they,
        // The user's own words, or words about "the user": "I" reads "you".
        you,
        // The user's words to `name`: "I" reads "you", "you" reads "they" or
        // the person's first name.
        addressedTo,
    };
    Kind kind = Kind::you;
    QString name; // the addressee's display name, for addressedTo only

    static TitleVoice theirs() { return {Kind::they, {}}; }
    static TitleVoice yours() { return {Kind::you, {}}; }
    static TitleVoice addressed(QString name) { return {Kind::addressedTo, std::move(name)}; }

    friend bool operator==(const TitleVoice&, const TitleVoice&) = default;
};

// The voice in which the entry's title is reworded for the user; none when
// the title is shown as it is.
std::optional<TitleVoice> titleVoice(const Loop& loop);

// The text reworded word by word for the reader in that voice.
QString rewritePronouns(QStringView text, const TitleVoice& voice);

struct WordSegment {
    QString text;
    bool isWord = false;

    friend bool operator==(const WordSegment&, const WordSegment&) = default;
};

// The text cut into words (runs of letters, joined inside by an apostrophe)
// and the text between them; the texts joined give back the input. For
// tests: the rules below read the same segments as views of the text.
std::vector<WordSegment> splitWordSegments(QStringView text);

// True when `name` stands in the text as a whole word, without regard to case.
bool containsWord(QStringView text, QStringView name);

// True when the text addresses its reader as "you" ("thank you" aside).
bool speaksToYou(QStringView text);

} // namespace brx
