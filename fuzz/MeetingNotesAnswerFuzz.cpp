// Feeds arbitrary bytes as an answer of the meeting-notes service to the
// reader that turns it into context items (its citations, their links and
// the first date of each note's text) and to the markup stripper a read runs:
// they must never crash; there is always an item, each keyed under the notes
// source with a gist of at most 600 characters and its "…", and a whole
// answer is one answer item; stripping never makes a text longer.
#include "connectors/GranolaNotes.h"
#include "context/GranolaContextSource.h"
#include "foundation/TextCharacters.h"
#include "fuzz/FuzzCheck.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brx;
    const QString answer = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const Timestamp now = Timestamp::fromUnixSeconds(1717200000);
    const QString question = QStringLiteral("In my meeting notes, what was said about x?");
    const std::vector<ContextItem> items = GranolaContextSource::meetingNotesItems(
        answer, question, now, QLocale(QLocale::English, QLocale::UnitedStates), QTimeZone::utc());
    fuzz::check(!items.empty());
    for (const ContextItem& item : items) {
        fuzz::check(item.key.startsWith(QStringLiteral("granola:")) && item.key.size() > 8);
        fuzz::check(item.source == ContextItem::Source::granola);
        fuzz::check(characterCount(item.gist) <= GranolaContextSource::kGistLimit + 1);
        fuzz::check(ContextRef::fromText(item.ref).has_value());
        if (item.key.startsWith(QStringLiteral("granola:answer:"))) fuzz::check(items.size() == 1);
    }
    fuzz::check(GranolaNotes::stripMarkup(answer).size() <= answer.size());
    return 0;
}
