/*
 * Turns one stored number, the triage threshold in the preferences, into a choice among three
 * tiles and back. Reading runs from the preference through volumeForThreshold to a volume, which
 * marks the selected tile and picks the sentence. Choosing runs from a volume's name to its tile
 * and writes that tile's threshold. The page keeps no selection of its own, so it shows whatever
 * the preferences hold.
 */
#include "windows/OnboardingInbox.h"

#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "state/Preferences.h"
#include <vector>

namespace brx::windows {

namespace {

QString volumeName(InboxVolume volume) {
    switch (volume) {
    case InboxVolume::handful: return QStringLiteral("handful");
    case InboxVolume::dozens: return QStringLiteral("dozens");
    case InboxVolume::hundreds: return QStringLiteral("hundreds");
    }
    // Reached only by a value outside the three cases, which gets a null string.
    return {};
}

} // namespace

const std::vector<VolumeTile>& volumeTiles() {
    // The order must match the cases of InboxVolume, since volumeTile uses the enum value as the
    // index.
    static const std::vector<VolumeTile> tiles{
        {InboxVolume::handful, QStringLiteral("envelope"), QStringLiteral("A handful"),
         QStringLiteral("Fewer than 20 a day"), 0.5,
         QStringLiteral("Brenvix shows anything that might need you, so nothing's missed.")},
        {InboxVolume::dozens, QStringLiteral("tray.full"), QStringLiteral("Dozens"), QStringLiteral("20 to 100 a day"),
         0.6, QStringLiteral("Brenvix shows what asks something of you, and lets the rest be.")},
        {InboxVolume::hundreds, QStringLiteral("tray.2.fill"), QStringLiteral("Hundreds"),
         QStringLiteral("More than 100 a day"), 0.7,
         QStringLiteral("Brenvix shows only clear asks. The rest waits under Left out, if you want to look.")},
    };
    return tiles;
}

const VolumeTile& volumeTile(InboxVolume volume) { return volumeTiles().at(std::size_t(volume)); }

InboxVolume volumeForThreshold(double threshold) {
    // The cuts lie midway between the written 0.5, 0.6 and 0.7, so a value no tile wrote still
    // selects one: 0.58 reads as dozens, 0.65 as hundreds.
    if (threshold <= 0.55)
        return InboxVolume::handful;
    if (threshold < 0.65)
        return InboxVolume::dozens;
    return InboxVolume::hundreds;
}

void chooseVolume(AppModel& model, InboxVolume volume) {
    answerInPrefs(model, [&](Preferences& p) { p.triageThreshold = volumeTile(volume).threshold; });
}

InboxVolume OnboardingInbox::current() const {
    // Without a model the default threshold decides, so a tile is selected even then.
    const AppModel* m = model();
    return volumeForThreshold(m ? coreState(*m).prefs().triageThreshold
                                : Preferences::defaults().triageThreshold);
}

QVariantList OnboardingInbox::tiles() const {
    const InboxVolume chosen = current();
    QVariantList rows;
    int number = 0;
    for (const VolumeTile& t : volumeTiles())
        rows << QVariantMap{{QStringLiteral("volume"), volumeName(t.volume)},
                            {QStringLiteral("symbol"), t.symbol},
                            {QStringLiteral("title"), t.title},
                            {QStringLiteral("detail"), t.detail},
                            {QStringLiteral("number"), ++number},
                            {QStringLiteral("selected"), chosen == t.volume}};
    return rows;
}

QString OnboardingInbox::volume() const { return volumeName(current()); }

QString OnboardingInbox::sentence() const { return volumeTile(current()).sentence; }

QVariantMap OnboardingInbox::layout() const {
    return {{QStringLiteral("spacing"), 16}, {QStringLiteral("tileGap"), 8}};
}

void OnboardingInbox::choose(const QString& volume) {
    AppModel* m = model();
    if (!m)
        return;
    // A name that matches no tile writes nothing.
    for (const VolumeTile& t : volumeTiles())
        if (volumeName(t.volume) == volume)
            chooseVolume(*m, t.volume);
}

} // namespace brx::windows
