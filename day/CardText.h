#pragma once

// Plain wording read out of a card's text: markdown links reduced to their
// labels with the white space folded, and the questions the text asks.

#include <QString>
#include <QStringView>
#include <vector>

namespace brx::day {

// Every markdown link ("[label](target)") replaced by its label, every run of
// white space by one blank, and the blanks at both ends trimmed.
QString plainText(QStringView text);

// The text's sentences that contain "?", each trimmed, in order.
std::vector<QString> questionsIn(QStringView text);

} // namespace brx::day
