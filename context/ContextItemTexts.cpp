/*
 * Cuts an item's texts to column size, clears those a metadata-only source may not keep, and folds
 * names into one newline-separated column. Titles and keywords both pass through `oneLineText`, so
 * no keyword holds a line break and the break can separate them. Results depend on the arguments
 * alone.
 */
#include "context/ContextItemTexts.h"

#include "foundation/Text.h"
#include "foundation/TextCharacters.h"

#include <algorithm>

namespace brx::context {

QString oneLineText(QStringView text, qsizetype limit) {
    // A text of one line needs no joining.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return isLineBreak(c.unicode()); }))
        return firstCharacters(trimSpacesAndTabs(text), limit);
    QString joined;
    for (const QStringView line : nonEmptyLines(text)) {
        if (!joined.isEmpty())
            joined += u' ';
        joined += line;
    }
    return firstCharacters(trimSpacesAndTabs(joined), limit);
}

StoredTexts storedTexts(const ContextItem& item) {
    using Texts = ContextItem::Texts;
    StoredTexts out;
    out.title = oneLineText(item.title, kStoredTitleLength);
    out.gist = firstCharacters(trimmedText(item.gist), kStoredGistLength);
    // Counts kept keywords, so blank ones do not use up the limit.
    std::size_t kept = 0;
    for (const QString& keyword : item.keywords) {
        if (kept == kStoredKeywordCount)
            break;
        const QString line = oneLineText(keyword, kStoredKeywordLength);
        if (line.isEmpty())
            continue;
        if (kept++ > 0)
            out.keywords += u'\n';
        out.keywords += line;
    }
    out.ours = item.brenvixWrote.rawValue;
    if (keepsOnlyMetadata(item.source)) {
        if (!(out.ours & Texts::title))
            out.title.clear();
        if (!(out.ours & Texts::gist))
            out.gist.clear();
        if (!(out.ours & Texts::keywords))
            out.keywords.clear();
    }
    // A bit must not claim an empty text, whether the text came empty or was cleared above.
    if (out.title.isEmpty())
        out.ours &= ~Texts::title;
    if (out.gist.isEmpty())
        out.ours &= ~Texts::gist;
    if (out.keywords.isEmpty())
        out.ours &= ~Texts::keywords;
    return out;
}

QString mergedPeople(QStringView stored, const std::vector<QString>& names) {
    std::vector<QString> list;
    for (const QStringView name : stored.split(u'\n', Qt::SkipEmptyParts))
        list.push_back(name.toString());
    // Names added earlier in this loop count as present too: stored "Ann\nBob" with "ann", "Cy",
    // "CY" gives "Ann\nBob\nCy".
    for (const QString& name : names) {
        bool present = false;
        for (const QString& have : list)
            if (equalsIgnoringCase(have, name)) {
                present = true;
                break;
            }
        if (!present)
            list.push_back(name);
    }
    // The cut is at the end, so stored names win over new ones.
    if (list.size() > kStoredPeopleCount)
        list.resize(kStoredPeopleCount);
    QString out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            out += u'\n';
        out += list[i];
    }
    return out;
}

} // namespace brx::context
