/*
 * Works out what a card draws: three flags choose a kind, and the kind, the card's state and the
 * appearance give a style. CardLook holds those inputs and caches the style, which a changed input
 * drops and the next read rebuilds. Between classBegin and componentComplete its setters send no
 * signal but note whether an earlier read has gone stale, so that at most one round of signals
 * follows at the end. CardKit gives QML the row positions and the leaving effect as maps.
 */
#include "ui/CardLook.h"

#include "ui/Appearance.h"
#include "ui/PaperColors.h"
#include "ui/Theme.h"

namespace brx {

namespace {

Paper::RGBA withAlpha(Paper::RGBA c, double alpha) {
    // Scales the alpha instead of replacing it: a colour at 0.5 taken at 0.7 ends at 0.35.
    c.alpha *= alpha;
    return c;
}

constexpr Paper::RGBA kClear{0, 0, 0, 0};

std::array<double, 4> allCorners(double r) { return {r, r, r, r}; }

} // namespace

// Each row looks only at its direct neighbours. For a, b, c, d with c focused, a is first, b is
// last, and c and d are both alone, because d has only c beside it.
QHash<QString, RowPosition> rowPositions(const QStringList& ids, const std::optional<QString>& focused,
                                         const QSet<QString>& apart) {
    const auto standsApart = [&](const QString& id) { return (focused && id == *focused) || apart.contains(id); };
    QHash<QString, RowPosition> positions;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const QString& id = ids[i];
        if (standsApart(id)) {
            positions.insert(id, RowPosition::alone);
            continue;
        }
        const bool joinsBefore = i > 0 && !standsApart(ids[i - 1]);
        const bool joinsAfter = i + 1 < ids.size() && !standsApart(ids[i + 1]);
        positions.insert(id, joinsBefore && joinsAfter ? RowPosition::middle
                             : joinsBefore             ? RowPosition::last
                             : joinsAfter              ? RowPosition::first
                                                       : RowPosition::alone);
    }
    return positions;
}

CardLookKind cardLookKind(bool finalList, bool glassSea, bool rowsInPane) {
    if (!finalList)
        return CardLookKind::groupedRows;
    // rowsInPane counts only together with glassSea; on its own it still ends in plainCards.
    if (glassSea && rowsInPane)
        return CardLookKind::paneRows;
    if (glassSea)
        return CardLookKind::glassCards;
    return CardLookKind::plainCards;
}

