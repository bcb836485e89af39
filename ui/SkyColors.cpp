/*
 * Gives QML the sky's colours, worked out anew at each read from the stored moment and place and
 * the shared Appearance; no colour is cached. The setters and a change of appearance all end in
 * the one changed signal, which tells bindings to read again. The inks and the waterline are
 * picked by the phase, which comes from the same moment and place as the sky, so they stay in step
 * with it.
 */
#include "ui/SkyColors.h"

#include "ui/Appearance.h"
#include "ui/PaperColors.h"
#include "ui/PaperSky.h"
#include "ui/Sky.h"

namespace brx {

namespace {

Timestamp timestampOf(const QDateTime& moment) {
    return Timestamp::fromUnixSeconds(double(moment.toMSecsSinceEpoch()) / 1000);
}

QVariantList colorList(const std::vector<Paper::RGBA>& colours) {
    QVariantList out;
    out.reserve(qsizetype(colours.size()));
    for (const Paper::RGBA& c : colours)
        out.push_back(toQColor(c));
    return out;
}

} // namespace

SkyColors::SkyColors(QObject* parent) : QObject(parent), moment_(QDateTime::currentDateTimeUtc()) {
    // The place is read once, here: a later change of time zone does not move an existing object.
    const Sky::Place place = Sky::place();
    latitude_ = place.latitude;
    longitude_ = place.longitude;
    connect(&Appearance::shared(), &Appearance::changed, this, &SkyColors::changed);
}

void SkyColors::setMoment(const QDateTime& moment) {
    // QDateTime compares instants, so the same moment given in another time zone counts as no
    // change.
    if (moment == moment_)
        return;
    moment_ = moment;
    emit changed();
}

void SkyColors::setLatitude(double latitude) {
    if (latitude == latitude_)
        return;
    latitude_ = latitude;
    emit changed();
}

void SkyColors::setLongitude(double longitude) {
    if (longitude == longitude_)
        return;
    longitude_ = longitude;
    emit changed();
}

int SkyColors::phase() const { return int(skyPhaseAt(timestampOf(moment_), latitude_, longitude_)); }

QVariantList SkyColors::colors() const {
    return colorList(Paper::skyColors(timestampOf(moment_), Appearance::shared().dark(), latitude_, longitude_));
}

QVariantList SkyColors::gradient() const {
    return colorList(Paper::skyGradient(timestampOf(moment_), Appearance::shared().dark(), latitude_, longitude_));
}

QVariantList SkyColors::band() const {
    if (!Appearance::shared().dark())
        return colors();
    const std::vector<Paper::RGBA> samples =
        Paper::skyGradient(timestampOf(moment_), true, latitude_, longitude_);
    if (samples.empty())
        return colors();
    // With 13 samples these are indexes 0, 6 and 12. The empty case has to be caught before this,
    // as front and back need an element.
    return colorList({samples.front(), samples[samples.size() / 2], samples.back()});
}

bool SkyColors::whiteInk() const {
    const SkyPhase p = SkyPhase(phase());
    return p == SkyPhase::dusk || p == SkyPhase::night || Appearance::shared().dark();
}

QColor SkyColors::headerInk() const {
    const Appearance& a = Appearance::shared();
    return toQColor(Paper::seaGradient(a.dark(), a.highContrast(), SkyPhase(phase())).strong);
}

QColor SkyColors::headerInkSoft() const {
    const Appearance& a = Appearance::shared();
    return toQColor(Paper::seaGradient(a.dark(), a.highContrast(), SkyPhase(phase())).soft);
}

QColor SkyColors::waterline() const {
    const Appearance& a = Appearance::shared();
    return toQColor(Paper::waterline(a.dark(), a.highContrast(), SkyPhase(phase())));
}

} // namespace brx
