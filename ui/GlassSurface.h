#pragma once

// The glass surfaces that cards, rows and panes float on, and their soft
// shadow. For now each surface is one translucent fill per kind (opaque
// under reduced transparency); the frosted material that blurs what lies
// behind it is still to come.
//   GlassLook { id: glass; kind: GlassLook.Pane }   color: glass.fill

#include "ui/Paper.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brx {

enum class GlassKind : std::uint8_t { pane, tray, row, rowHover, rowLifted, card };

// The fill of a glass surface of that kind in that look.
Paper::RGBA glassSurfaceColor(GlassKind kind, const Paper::Look& look);

class GlassLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
  public:
    enum Kind { Pane, Tray, Row, RowHover, RowLifted, Card };
    Q_ENUM(Kind)

  private:
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY changed)
    Q_PROPERTY(QColor fill READ fill NOTIFY changed)

  public:
    explicit GlassLook(QObject* parent = nullptr);
    Kind kind() const { return kind_; }
    void setKind(Kind kind);
    QColor fill() const;

  signals:
    void changed();

  private:
    Kind kind_ = Pane;
};

} // namespace brx
