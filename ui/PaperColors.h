#pragma once

// The palette for QML, as the singleton Paper: every colour role, the four
// surfaces (translucent unless the desktop asks for less transparency, and
// always opaque), the aliases and the app's named colours, resolved for the
// run's Appearance; each property notifies when the appearance changes.
//   color: Paper.ink
//   color: Paper.avatarFill(name, Paper.dark)

#include "ui/Paper.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace brx {

// A palette colour as Qt draws it.
QColor toQColor(const Paper::RGBA& c);

class PaperColors : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Paper)
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(bool highContrast READ highContrast NOTIFY changed)
    Q_PROPERTY(QColor ink READ ink NOTIFY changed)
    Q_PROPERTY(QColor inkSoft READ inkSoft NOTIFY changed)
    Q_PROPERTY(QColor inkFaint READ inkFaint NOTIFY changed)
    Q_PROPERTY(QColor sea READ sea NOTIFY changed)
    Q_PROPERTY(QColor seaWash READ seaWash NOTIFY changed)
    Q_PROPERTY(QColor seaWashHover READ seaWashHover NOTIFY changed)
    Q_PROPERTY(QColor seaField READ seaField NOTIFY changed)
    Q_PROPERTY(QColor seaFieldInk READ seaFieldInk NOTIFY changed)
    Q_PROPERTY(QColor sand READ sand NOTIFY changed)
    Q_PROPERTY(QColor sandHover READ sandHover NOTIFY changed)
    Q_PROPERTY(QColor sandInk READ sandInk NOTIFY changed)
    Q_PROPERTY(QColor kelp READ kelp NOTIFY changed)
    Q_PROPERTY(QColor coral READ coral NOTIFY changed)
    Q_PROPERTY(QColor coralWash READ coralWash NOTIFY changed)
    Q_PROPERTY(QColor rule READ rule NOTIFY changed)
    Q_PROPERTY(QColor card READ card NOTIFY changed)
    Q_PROPERTY(QColor inkWash READ inkWash NOTIFY changed)
    Q_PROPERTY(QColor seaTint READ seaTint NOTIFY changed)
    Q_PROPERTY(QColor seaTintInk READ seaTintInk NOTIFY changed)
    Q_PROPERTY(QColor stone READ stone NOTIFY changed)
    Q_PROPERTY(QColor listSurface READ listSurface NOTIFY changed)
    Q_PROPERTY(QColor listOpaqueSurface READ listOpaqueSurface NOTIFY changed)
    Q_PROPERTY(QColor panelSurface READ panelSurface NOTIFY changed)
    Q_PROPERTY(QColor panelOpaqueSurface READ panelOpaqueSurface NOTIFY changed)
    Q_PROPERTY(QColor messageSurface READ messageSurface NOTIFY changed)
    Q_PROPERTY(QColor messageOpaqueSurface READ messageOpaqueSurface NOTIFY changed)
    Q_PROPERTY(QColor traySurface READ traySurface NOTIFY changed)
    Q_PROPERTY(QColor trayOpaqueSurface READ trayOpaqueSurface NOTIFY changed)
    Q_PROPERTY(QColor paperAliasColorA READ sea NOTIFY changed)
    Q_PROPERTY(QColor paperAliasColorB READ coral NOTIFY changed)
    Q_PROPERTY(QColor paperAliasColorC READ kelp NOTIFY changed)
    Q_PROPERTY(QColor seaglass READ seaglass CONSTANT)
    Q_PROPERTY(QColor dusk READ dusk CONSTANT)
    // The same under its token's name, as the reason chips name their tint.
    Q_PROPERTY(QColor duskColor READ dusk CONSTANT)
    // Dusk as ink on the look's surfaces: the named colour on light ones,
    // lifted on dark ones so that it reads.
    Q_PROPERTY(QColor duskInk READ duskInk NOTIFY changed)
    // Seaglass as ink: the named colour on dark surfaces; on light ones,
    // where it reads near 2:1, the deeper kelp of the same family.
    Q_PROPERTY(QColor seaglassInk READ seaglassInk NOTIFY changed)

  public:
    explicit PaperColors(QObject* parent = nullptr);
    static PaperColors* create(QQmlEngine*, QJSEngine*);

    // The look of the run's appearance.
    Paper::Look look() const;
    bool dark() const;
    bool highContrast() const;
    QColor role(Paper::Role role) const;
    QColor surface(Paper::Surface surface, bool opaque) const;

    QColor ink() const { return role(Paper::Role::ink); }
    QColor inkSoft() const { return role(Paper::Role::inkSoft); }
    QColor inkFaint() const { return role(Paper::Role::inkFaint); }
    QColor sea() const { return role(Paper::Role::sea); }
    QColor seaWash() const { return role(Paper::Role::seaWash); }
    QColor seaWashHover() const { return role(Paper::Role::seaWashHover); }
    QColor seaField() const { return role(Paper::Role::seaField); }
    QColor seaFieldInk() const { return role(Paper::Role::seaFieldInk); }
    QColor sand() const { return role(Paper::Role::sand); }
    QColor sandHover() const { return role(Paper::Role::sandHover); }
    QColor sandInk() const { return role(Paper::Role::sandInk); }
    QColor kelp() const { return role(Paper::Role::kelp); }
    QColor coral() const { return role(Paper::Role::coral); }
    QColor coralWash() const { return role(Paper::Role::coralWash); }
    QColor rule() const { return role(Paper::Role::rule); }
    QColor card() const { return role(Paper::Role::card); }
    QColor inkWash() const { return role(Paper::Role::inkWash); }
    QColor seaTint() const { return role(Paper::Role::seaTint); }
    QColor seaTintInk() const { return role(Paper::Role::seaTintInk); }
    QColor stone() const { return role(Paper::Role::stone); }
    QColor listSurface() const { return surface(Paper::Surface::list, false); }
    QColor listOpaqueSurface() const { return surface(Paper::Surface::list, true); }
    QColor panelSurface() const { return surface(Paper::Surface::panel, false); }
    QColor panelOpaqueSurface() const { return surface(Paper::Surface::panel, true); }
    QColor messageSurface() const { return surface(Paper::Surface::message, false); }
    QColor messageOpaqueSurface() const { return surface(Paper::Surface::message, true); }
    QColor traySurface() const { return surface(Paper::Surface::tray, false); }
    QColor trayOpaqueSurface() const { return surface(Paper::Surface::tray, true); }
    QColor seaglass() const { return toQColor(Paper::seaglassColor); }
    QColor dusk() const { return toQColor(Paper::duskColor); }
    QColor duskInk() const { return toQColor(dark() ? Paper::duskInkDark : Paper::duskColor); }
    QColor seaglassInk() const { return dark() ? seaglass() : role(Paper::paperAliasColorC); }

    // The avatar tint of a person's name: its fill and the ink drawn on it,
    // of the dark or the light pair.
    Q_INVOKABLE QColor avatarFill(const QString& name, bool dark) const;
    Q_INVOKABLE QColor avatarInk(const QString& name, bool dark) const;

  signals:
    void changed();
};

} // namespace brx
