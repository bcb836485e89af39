/*
 * Offers a fixed set of places to pick from and keeps the picks in the flow, not in the page. A
 * tap reaches togglePlace, which writes a new list of keys to the flow; the tiles are built again
 * from that list when QML reads them after changed. The table in places() decides the order of the
 * tiles and of the keys togglePlace writes.
 */
#include "windows/OnboardingPlaces.h"

#include "windows/OnboardingFlow.h"
#include "windows/OnboardingRoles.h"

namespace brx::windows {

const std::vector<Place>& places() {
    // Built at the first call and kept, so the returned reference stays valid afterwards. The
    // flow's picked list holds these keys, so a renamed key would no longer match picks made under
    // the old one.
    static const std::vector<Place> all{
        {QStringLiteral("email"), QStringLiteral("envelope"), QStringLiteral("Email"), QStringLiteral("Gmail")},
        {QStringLiteral("slack"), QStringLiteral("number"), QStringLiteral("Slack"), QStringLiteral("DMs and mentions")},
        {QStringLiteral("meetings"), QStringLiteral("waveform"), QStringLiteral("Meetings"),
         QStringLiteral("Granola or recaps")},
        {QStringLiteral("github"), QStringLiteral("arrow.triangle.pull"), QStringLiteral("GitHub"),
         QStringLiteral("Reviews, both ways")},
        {QStringLiteral("linear"), QStringLiteral("checklist"), QStringLiteral("Linear"),
         QStringLiteral("Mentions, assignments")},
        {QStringLiteral("agents"), QStringLiteral("terminal"), QStringLiteral("Coding agents"),
         QStringLiteral("Claude Code, Codex")},
    };
    return all;
}

void togglePlace(OnboardingFlow& flow, const QString& key) {
    const QStringList before = flow.picked();
    QStringList after;
    // The list is rebuilt from the table, which keeps its order: with email and linear picked,
    // toggling slack gives email, slack, linear, and toggling email leaves linear. A key the table
    // doesn't know adds nothing.
    for (const Place& p : places()) {
        const bool in = before.contains(p.key);
        if (p.key == key ? !in : in)
            after << p.key;
    }
    // Marked before the new list is set, so that whatever answers setPicked already finds the
    // places touched.
    flow.setPlacesTouched(true);
    flow.setPicked(after);
}

QString placesPageDetail(bool roleChosen) {
    if (roleChosen)
        return QStringLiteral("We've ticked the usual ones for your kind of day. Brenvix starts with these, and "
                              "shows you a morning made of them.");
    return QStringLiteral("Pick any. Brenvix starts with these, and shows you a morning made of them.");
}

QString placeHelp(const QString& title, bool picked) {
    if (picked)
        return QStringLiteral("Leave ") + title + QStringLiteral(" out of your sample morning and setup");
    return QStringLiteral("Add ") + title + QStringLiteral(" to your sample morning and setup");
}

QString OnboardingPlaces::detail() const {
    const AppModel* m = model();
    // Without a flow there is no model, and the text reads as if no role was chosen.
    return placesPageDetail(m && storedRole(*m));
}

QVariantList OnboardingPlaces::tiles() const {
    // Without a flow every tile still shows, none of them selected.
    const QStringList picked = flow() ? flow()->picked() : QStringList();
    QVariantList rows;
    for (const Place& p : places()) {
        const bool selected = picked.contains(p.key);
        rows << QVariantMap{{QStringLiteral("key"), p.key},
                            {QStringLiteral("symbol"), p.symbol},
                            {QStringLiteral("title"), p.title},
                            {QStringLiteral("detail"), p.detail},
                            {QStringLiteral("selected"), selected},
                            {QStringLiteral("help"), placeHelp(p.title, selected)}};
    }
    return rows;
}

QVariantMap OnboardingPlaces::layout() const {
    // The glassPixels sizes are worked out at each call, so they follow the text size when changed
    // makes QML read the map again; the other values are fixed.
    return {
        {QStringLiteral("spacing"), 18},
        {QStringLiteral("columns"), 2},
        {QStringLiteral("gap"), 10},
        // A tile.
        {QStringLiteral("tilePad"), 11},
        {QStringLiteral("tileGap"), 10},
        {QStringLiteral("tileRadius"), 14},
        {QStringLiteral("badge"), 32},
        {QStringLiteral("badgeRadius"), 9},
        {QStringLiteral("symbolSize"), glassPixels(GlassType::fill)},
        {QStringLiteral("titleSize"), glassPixels(GlassType::body)},
        {QStringLiteral("lineGap"), 1},
        {QStringLiteral("markSize"), glassPixels(GlassType::lead)},
        {QStringLiteral("washOpacity"), 0.13},
        {QStringLiteral("pickedFillOpacity"), 0.08},
        {QStringLiteral("pickedEdgeOpacity"), 0.7},
        {QStringLiteral("pickedEdge"), 1.2},
        {QStringLiteral("edge"), 0.5},
        {QStringLiteral("markOffOpacity"), 0.5},
        {QStringLiteral("pickedMark"), QStringLiteral("checkmark.circle.fill")},
        {QStringLiteral("mark"), QStringLiteral("circle")},
    };
}

void OnboardingPlaces::toggle(const QString& key) {
    if (flow())
        togglePlace(*flow(), key);
}

} // namespace brx::windows