// Fields that a case leaves alone keep the defaults of CardStyle, such as no glass, no shadow and
// no separator. Where both an accent and focus can colour the border, the accent is asked first.
CardStyle cardStyle(CardLookKind kind, const CardState& state, const Paper::Look& look) {
    const bool highlighted = state.highlighted();
    const Paper::RGBA sea = Paper::resolve(Paper::Role::sea, look);
    // The palette has no raised role of its own: the card role stands for it.
    const Paper::RGBA raised = Paper::resolve(Paper::Role::card, look);
    CardStyle s;
    switch (kind) {
    case CardLookKind::paneRows:
        s.radii = allCorners(12);
        s.padX = 10;
        s.padY = 8;
        // Highlighting outranks hovering: a focused row in a light look stays at 0.08 under the
        // pointer and does not drop to 0.04.
        s.fill = withAlpha(Paper::resolve(Paper::Role::ink, look), highlighted       ? (look.dark ? 0.11 : 0.08)
                                                                  : state.hovering ? 0.04
                                                                                   : 0);
        // Focus alone draws no border in this kind; the fill shows it.
        if (state.accent) {
            s.border = withAlpha(*state.accent, 0.7);
            s.borderWidth = 1.5;
        }
        s.tracksHover = true;
        break;
    case CardLookKind::glassCards:
        s.radii = allCorners(14);
        s.padX = 12;
        s.padY = 10;
        s.glass = highlighted ? GlassKind::rowLifted : state.hovering ? GlassKind::rowHover : GlassKind::row;
        s.fill = glassSurfaceColor(*s.glass, look);
        // The width stays 2 even with a clear border, so gaining focus changes the colour and not
        // the width.
        s.borderWidth = 2;
        s.border = state.accent ? withAlpha(*state.accent, 0.7) : state.focused ? withAlpha(sea, 0.7) : kClear;
        if (highlighted) {
            s.shadow = {0, 0, 0, 0.16};
            s.shadowRadius = 10;
            s.shadowY = 4;
        }
        s.outerPadY = 2;
        s.tracksHover = true;
        break;
    case CardLookKind::plainCards:
        s.radii = allCorners(11);
        s.padX = 11;
        s.padY = 10;
        s.fill = highlighted ? raised : state.hovering ? withAlpha(raised, look.dark ? 0.5 : 0.55) : kClear;
        // In a dark look the raised fill alone marks a highlighted card.
        if (highlighted && !look.dark) {
            s.shadow = {0, 0, 0, 0.06};
            s.shadowRadius = 1;
            s.shadowY = 1;
        }
        s.borderWidth = 1.5;
        s.border = state.accent ? withAlpha(*state.accent, 0.6) : state.focused ? withAlpha(sea, 0.35) : kClear;
        s.tracksHover = true;
        break;
    // The one kind that does not use hovering, so tracksHover stays false.
    case CardLookKind::groupedRows: {
        // A highlighted row rounds all its corners wherever it stands. Otherwise only the outer
        // ends of a run are rounded: a last row gets 0, 0, 14, 14.
        const bool top = highlighted || state.position == RowPosition::alone || state.position == RowPosition::first;
        const bool bottom = highlighted || state.position == RowPosition::alone || state.position == RowPosition::last;
        s.radii = {top ? 14.0 : 0.0, top ? 14.0 : 0.0, bottom ? 14.0 : 0.0, bottom ? 14.0 : 0.0};
        s.padX = 12;
        s.padY = 12;
        s.fill = themeColor(highlighted ? ThemeColor::solidFill : ThemeColor::raisedFill, look);
        if (highlighted) {
            s.shadow = {0, 0, 0, 0.1};
            s.shadowRadius = 10;
            s.shadowY = 4;
        }
        if (state.accent) {
            s.border = withAlpha(*state.accent, 0.6);
            s.borderWidth = 1.2;
        } else {
            s.border = state.focused ? themeColor(ThemeColor::hairline, look) : kClear;
            s.borderWidth = 0.5;
        }
        // The line runs along the top edge, so only a row with another joined above it draws one.
        s.separator = !highlighted && (state.position == RowPosition::middle || state.position == RowPosition::last);
        s.separatorColor = themeColor(ThemeColor::hairline, look);
        break;
    }
    }
    return s;
}

WashOutEffect washOut(bool still, bool identity) {
    // Asked before still, so a still row that is fully present keeps its opacity of 1.
    if (identity)
        return {};
    if (still)
        return {.opacity = 0};
    return {.opacity = 0, .offsetX = 26, .blur = 3};
}

CardLook::CardLook(QObject* parent) : QObject(parent), toldTracksHover_(tracksHover()) {
    connect(&Appearance::shared(), &Appearance::changed, this, [this] {
        // The style depends on the appearance too. It must go before the signal, or a handler
        // reading it would get the old colours.
        style_.reset();
        tell();
    });
}

// Getters pass through here so that a read during making is noted; returning the object lets them
// do it in one expression.
const CardLook& CardLook::read() const {
    if (making_)
        readWhileMaking_ = true;
    return *this;
}

template <typename T> void CardLook::set(T& field, T value) {
    if (field == value)
        return;
    field = value;
    // Must come before the return below, or a style read during making would outlive the values it
    // was made from.
    style_.reset();
    if (making_) {
        // Only a read that came before this value makes it stale. Reading fill and then setting
        // focused marks it; setting focused and then reading fill does not. Once marked, it stays
        // so until componentComplete.
        staleWhileMaking_ = staleWhileMaking_ || readWhileMaking_;
        return;
    }
    tell();
}

