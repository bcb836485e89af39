#pragma once

// The short coloured line under an item's text that tells how a coding
// agent's work on it stands. The simple look's rows and the list's item
// card show it; both give the text and the work.

#include "list/PromiseWork.h"

#include <QString>
#include <QVariantMap>

namespace brx::list {

struct RowWorkLook {
    QString text;
    QString symbol;       // empty for none
    double symbolSize = 0; // points
    int symbolWeight = 0;  // QFont::Weight
    bool pulses = false;   // the symbol pulses while the work runs
    QString tone;          // "sea", "kelp", "coral" or "secondary"
    QString help;          // the tool tip
};

RowWorkLook rowWorkLook(const QString& text, const PromiseWork& work);

// The look as the label's QML reads it: text, symbol, symbolSize,
// symbolWeight, pulses, tone, help.
QVariantMap rowWorkMap(const RowWorkLook& look);

} // namespace brx::list
