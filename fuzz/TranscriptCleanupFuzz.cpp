// Feeds arbitrary text to the transcript clean-up, with learned words taken
// from the input as well (they come from what the user typed in other
// applications). The input is UTF-8 lines: the first is the transcript, each
// further pair of lines one learned word (heard, then write). Nothing may
// crash; the result of dropping fillers is trimmed; spoken breaks never make
// the text longer than two line feeds per character; learned words whose
// heard and write are equal change nothing; and a word whose heard phrase is
// the whole (trimmed) text replaces all of it, whatever characters it holds.
#include "fuzz/FuzzCheck.h"
#include "speech/TranscriptCleanup.h"

#include <QStringList>

using namespace brx;
using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = input.split(QLatin1Char('\n'));
    const QString& text = lines.front();
    std::vector<DictationWord> words;
    std::vector<DictationWord> unchanged;
    for (qsizetype i = 1; i + 1 < lines.size(); i += 2) {
        words.push_back(DictationWord{lines[i], lines[i + 1], std::nullopt});
        unchanged.push_back(DictationWord{lines[i], lines[i], std::nullopt});
    }

    const QString dropped = speech::dropFillers(text);
    check(dropped == dropped.trimmed());
    const QString broken = speech::applySpokenBreaks(dropped);
    check(broken.size() <= 2 * text.size() + 2);
    speech::applyWords(words, broken);
    speech::cleanUpTranscript(text, words);

    // Replacing phrases by themselves, matched ignoring case, keeps the text
    // as it is only when case folding does not change lengths; the phrases
    // written as heard are the lowered text's own.
    const QString lowered = text.toLower();
    std::vector<DictationWord> lowerWords;
    for (const DictationWord& w : unchanged)
        lowerWords.push_back(DictationWord{w.heard.toLower(), w.heard.trimmed().toLower(), std::nullopt});
    // (Long texts may run out of the matching time, which also leaves them.)
    if (lowered.size() == text.size()) check(speech::applyWords(lowerWords, lowered) == lowered);

    const QString whole = text.trimmed();
    if (!whole.isEmpty() && whole == text && whole.size() < 2000) {
        const QString got = speech::applyWords({DictationWord{whole, QStringLiteral("X"), std::nullopt}}, whole);
        check(got == QLatin1String("X"));
    }
    return 0;
}
