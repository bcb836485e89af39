// The origin line's values for the view.

#include "todo/OriginLine.h"

#include "todo/TodoLabels.h"
#include "ui/SourceLogos.h"

#include <QVariantList>

namespace brx::list {

// The symbol is filled in even when there is a logo, so the view can choose by whether "logo" is
// empty. Without a logo, "ink" is false.
QVariantMap todoMark(const Loop& loop) {
    const std::optional<LogoAsset> logo = logoAsset(loop);
    return {{QStringLiteral("id"), loop.id},
            {QStringLiteral("logo"), logo ? logo->asset : QString()},
            {QStringLiteral("ink"), logo && logo->ink},
            {QStringLiteral("symbol"), loop.sourceSymbol()}};
}

QVariantMap todoOrigin(const Loop& loop, const std::vector<Loop>& also, const std::optional<QString>& due) {
    QVariantList marks;
    if (also.empty())
        marks << todoMark(loop);
    else
        for (const Loop& card : originLoops(loop, also))
            marks << todoMark(card);
    // A missing due date becomes an empty string, so "due" is present in the map either way.
    // "bare" follows `also`, not the number of marks.
    return {{QStringLiteral("marks"), marks},
            {QStringLiteral("bare"), also.empty()},
            {QStringLiteral("line"), originLineForms(loop, also)},
            {QStringLiteral("due"), due.value_or(QString())}};
}

} // namespace brx::list
