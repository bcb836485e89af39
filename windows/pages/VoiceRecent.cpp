/*
 * Turns the dictation history into the recent list: filtered by the search, reversed to newest
 * first and grouped under day headings. Each recompute rebuilds the entries and then the days,
 * whose positions index those entries; the same positions go out to QML in the rows and come back
 * through copy() and hover(). Changes of the history or the clock arrive through recomputeSoon_,
 * while a new search recomputes at once. The hover and "Copied" marks are separate state, mixed in
 * when days() builds the rows, so they need only changed().
 */
#include "windows/pages/VoiceRecent.h"

#include "foundation/Clock.h"
#include "foundation/Observation.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/PromiseLens.h"
#include "platform/Clipboard.h"
#include "windows/pages/ProductHomes.h"
#include "windows/pages/VoiceDictation.h"

#include <QVariantMap>
#include <algorithm>
#include <memory>
#include <optional>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <vector>

namespace brx::windows {

namespace {

// Normalising comes first so that a letter typed as one character and the same letter with a
// combining accent fold alike. Folding can change the length ("Straße" has 6 characters, "strasse"
// 7), so the result serves for comparing and its offsets don't fit the original text.
QString caseFolded(QStringView s) {
    const QString nfc = canonicalText(s.toString());
    icu::UnicodeString u(reinterpret_cast<const UChar*>(nfc.utf16()), int32_t(nfc.size()));
    u.foldCase(U_FOLD_CASE_DEFAULT);
    // Copies the characters out of ICU's buffer, which dies with `u` at the end of the function.
    return QString(reinterpret_cast<const QChar*>(u.getBuffer()), u.length());
}

constexpr double kCopiedSeconds = 1.5;
constexpr std::size_t kSearchFrom = 10;

} // namespace

bool foldedContains(QStringView text, QStringView query) { return caseFolded(text).contains(caseFolded(query)); }

std::vector<DictationEntry> shownDictations(const std::vector<DictationEntry>& history, const QString& search) {
    // A search of nothing but blanks trims to empty and keeps the whole history.
    const QString query = trimmedText(search);
    std::vector<DictationEntry> out;
    // Walks backwards because the history is oldest first: a, b, c comes out as c, b, a, and
    // position 0 is the newest match.
    for (auto it = history.rbegin(); it != history.rend(); ++it)
        if (query.isEmpty() || foldedContains(it->text, query))
            out.push_back(*it);
    return out;
}

// Groups by calendar day number. Entries on days 20, 20 and 19 give day 20 with positions 0 and 1,
// then day 19 with position 2.
std::vector<VoiceRecentDay> dictationDays(const std::vector<DictationEntry>& shown, Timestamp now) {
    const Calendar calendar = Calendar::current();
    struct Day {
        qint64 number;
        Timestamp at;
        std::vector<int> positions;
    };
    std::vector<Day> days;
    for (int i = 0; i < int(shown.size()); ++i) {
        const qint64 number = calendar.dayNumber(shown[size_t(i)].at);
        // Searches all the days found so far, not just the last, so entries whose times are out of
        // order still share one heading per day.
        auto day = std::find_if(days.begin(), days.end(), [&](const Day& d) { return d.number == number; });
        if (day == days.end())
            days.push_back(Day{number, shown[size_t(i)].at, {i}});
        else
            day->positions.push_back(i);
    }
    // Sorting moves whole days only; the positions inside them still point into `shown`.
    std::stable_sort(days.begin(), days.end(), [](const Day& a, const Day& b) { return a.number > b.number; });
    std::vector<VoiceRecentDay> out;
    for (const Day& d : days)
        out.push_back(VoiceRecentDay{dayTitle(d.at, now, calendar), d.positions});
    return out;
}

// Entries and days belong together and must be replaced together, since the positions in `days`
// are valid only for these `entries`.
struct VoiceRecentView::Shown {
    std::vector<DictationEntry> entries;
    std::vector<VoiceRecentDay> days;
};

VoiceRecentView::VoiceRecentView(AppModel& model, Dictation& dictation, QObject* parent)
    : QObject(parent), model_(model), dictation_(dictation), shown_(std::make_unique<Shown>()) {
    copyText = [](const QString& text) { copyTextToClipboard(text); };
    connect(&dictation_, &Dictation::changed, this, [this] { recomputeSoon_.ask(); });
    recompute();
}

// Defined here because unique_ptr needs the complete Shown to delete it, and the header only
// declares it.
VoiceRecentView::~VoiceRecentView() = default;

void VoiceRecentView::recompute() {
    // Reading the minute inside withTracking makes a change of it ask for a recompute, which is
    // how "today" moves on with no new dictation.
    tracking_ = withTracking([&] { now_ = coreState(model_).nowMinute(); }, [this] { recomputeSoon_.ask(); });
    shown_->entries = shownDictations(dictation_.history(), search_);
    shown_->days = dictationDays(shown_->entries, now_);
    emit changed();
}

const std::vector<DictationEntry>& VoiceRecentView::shown() const { return shown_->entries; }

// Counts the whole history and not the filtered list, so the field doesn't vanish when a query
// leaves fewer than ten rows.
bool VoiceRecentView::showsSearch() const { return dictation_.history().size() >= kSearchFrom; }

void VoiceRecentView::setSearch(const QString& search) {
    if (search == search_)
        return;
    search_ = search;
    // Runs directly, so shown() and days() already match the new search when this returns.
    recompute();
}

QString VoiceRecentView::trailing(int position) const {
    if (position < 0 || position >= int(shown_->entries.size()))
        return {};
    // "Copied" wins over the hover text, as the row just clicked is usually under the pointer too.
    // An empty optional equals no position.
    if (copied_ == position)
        return QStringLiteral("Copied");
    if (hovered_ != position)
        return {};
    const DictationEntry& entry = shown_->entries[size_t(position)];
    QString out = shortTimeText(entry.at);
    if (const std::optional<QString> name = dictation_.appName(entry.app))
        out += QStringLiteral(" · ") + *name;
    return out;
}

QVariantList VoiceRecentView::days() const {
    QVariantList out;
    for (const VoiceRecentDay& day : shown_->days) {
        QVariantList rows;
        for (int position : day.positions) {
            const DictationEntry& entry = shown_->entries[size_t(position)];
            rows.push_back(QVariantMap{
                {QStringLiteral("position"), position},
                {QStringLiteral("text"), entry.text},
                {QStringLiteral("app"), entry.app.value_or(QString())},
                {QStringLiteral("trailing"), trailing(position)},
                {QStringLiteral("copied"), copied_ == position},
                {QStringLiteral("hovered"), hovered_ == position},
                {QStringLiteral("accessibleName"), entry.text + QStringLiteral(". ") +
                                                       dictation_.appName(entry.app).value_or(QString()) +
                                                       QStringLiteral(". Copy")}});
        }
        out.push_back(QVariantMap{{QStringLiteral("title"), day.title}, {QStringLiteral("rows"), rows}});
    }
    return out;
}

void VoiceRecentView::copy(int position) {
    if (position < 0 || position >= int(shown_->entries.size()))
        return;
    if (copyText)
        copyText(shown_->entries[size_t(position)].text);
    setCopied(position);
}

// Starts, moves or ends the mark. With row 0 copied at 0 s and row 3 at 1 s, the first wait would
// clear row 3's mark at 1.5 s; deleting its object first lets the mark last until 2.5 s.
void VoiceRecentView::setCopied(std::optional<int> position) {
    delete copiedWait_;
    copiedWait_ = nullptr;
    copied_ = position;
    if (position) {
        copiedWait_ = new QObject(this);
        envOf(model_).clock->callAfter(kCopiedSeconds, copiedWait_, [this] {
            // deleteLater, because the callback that belongs to this object is still running. For
            // the same reason the mark is cleared here directly: setCopied(std::nullopt) would
            // delete the object at once.
            copiedWait_->deleteLater();
            copiedWait_ = nullptr;
            copied_ = std::nullopt;
            emit changed();
        });
    }
    emit changed();
}

void VoiceRecentView::hover(int position, bool entered) {
    if (entered)
        hovered_ = position;
    else if (hovered_ == position)
        hovered_ = std::nullopt;
    else
        return;
    emit changed();
}

} // namespace brx::windows
