/*
 * Finds past dictations and turns them into palette rows. saidEntries filters and reverses the
 * stored list, and dictationRow makes one entry into a row whose command copies its text. The
 * history itself comes through the function held by paletteDictationHistory.
 */
#include "capture/PaletteSaid.h"

#include "capture/PaletteRows.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/records/PromiseLens.h"
#include "platform/AppNames.h"

#include <functional>
#include <optional>
#include <ranges>
#include <vector>

namespace brx::capture {

std::vector<speech::DictationHistoryEntry> saidEntries(const std::vector<speech::DictationHistoryEntry>& stored,
                                                       const QStringList& words) {
    std::vector<speech::DictationHistoryEntry> kept;
    for (const speech::DictationHistoryEntry& entry : std::views::reverse(stored))
        if (containsEveryWord(entry.text, words)) kept.push_back(entry);
    return kept;
}

PaletteItem dictationRow(const speech::DictationHistoryEntry& entry, const AppModel& model) {
    const QString when = dayTimeLabel(entry.at, coreState(model).exactNow, Calendar::current());
    // The name is missing when no application was stored or appName knows none; the subtitle is
    // then the time alone.
    const std::optional<QString> name = entry.app ? appName(entry.app) : std::nullopt;
    // The key writes the time with 17 significant digits, enough to tell any two doubles apart, so
    // dictations within one second keep different keys.
    return PaletteItem{
        .group = PaletteItem::Group::said,
        .title = entry.text,
        .subtitle = name ? *name + kPaletteJoin + when : when,
        .symbol = QStringLiteral("waveform"),
        .person = std::nullopt,
        .command = palette::CopySaid{entry.text},
        .key = QStringLiteral("said:") + QString::number(entry.at.unixSeconds(), 'g', 17),
    };
}

std::function<const speech::DictationHistory*()>& paletteDictationHistory() {
    // One function shared by all callers. It starts empty, and calling an empty std::function
    // throws, so test it first.
    static std::function<const speech::DictationHistory*()> source;
    return source;
}

} // namespace brx::capture
