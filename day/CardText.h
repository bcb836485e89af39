#pragma once

// The questions a card's text asks (its plain words come from
// foundation/MarkdownText.h).

#include <QString>
#include <QStringView>
#include <vector>

namespace brx::day {

// The text's sentences that contain "?", each trimmed, in order.
std::vector<QString> questionsIn(QStringView text);

} // namespace brx::day
