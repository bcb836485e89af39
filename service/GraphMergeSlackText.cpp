#include "service/GraphMergeSlackText.h"

#include "foundation/Text.h"
#include "model/Loop.h"

namespace brx {

void service::placeholderSlackTitle(Loop& card) {
    card.title = QStringLiteral("A message in ") + (card.slack ? card.slack->place : QStringLiteral("Slack"));
}

void service::fillSlackText(Loop& card, const QString& ts, const QString& text) {
    if (!card.slack || card.slack->ts != ts)
        return;
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    card.title = cutText(lines.isEmpty() ? QStringView(text) : QStringView(lines.front()), kSlackTitleLimit);
    card.preview = cutText(text, kSlackPreviewLimit);
}

} // namespace brx
