/*
 * Chooses the symbol, colour name and help text that show how a coding agent's work stands, and
 * packs them into a map for QML. rowWorkLook makes the choice and rowWorkMap copies it key by key,
 * so a new field has to be added to both to reach the label.
 */
#include "card/RowWorkLabel.h"

#include "model/LoopProperties.h"

#include <QFont>

namespace brx::list {

RowWorkLook rowWorkLook(const QString& text, const PromiseWork& work) {
    // Cases set only what differs from the defaults: pulses stays false except for running work,
    // and started work has no symbol, so its size and weight stay 0.
    RowWorkLook look;
    look.text = text;
    const QString agent = sourceDisplayName(work.source);
    switch (work.state) {
    case PromiseWork::State::running:
        look.symbol = QStringLiteral("circle.fill");
        look.symbolSize = 6;
        look.symbolWeight = QFont::Normal;
        look.pulses = true;
        look.tone = QStringLiteral("sea");
        look.help = agent + QStringLiteral(" is at work on it. Open it to see how it's going.");
        break;
    case PromiseWork::State::ready:
        look.symbol = QStringLiteral("checkmark");
        look.symbolSize = 10;
        look.symbolWeight = QFont::Bold;
        look.tone = QStringLiteral("kelp");
        look.help = agent + QStringLiteral(" wrote it. Open it to read and send.");
        break;
    case PromiseWork::State::stopped:
        look.symbol = QStringLiteral("exclamationmark.circle");
        look.symbolSize = 11;
        look.symbolWeight = QFont::DemiBold;
        look.tone = QStringLiteral("coral");
        // With retry set the help ends "Open it to retry or see why."; without it, "Open it to see
        // why."
        look.help = agent + QStringLiteral("'s last turn ended with failing tests. Open it") +
                    (work.retry ? QStringLiteral(" to retry or see why") : QStringLiteral(" to see why")) +
                    QStringLiteral(".");
        break;
    case PromiseWork::State::started:
        look.tone = QStringLiteral("secondary");
        look.help = QStringLiteral("Started in ") + agent + QStringLiteral(". Open it.");
        break;
    }
    return look;
}

// The keys are plain strings that the QML looks up, so renaming one here needs the same change
// there.
QVariantMap rowWorkMap(const RowWorkLook& look) {
    return {{QStringLiteral("text"), look.text},       {QStringLiteral("symbol"), look.symbol},
            {QStringLiteral("symbolSize"), look.symbolSize}, {QStringLiteral("symbolWeight"), look.symbolWeight},
            {QStringLiteral("pulses"), look.pulses},   {QStringLiteral("tone"), look.tone},
            {QStringLiteral("help"), look.help}};
}

} // namespace brx::list
