/*
 * Keeps the state of a button that opens a menu, and runs the entry chosen. opening() has to come
 * first: it takes a fresh list into shown_, which entries() describes to the view and choose()
 * looks up by position. Reading the list again in between could make an index mean another action.
 */
#include "card/PanelMenu.h"

#include "ui/Theme.h"

#include <QFont>
#include <QVariantMap>
#include <utility>

namespace brx {

PanelMenuModel::PanelMenuModel(QString title, std::optional<QString> symbol, PanelButtonKind kind, QString help,
                               Items items, QObject* parent)
    : QObject(parent), title_(std::move(title)), symbol_(std::move(symbol)), kind_(kind), help_(std::move(help)),
      items_(std::move(items)) {}

void PanelMenuModel::setOff(std::optional<QString> because) {
    // No reason means on. A changed reason is announced too, though the button stays off, because
    // the tool tip shares this signal.
    if (because == offBecause_)
        return;
    offBecause_ = std::move(because);
    emit enabledChanged();
}

QVariantList PanelMenuModel::entries() const {
    QVariantList entries;
    entries.reserve(qsizetype(shown_.size()));
    for (const PanelMenuItem& item : shown_)
        entries.push_back(QVariantMap{{QStringLiteral("title"), item.title}, {QStringLiteral("help"), item.help}});
    return entries;
}

int PanelMenuModel::chevronGlyph() { return int(GlassGlyph::chevron); }
int PanelMenuModel::chevronWeight() { return int(QFont::DemiBold); }

bool PanelMenuModel::opening() {
    // When off, the earlier entries are left as they were.
    if (!enabled())
        return false;
    shown_ = items_ ? items_() : std::vector<PanelMenuItem>{};
    emit entriesChanged();
    return true;
}

void PanelMenuModel::choose(int index) {
    // An index outside the list last opened, such as any index before the first opening, does
    // nothing.
    if (index < 0 || std::size_t(index) >= shown_.size())
        return;
    // The action may change the card and so the entries; run a copy.
    const std::function<void()> action = shown_[std::size_t(index)].action;
    if (action)
        action();
}

} // namespace brx
