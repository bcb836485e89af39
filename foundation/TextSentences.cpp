#include "foundation/TextSentences.h"

#include "foundation/Text.h"

#include <QStringList>
#include <memory>
#include <unicode/brkiter.h>
#include <unicode/utext.h>

namespace brx {

QStringList sentencesOf(QStringView text) {
    QStringList out;
    if (text.isEmpty())
        return out;
    UErrorCode status = U_ZERO_ERROR;
    // Made once per thread: opening the break rules costs far more than
    // running them.
    thread_local std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createSentenceInstance(icu::Locale::getDefault(), status));
    if (!iterator) {
        out.append(trimmedText(text));
        return out;
    }
    status = U_ZERO_ERROR;
    UText* ut = utext_openUChars(nullptr, reinterpret_cast<const UChar*>(text.utf16()), text.size(), &status);
    iterator->setText(ut, status);
    if (U_FAILURE(status)) {
        utext_close(ut);
        out.append(trimmedText(text));
        return out;
    }
    int32_t start = iterator->first();
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; start = end, end = iterator->next()) {
        const QString sentence = trimmedText(text.mid(start, end - start));
        if (!sentence.isEmpty())
            out.append(sentence);
    }
    // The iterator keeps a view of the text, never read again before the
    // next call gives it a new one.
    utext_close(ut);
    return out;
}

} // namespace brx