void CardLook::classBegin() { making_ = true; }

void CardLook::componentComplete() {
    // Lowered first, so that a value set by a handler of the signals below is told in the ordinary
    // way.
    making_ = false;
    // With nothing stale no signal is sent, but toldTracksHover_ must still catch up, or a later
    // tell() would announce a change that came during making.
    if (staleWhileMaking_)
        tell();
    else
        toldTracksHover_ = tracksHover();
    readWhileMaking_ = staleWhileMaking_ = false;
}

void CardLook::tell() {
    emit changed();
    if (const bool tracks = tracksHover(); tracks != toldTracksHover_) {
        // Stored before the signal, so a handler that leads back into tell() does not announce the
        // same change twice.
        toldTracksHover_ = tracks;
        emit tracksHoverChanged();
    }
}

void CardLook::setFocused(bool on) { set(state_.focused, on); }
// The two enums convert by number, so their enumerators must keep the same order: Middle and
// middle are both 2.
void CardLook::setPosition(Position position) { set(state_.position, RowPosition(position)); }
void CardLook::setHovering(bool on) { set(state_.hovering, on); }
void CardLook::setFinalList(bool on) { set(finalList_, on); }
void CardLook::setGlassSea(bool on) { set(glassSea_, on); }
void CardLook::setRowsInPane(bool on) { set(rowsInPane_, on); }

QVariant CardLook::accent() const {
    if (!read().state_.accent)
        return {};
    return toQColor(*state_.accent);
}

void CardLook::setAccent(const QVariant& accent) {
    std::optional<Paper::RGBA> next;
    // Undefined, null or an invalid colour clears the accent. A valid colour that is fully
    // transparent still counts as one and highlights the card.
    if (accent.isValid() && !accent.isNull()) {
        const QColor c = accent.value<QColor>();
        if (c.isValid())
            next = Paper::RGBA{c.redF(), c.greenF(), c.blueF(), c.alphaF()};
    }
    set(state_.accent, next);
}

// The reference points into the cache, which the next changed input or appearance drops, so
// callers should not hold it across such a change.
const CardStyle& CardLook::style() const {
    read();
    if (!style_)
        style_ = cardStyle(cardLookKind(finalList_, glassSea_, rowsInPane_), state_, appearanceLook());
    return *style_;
}

QVariantList radiiList(const std::array<double, 4>& radii) { return {radii[0], radii[1], radii[2], radii[3]}; }

QVariantList CardLook::radii() const { return radiiList(style().radii); }

QColor CardLook::fill() const { return toQColor(style().fill); }
QColor CardLook::border() const { return toQColor(style().border); }
QColor CardLook::shadow() const { return toQColor(style().shadow); }
QColor CardLook::separatorColor() const { return toQColor(style().separatorColor); }

QVariantMap CardKit::positions(const QStringList& ids, const QString& focused, const QStringList& apart) {
    const auto all = rowPositions(ids, focused.isEmpty() ? std::nullopt : std::optional<QString>(focused),
                                  QSet<QString>(apart.begin(), apart.end()));
    QVariantMap out;
    // The numbers match CardLook.Position: a, b, c with none focused or apart give 1, 2 and 3.
    for (auto it = all.begin(); it != all.end(); ++it)
        out.insert(it.key(), int(it.value()));
    return out;
}

QVariantMap CardKit::washedOut(bool still) {
    // Asks for the phase that is not the identity: opacity 0 in both cases, with offset 26 and
    // blur 3 unless still.
    const WashOutEffect e = washOut(still, false);
    return {{QStringLiteral("opacity"), e.opacity}, {QStringLiteral("offsetX"), e.offsetX}, {QStringLiteral("blur"), e.blur}};
}

} // namespace brx
