/*
 * Turns loops and a few header values into what the morning preview shows and speaks. The cards
 * model keeps the loops it was given and rebuilds its rows from them when the list or the glass
 * setting changes, then hands them to follow(). The header object stores plain values and works
 * out its texts on each read through the free functions, so the written and spoken lines share the
 * same count wording.
 */
#include "windows/FirstMorning.h"


#include "model/Loop.h"
#include "ui/HorizonScene.h"
#include "ui/Paper.h"
#include "ui/SourceLogos.h"
#include "windows/TextSizes.h"

#include <algorithm>

namespace brx::windows {

QString needsYouWords(int total) {
    // Only 1 takes the singular: 0 gives "0 things need you".
    return QString::number(total) + (total == 1 ? QStringLiteral(" thing needs you") : QStringLiteral(" things need you"));
}

QString firstMorningSubtitle(const QString& when, int total, const std::optional<QString>& note) {
    if (note)
        return when;
    return when + QStringLiteral(" · ") + needsYouWords(total);
}

QString firstMorningSpokenLabel(bool sample, const QString& greeting, const QString& when, int total,
                                const std::optional<QString>& note, const std::optional<QString>& firstCounterpart) {
    // For a sample with "Good morning", "Tomorrow", 3, no note and "Rhona" this gives "Sample:
    // Good morning. Tomorrow, 3 things need you, first Rhona."
    QString label = sample ? QStringLiteral("Sample: ") : QString();
    label += greeting + QStringLiteral(". ") + when + QStringLiteral(", ");
    label += note ? *note : needsYouWords(total);
    if (firstCounterpart)
        label += QStringLiteral(", first ") + *firstCounterpart;
    return label + u'.';
}

FirstMorningCard firstMorningCard(const Loop& loop, bool glass) {
    // Filled by position, so it must keep to the order of the struct's fields.
    FirstMorningCard card{loop.id, loop.counterpart, loop.title, {}, false, {}};
    const QString symbol = loop.isFromCodingAgent() ? loop.kindSymbol() : QString();
    const std::optional<LogoAsset> logo = logoAsset(loop);
    if (glass && logo) {
        card.faceLogo = logo->asset;
        card.faceInk = logo->ink;
    } else if (glass) {
        // The glass look never falls back to initials: without a logo or an agent's symbol it
        // takes the person symbol. The plain look leaves the symbol empty, which means initials.
        card.faceSymbol = symbol.isEmpty() ? QStringLiteral("person.fill") : symbol;
    } else {
        card.faceSymbol = symbol;
    }
    return card;
}

FirstMorningCards::FirstMorningCards(QObject* parent) : FollowingRows(parent) {}

FirstMorningCards::~FirstMorningCards() = default;

void FirstMorningCards::setGlass(bool glass) {
    if (glass == glass_)
        return;
    glass_ = glass;
    refresh();
}

void FirstMorningCards::setCards(std::vector<Loop> cards) {
    cards_ = std::move(cards);
    refresh();
}

void FirstMorningCards::refresh() {
    std::vector<FirstMorningCard> fresh;
    fresh.reserve(cards_.size());
    for (const Loop& loop : cards_)
        fresh.push_back(firstMorningCard(loop, glass_));
    follow(std::move(fresh));
    // Comes after the rows are updated, because count and firstCounterpart are read from them by
    // whoever this signal wakes.
    emit changed();
}

QVariant FirstMorningCards::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(rows_.size()))
        return {};
    const FirstMorningCard& row = rows_[std::size_t(index.row())];
    switch (role) {
    case IdRole: return row.id;
    case Qt::DisplayRole:
    case CounterpartRole: return row.counterpart;
    case TitleRole: return row.title;
    case FaceLogoRole: return row.faceLogo;
    case FaceInkRole: return row.faceInk;
    case FaceSymbolRole: return row.faceSymbol;
    default: return {};
    }
}

QHash<int, QByteArray> FirstMorningCards::roleNames() const {
    return {{IdRole, "cardId"},         {CounterpartRole, "counterpart"}, {TitleRole, "title"},
            {FaceLogoRole, "faceLogo"}, {FaceInkRole, "faceInk"},         {FaceSymbolRole, "faceSymbol"}};
}

// The comparison before the assignment keeps an equal value from waking every binding, since all
// the properties share one signal.
#define BRX_MORNING_SETTER(Name, field, Type)                                                                        \
    void FirstMorningLook::Name(Type value) {                                                                       \
        if (field == value)                                                                                         \
            return;                                                                                                 \
        field = value;                                                                                              \
        emit changed();                                                                                             \
    }
BRX_MORNING_SETTER(setGreeting, greeting_, const QString&)
BRX_MORNING_SETTER(setWhen, when_, const QString&)
BRX_MORNING_SETTER(setTotal, total_, int)
BRX_MORNING_SETTER(setNote, note_, const QString&)
BRX_MORNING_SETTER(setReading, reading_, bool)
BRX_MORNING_SETTER(setSample, sample_, bool)
BRX_MORNING_SETTER(setFirstCounterpart, firstCounterpart_, const QString&)
#undef BRX_MORNING_SETTER

QString FirstMorningLook::spokenLabel() const {
    // An empty name counts as none; passed on as it is, it would leave a dangling ", first " in
    // the label.
    return firstMorningSpokenLabel(sample_, greeting_, when_, total_, noteOrNone(),
                                   firstCounterpart_.isEmpty() ? std::nullopt : std::optional(firstCounterpart_));
}

QString FirstMorningLook::noteSymbol() const {
    return reading_ ? QStringLiteral("tray.and.arrow.down") : QStringLiteral("checkmark.circle");
}

namespace {

// Fixed, because the sky colours are CONSTANT properties: QML would not notice if they changed
// later.
constexpr double kHeaderDaylight = 0.85;

} // namespace

QColor FirstMorningLook::skyTop() { return horizonSkyColor(true, kHeaderDaylight); }
QColor FirstMorningLook::skyBottom() { return horizonSkyColor(false, kHeaderDaylight); }

// Takes the size category as an argument, so a QML binding that passes it in is evaluated again
// when the category changes.
double FirstMorningLook::noteSize(int typeSize) const {
    return glassSize(GlassType::row, typeSizeNumbered(typeSize));
}

} // namespace brx::windows
