#include "triage/NeverFrom.h"

#include "foundation/Text.h"
#include "model/AppModel.h"
#include "model/CoreState.h"

namespace brx {

std::optional<QString> triage::neverFromMatch(const AppModel& model, const QString& address) {
    const QString lower = lowercased(trimmedText(address));
    if (lower.isEmpty())
        return std::nullopt;
    const qsizetype at = lower.lastIndexOf(u'@');
    const QString domain = at < 0 ? QString() : lower.mid(at + 1);
    const QString org = QStringLiteral("org:");
    std::optional<QString> company;
    for (const QString& raw : model.core().prefs().neverFrom) {
        const QString entry = lowercased(trimmedText(raw));
        if (entry == lower)
            return entry;
        if (company || domain.isEmpty() || !entry.startsWith(org))
            continue;
        const QString listed = entry.mid(org.size());
        if (!listed.isEmpty() && (domain == listed || domain.endsWith(u'.' + listed)))
            company = listed;
    }
    return company;
}

} // namespace brx
