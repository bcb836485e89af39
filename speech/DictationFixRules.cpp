/*
 * Works out whether an edit made to typed text corrects misheard words. locateTyped gives the
 * range of the typed text in a field, compareField takes such a range and reduces two states of
 * the field to one changed stretch, and isFix judges the heard and written sides of that stretch.
 * isFix compares letters first, then a rough sound key, then edit distance. The functions hold no
 * state between calls, apart from the spelling dictionary behind isRealEnglishWord, which is
 * loaded once and used under a lock.
 */
#include "speech/DictationFixRules.h"

#include "foundation/TextCharacters.h"

#include <QFile>
#include <algorithm>
#include <hunspell.h>
#include <memory>
#include <mutex>
#include <vector>

namespace brx::speech {

namespace {

// Surrogates count as word units so that widening to whole words can't cut a pair in half;
// apostrophes and hyphens keep "don't" in one piece.
bool isWordUnit(QChar c) {
    return c.isLetterOrNumber() || c.isMark() || c == u'\'' || c == QChar(0x2019) || c == u'-' || c.isSurrogate();
}

bool isVowel(char32_t c) { return c == U'a' || c == U'e' || c == U'i' || c == U'o' || c == U'u'; }

} // namespace

std::optional<FieldRange> locateTyped(const QString& typed, const QString& text, std::optional<qsizetype> caret) {
    const qsizetype n = typed.size();
    if (n < 1) return std::nullopt;
    // Text that ends exactly at the caret wins over a later copy of the same words; without such a
    // match the last occurrence is taken.
    if (caret && *caret >= n && *caret <= text.size() && QStringView(text).sliced(*caret - n, n) == typed)
        return FieldRange{*caret - n, *caret};
    const qsizetype at = text.lastIndexOf(typed);
    if (at < 0) return std::nullopt;
    return FieldRange{at, at + n};
}

FieldChange compareField(const QString& before, const QString& after, FieldRange range) {
    using Kind = FieldChange::Kind;
    if (before == after) return FieldChange::of(Kind::same, range);
    const qsizetype start = range.start;
    const qsizetype end = range.end;
    // An empty or out-of-bounds range can't be followed. Past this check, the slices and index
    // reads below stay inside `before`.
    if (start < 0 || before.size() < end || start == end) return FieldChange::of(Kind::lost, range);

    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype p = 0;
    while (p < shorter && before[p] == after[p]) ++p;
    // The suffix may not reach into the prefix, or repeated letters would count twice: "aa" to "a"
    // gives p = 1 and s = 0.
    qsizetype s = 0;
    while (s < shorter - p && before[before.size() - 1 - s] == after[after.size() - 1 - s]) ++s;

    // The change lies at or after the range's end, so the range keeps its place. A change wholly
    // before it shifts both ends by `delta`, and one that crosses a border loses the range.
    if (p >= end) return FieldChange::of(Kind::moved, range);
    const qsizetype oldEnd = before.size() - s;
    const qsizetype delta = after.size() - before.size();
    if (start >= oldEnd) return FieldChange::of(Kind::moved, {start + delta, end + delta});
    if (p < start || end < oldEnd) return FieldChange::of(Kind::lost, range);

    qsizetype ws = p;
    while (ws > start && isWordUnit(before[ws - 1])) --ws;
    qsizetype we = oldEnd;
    while (we < end && isWordUnit(before[we])) ++we;

    // The returned range is in terms of `after`, so it can serve as the range for the next
    // comparison.
    FieldChange change = FieldChange::of(Kind::edit, {start, end + delta});
    change.heard = before.sliced(ws, we - ws).trimmed();
    change.write = after.sliced(ws, we + delta - ws).trimmed();
    qsizetype i = ws;
    while (i > 0 && (before[i - 1] == u' ' || before[i - 1] == u'\t')) --i;
    if (ws == 0 || i == 0) {
        change.startsSentence = true;
    } else {
        const QChar c = before[i - 1];
        change.startsSentence = c == u'.' || c == u'!' || c == u'?' || c == u'\n' || c == u'\r';
    }
    return change;
}

QStringList fixWords(const QString& text) { return text.simplified().split(u' ', Qt::SkipEmptyParts); }

// Decomposing first splits accents off as marks, which are then dropped along with digits, spaces
// and punctuation: "Zoë's" becomes "zoes". Text without letters gives an empty key.
QString letterKey(const QString& text) {
    const QString folded = text.normalized(QString::NormalizationForm_D).toCaseFolded().toLower();
    QString key;
    for (const char32_t c : folded.toUcs4())
        if (QChar::isLetter(c)) key += QString::fromUcs4(&c, 1);
    return key;
}

// Expects lower-case letters, as letterKey gives them. The swaps run in order over the whole
// string, so pairs such as "ck" must go before the single "c". Vowels then all become "a" and
// repeats collapse: "knight" and "night" both end as "nat".
QString soundKey(const QString& letters) {
    QString s = letters;
    static const std::pair<const char*, const char*> swaps[] = {
        {"ph", "f"}, {"ck", "k"}, {"gh", ""}, {"th", "t"}, {"wh", "w"}, {"kn", "n"},
        {"wr", "r"}, {"q", "k"},  {"x", "ks"}, {"z", "s"}, {"c", "k"},  {"y", "i"},
    };
    for (const auto& [from, to] : swaps) s.replace(QLatin1String(from), QLatin1String(to));

    std::u32string key;
    std::optional<char32_t> previous;
    bool first = true;
    for (const char32_t c : s.toUcs4()) {
        const bool atStart = first;
        first = false;
        if (c == U'h' && !atStart) continue;
        // `previous` holds the last letter kept before vowels are merged, so a "w" after any vowel
        // is dropped: "lowell" becomes "lal".
        if (c == U'w' && previous && isVowel(*previous)) continue;
        previous = c;
        const char32_t written = isVowel(c) ? U'a' : c;
        if (!key.empty() && key.back() == written) continue;
        key.push_back(written);
    }
    return QString::fromUcs4(key.data(), qsizetype(key.size()));
}

int editDistance(const QString& a, const QString& b) {
    const QList<uint> x = a.toUcs4();
    const QList<uint> y = b.toUcs4();
    if (x.isEmpty()) return int(y.size());
    if (y.isEmpty()) return int(x.size());
    // Three rows of the table: two letters swapped in place ("wrold" for
    // "world") look back two rows and count as one edit.
    const std::size_t width = std::size_t(y.size()) + 1;
    std::vector<int> before(width), previous(width), row(width);
    for (std::size_t j = 0; j < width; ++j) previous[j] = int(j);
    for (qsizetype i = 1; i <= x.size(); ++i) {
        row[0] = int(i);
        for (qsizetype j = 1; j <= y.size(); ++j) {
            const std::size_t at = std::size_t(j);
            const int cost = x[i - 1] == y[j - 1] ? 0 : 1;
            int best = std::min({previous[at] + 1, row[at - 1] + 1, previous[at - 1] + cost});
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
                best = std::min(best, before[at - 2] + 1);
            row[at] = best;
        }
        // After both swaps `previous` is the row just filled, `before` the one above it, and `row`
        // the oldest, free to be overwritten. The answer is therefore in `previous` when the loop
        // ends.
        std::swap(before, previous);
        std::swap(previous, row);
    }
    return previous.back();
}

bool isFix(const QString& heard, const QString& write, bool startsSentence,
           const std::function<bool(const QString&)>& isRealWord) {
    const QStringList heardWords = fixWords(heard);
    const QStringList writeWords = fixWords(write);
    if (heardWords.isEmpty() || heardWords.size() > 3 || writeWords.isEmpty() || writeWords.size() > 3) return false;
    if (characterCount(write) > 40 || heard == write) return false;

    const auto allReal = [&](const QStringList& words) { return std::all_of(words.begin(), words.end(), isRealWord); };
    // When both sides consist of real words, the edit counts as a change of wording, not a
    // mishearing.
    if (allReal(heardWords) && allReal(writeWords)) return false;

    const QString heardKey = letterKey(heard);
    const QString writeKey = letterKey(write);
    if (heardKey.isEmpty() || writeKey.isEmpty()) return false;
    if (heardKey == writeKey) {
        // Only capitals learned in the middle of a sentence: names and the like.
        return !startsSentence && heard == heard.toLower() && write != write.toLower() &&
               heardWords.size() == writeWords.size();
    }

    const qsizetype longest = std::max(characterCount(heardKey), characterCount(writeKey));
    const QString heardSound = soundKey(heardKey);
    const QString writeSound = soundKey(writeKey);
    const qsizetype heardSoundLength = characterCount(heardSound);
    const qsizetype writeSoundLength = characterCount(writeSound);
    // The minimum lengths keep short words from matching by chance, since sound keys throw away
    // much of the difference.
    if (heardSound == writeSound && heardSoundLength >= 2 && longest >= 4) return true;
    if (heardSoundLength >= 4 && writeSoundLength >= 4 && editDistance(heardSound, writeSound) <= 1) return true;
    // Allows about one edit in three letters: 2 edits in 6 letters pass (0.33), 2 in 5 do not
    // (0.4).
    if (longest >= 4) return double(editDistance(heardKey, writeKey)) / double(longest) <= 0.34;
    return false;
}

namespace {

// Debian's hunspell-en-us dictionary, loaded on first use.
Hunhandle* englishDictionary() {
    struct Dictionary {
        Hunhandle* handle = nullptr;
        ~Dictionary() {
            if (handle)
                Hunspell_destroy(handle);
        }
    };
    // Initialised once per process, so files missing at the first call leave the handle null until
    // a restart.
    static const Dictionary dictionary = [] {
        const char* aff = "/usr/share/hunspell/en_US.aff";
        const char* dic = "/usr/share/hunspell/en_US.dic";
        if (!QFile::exists(QString::fromLatin1(aff)) || !QFile::exists(QString::fromLatin1(dic)))
            return Dictionary{};
        return Dictionary{Hunspell_create(aff, dic)};
    }();
    return dictionary.handle;
}

} // namespace

bool isRealEnglishWord(const QString& word) {
    qsizetype from = 0;
    qsizetype to = word.size();
    while (from < to && word[from].isPunct()) ++from;
    while (to > from && word[to - 1].isPunct()) --to;
    // Words arrive split on spaces with punctuation still attached, hence the trimming; a piece
    // that is only punctuation counts as real.
    if (from == to) return true;
    static std::mutex lock;
    std::lock_guard guard(lock);
    Hunhandle* dictionary = englishDictionary();
    // Without a dictionary every word counts as real, so isFix, given this check, accepts nothing.
    if (!dictionary) return true;
    return Hunspell_spell(dictionary, word.sliced(from, to - from).toUtf8().constData()) != 0;
}

} // namespace brx::speech
