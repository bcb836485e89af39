#pragma once

// One sentence made of phrases, some of them bold, as the styled text a view
// draws (QML's Text.StyledText). Every character of the phrases is escaped;
// the only markup is our own <b>.

#include <QString>
#include <QVariantList>
#include <vector>

namespace brx::list {

// One part of a sentence: its text (spaces included) and whether it is bold.
struct Phrase {
    QString text;
    bool strong = false;
    friend bool operator==(const Phrase&, const Phrase&) = default;
};

// The phrases joined with nothing between them; strong ones in <b>, touching
// strong phrases as one bold run.
QString sentenceStyledText(const std::vector<Phrase>& phrases);

// The phrases as the maps a view's SentenceText draws: "text" and "strong".
QVariantList sentencePhraseMaps(const std::vector<Phrase>& phrases);

} // namespace brx::list
