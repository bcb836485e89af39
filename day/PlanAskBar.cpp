/*
 * Turns a click on the bar into changes of the list state, and gives the bar its help text and
 * layout. The key name in the help is looked up from the menu shortcut on each call, so the two
 * cannot differ.
 */
#include "day/PlanAskBar.h"

#include "model/ListState.h"
#include "model/ModelParts.h"
#include "ui/MenuKey.h"

namespace brx {

void day::openAskPalette(AppModel& model) {
    ListState& list = listState(model);
    list.setHistoryOpen(false);
    list.setPersonOpen(std::nullopt);
    list.setPaletteOpen(true);
}

// The glyphs come in the shortcut's own order; a lone glyph gets no plus.
QString day::askKeyName() { return menuKeyShortcut(MenuKey::ask).glyphs().join(u'+'); }

QVariantMap day::planAskBarLayout() {
    return {
        {QStringLiteral("spacing"), 8},
        {QStringLiteral("textSize"), 13},
        {QStringLiteral("padX"), 14},
        {QStringLiteral("padY"), 10},
        {QStringLiteral("radius"), 12},
        {QStringLiteral("borderWidth"), 0.8},
        // The border's strength while the pointer is over the bar.
        {QStringLiteral("hoverBorder"), 1.6},
        {QStringLiteral("shadowOpacity"), 0.06},
        {QStringLiteral("shadowRadius"), 8},
        {QStringLiteral("shadowY"), 2},
        {QStringLiteral("keyGap"), 4},
    };
}

// Kept as a reference: the model must outlive this object, since each click goes through it.
day::PlanAskBarModel::PlanAskBarModel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {}

QString day::PlanAskBarModel::help() {
    return QStringLiteral("Ask Brenvix (") + askKeyName() +
           QStringLiteral("): find anyone or anything, or tell it what to do");
}

void day::PlanAskBarModel::askBarClicked() {
    openAskPalette(model_);
}

} // namespace brx
