#pragma once

// Where an item came from, by its source's logo: the logo of each source
// (an image of the app, drawn in the ink colour when it is a template), the
// item that draws one, and the look of a message set on a card of its own.
// QML: SourceLogo, LogoFace and MessageCard.

#include "model/LoopEnums.h"
#include "ui/CardLook.h"
#include "ui/ShownPaintedItem.h"

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brx {

struct Loop;

struct LogoAsset {
    QString asset;
    bool ink = false; // drawn as a template in the ink colour
    friend bool operator==(const LogoAsset&, const LogoAsset&) = default;
};

// None for items added by hand and from Cursor.
std::optional<LogoAsset> logoAsset(LoopSource source);
// None for an item of one of the user's own connectors, else its source's.
std::optional<LogoAsset> logoAsset(const Loop& loop);

// The share of a logo face's frame that its logo fills.
inline constexpr double kLogoFaceShare = 0.72;

// The resource that holds a logo's picture.
QString logoResource(const QString& asset);

// A message's card: radius 14 on the message surface; in the glass look a
// 1-point rule border and a soft shadow as well.
CardStyle messageCardStyle(bool glassSea, const Paper::Look& look);

// A logo's picture fitted into the item (keeping its shape), centred; a
// template logo is drawn in `color`.
class SourceLogoImage : public ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString asset READ asset WRITE setAsset NOTIFY changed)
    Q_PROPERTY(bool ink READ ink WRITE setInk NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double faceShare READ faceShare CONSTANT)

  public:
    explicit SourceLogoImage(QQuickItem* parent = nullptr);

    QString asset() const { return asset_; }
    void setAsset(const QString& asset);
    bool ink() const { return ink_; }
    void setInk(bool ink);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    static double faceShare() { return kLogoFaceShare; }

    void paint(QPainter* painter) override;

  signals:
    void changed();

  private:
    // Paints the logo as `paint` lays it: items showing the same logo at the
    // same size share the picture.
    void paintLogo(QPainter* painter) const;

    QString asset_;
    bool ink_ = false;
    QColor color_ = Qt::black;
};

// The message card's look for QML, following the appearance.
class MessageCardLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool glassSea READ glassSea WRITE setGlassSea NOTIFY changed)
    Q_PROPERTY(QVariantList radii READ radii NOTIFY changed)
    Q_PROPERTY(QColor fill READ fill NOTIFY changed)
    Q_PROPERTY(QColor border READ border NOTIFY changed)
    Q_PROPERTY(double borderWidth READ borderWidth NOTIFY changed)
    Q_PROPERTY(QColor shadow READ shadow NOTIFY changed)
    Q_PROPERTY(double shadowRadius READ shadowRadius NOTIFY changed)
    Q_PROPERTY(double shadowY READ shadowY NOTIFY changed)

  public:
    explicit MessageCardLook(QObject* parent = nullptr);
    bool glassSea() const { return glassSea_; }
    void setGlassSea(bool on);
    QVariantList radii() const;
    QColor fill() const;
    QColor border() const;
    double borderWidth() const { return style().borderWidth; }
    QColor shadow() const;
    double shadowRadius() const { return style().shadowRadius; }
    double shadowY() const { return style().shadowY; }

  signals:
    void changed();

  private:
    CardStyle style() const;
    bool glassSea_ = false;
};

} // namespace brx
