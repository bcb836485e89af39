#pragma once

// Word lists the triage readers keep as sets, written in the source as
// UTF-16 literals.

#include <QSet>
#include <QString>

#include <initializer_list>

namespace brx {

// The lower-cased words of `text`: the longest runs of letters and straight
// apostrophes; every other character (white space, digits, punctuation, the
// curly apostrophe) separates words.
QSet<QString> textWordSet(const QString& text);

// The set of `words`, each a UTF-16 literal (u"…").
inline QSet<QString> wordSet(std::initializer_list<const char16_t*> words) {
    QSet<QString> set;
    for (const char16_t* w : words)
        set.insert(QString::fromUtf16(w));
    return set;
}

} // namespace brx
