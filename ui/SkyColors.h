#pragma once

// The sky's colours for a view to draw: at a moment and place (the user's
// place from the time zone unless set), in the run's appearance, the phase,
// the three sky colours, the 13 gradient samples (top to bottom), the
// header's strong and soft ink and its waterline. QML:
//   SkyColors { id: sky; moment: model.now }
//   SkyGradient { sky: sky }

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace brx {

class SkyColors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QDateTime moment READ moment WRITE setMoment NOTIFY changed)
    Q_PROPERTY(double latitude READ latitude WRITE setLatitude NOTIFY changed)
    Q_PROPERTY(double longitude READ longitude WRITE setLongitude NOTIFY changed)
    Q_PROPERTY(int phase READ phase NOTIFY changed)
    Q_PROPERTY(QVariantList colors READ colors NOTIFY changed)
    Q_PROPERTY(QVariantList gradient READ gradient NOTIFY changed)
    // The three colours of a band of sky over a column's header, top to
    // bottom: the sky's colours; in the dark look the gradient's top, middle
    // and bottom, so that the band sinks into the dark page and the header's
    // light ink reads on it.
    Q_PROPERTY(QVariantList band READ band NOTIFY changed)
    Q_PROPERTY(QColor headerInk READ headerInk NOTIFY changed)
    Q_PROPERTY(QColor headerInkSoft READ headerInkSoft NOTIFY changed)
    Q_PROPERTY(QColor waterline READ waterline NOTIFY changed)
    // The header's inks are the pale ones: at dusk, at night or in the dark
    // look.
    Q_PROPERTY(bool whiteInk READ whiteInk NOTIFY changed)

  public:
    explicit SkyColors(QObject* parent = nullptr);

    QDateTime moment() const { return moment_; }
    void setMoment(const QDateTime& moment);
    double latitude() const { return latitude_; }
    void setLatitude(double latitude);
    double longitude() const { return longitude_; }
    void setLongitude(double longitude);

    // The SkyPhase's number (morning 0 ... night 3).
    int phase() const;
    QVariantList colors() const;
    QVariantList gradient() const;
    QVariantList band() const;
    QColor headerInk() const;
    QColor headerInkSoft() const;
    QColor waterline() const;
    bool whiteInk() const;

  signals:
    void changed();

  private:
    QDateTime moment_;
    double latitude_;
    double longitude_;
};

} // namespace brx
