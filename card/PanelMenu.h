#pragma once

// A panel button that opens a menu of actions under itself, its right edge
// lined up with the button's and 4 points below it: the action row's "Fix"
// and "Start" buttons, whose entries are the ways to do that work. The
// entries are read afresh each time the menu opens, so they always show the
// card as it is; choosing one runs its action.
//   PanelMenuButton { menu: panelMenuModel }

#include "ui/CapsuleLook.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace brx {

// One entry of the menu: its title, its tool tip and what choosing it does.
struct PanelMenuItem {
    QString title;
    QString help;
    std::function<void()> action;
};

namespace list {

// The button's sizes: between the label and the chevron, and the chevron's
// opacity.
struct PanelMenuLayout {
    static constexpr double spacing = 5;
    static constexpr double chevronOpacity = 0.7;
};

} // namespace list

class PanelMenuModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the view that shows the button")

    Q_PROPERTY(QString title READ title CONSTANT)
    // A symbol name; empty for a title alone.
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    // A CapsuleLook.Kind.
    Q_PROPERTY(int kind READ kind CONSTANT)
    // The button's tool tip: its help, or why it is off.
    Q_PROPERTY(QString help READ help NOTIFY enabledChanged)
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    // The entries of the menu last opened: maps with "title" and "help".
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)
    Q_PROPERTY(QString chevron READ chevron CONSTANT)
    // The chevron's glyph size step (Theme.glyphSize takes it) and weight.
    Q_PROPERTY(int chevronGlyph READ chevronGlyph CONSTANT)
    Q_PROPERTY(int chevronWeight READ chevronWeight CONSTANT)
    Q_PROPERTY(double chevronOpacity READ chevronOpacity CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)

  public:
    using Items = std::function<std::vector<PanelMenuItem>()>;

    PanelMenuModel(QString title, std::optional<QString> symbol, PanelButtonKind kind, QString help, Items items,
                   QObject* parent = nullptr);

    QString title() const { return title_; }
    QString symbol() const { return symbol_.value_or(QString()); }
    int kind() const { return int(kind_); }
    QString help() const { return offBecause_.value_or(help_); }
    bool enabled() const { return !offBecause_; }
    // Turns the button off with the reason its tool tip gives, or back on.
    void setOff(std::optional<QString> because);

    QVariantList entries() const;
    const std::vector<PanelMenuItem>& shownItems() const { return shown_; }
    static QString chevron() { return QStringLiteral("chevron.down"); }
    static int chevronGlyph();
    static int chevronWeight();
    static double chevronOpacity() { return list::PanelMenuLayout::chevronOpacity; }
    static double spacing() { return list::PanelMenuLayout::spacing; }

    // The menu is about to open: reads its entries afresh. False when the
    // button is off (nothing opens).
    Q_INVOKABLE bool opening();
    // Entry `index` of the menu last opened was chosen: runs its action.
    Q_INVOKABLE void choose(int index);

  signals:
    void enabledChanged();
    void entriesChanged();

  private:
    QString title_;
    std::optional<QString> symbol_;
    PanelButtonKind kind_;
    QString help_;
    Items items_;
    std::optional<QString> offBecause_;
    std::vector<PanelMenuItem> shown_;
};

} // namespace brx
