/*
 * Turns a cited item's key into the icon, kind label and help of its chip, and cuts the item's
 * title to fit. The kind depends only on the source that ChatItemKey::sourceOf reads from the
 * key's first segment, so a key with a known source and no id still gets that source's chip.
 */
#include "chat/CitationChip.h"

#include "chat/CitedItems.h"

#include <QTextBoundaryFinder>

namespace brx::chat {

// Each row fills either the logo or the symbol and leaves the other empty. The shared ending about
// copying is added only for known sources, as the help for an unknown one already speaks of
// copying.
CitationKind citationKind(QStringView key) {
    const QString s = QStringLiteral(". If it can't open, its id is copied.");
    using Source = ChatItemKey::Source;
    const std::optional<Source> source = ChatItemKey::sourceOf(key);
    if (!source) return {{}, QStringLiteral("doc.text"), false, QStringLiteral("Source"), QStringLiteral("Copy the source's id")};
    switch (*source) {
    case Source::email: return {QStringLiteral("LogoGmail"), {}, false, QStringLiteral("Email"), QStringLiteral("Open the thread in Gmail") + s};
    case Source::calendar:
        return {QStringLiteral("LogoCalendar"), {}, false, QStringLiteral("Event"), QStringLiteral("Open the event in Google Calendar") + s};
    case Source::meeting:
        return {{}, QStringLiteral("waveform"), false, QStringLiteral("Meeting notes"), QStringLiteral("Open the notes on the Meetings page") + s};
    case Source::slack: return {QStringLiteral("LogoSlack"), {}, false, QStringLiteral("Slack"), QStringLiteral("Open the conversation in Slack") + s};
    case Source::card: return {{}, QStringLiteral("checklist"), false, QStringLiteral("Card"), QStringLiteral("Open the card") + s};
    case Source::granola:
        return {QStringLiteral("LogoGranola"), {}, true, QStringLiteral("Granola notes"), QStringLiteral("Open the notes in Granola") + s};
    case Source::hubspot: return {{}, QStringLiteral("building.2"), false, QStringLiteral("HubSpot"), QStringLiteral("Open it in HubSpot") + s};
    case Source::salesforce:
        return {{}, QStringLiteral("building.2"), false, QStringLiteral("Salesforce"), QStringLiteral("Open it in Salesforce") + s};
    }
    return {};
}

// Counts grapheme clusters, not UTF-16 units, so an emoji or a letter with combining marks is not
// split. The cut is noted at cluster 34 but used only if a 35th follows: 34 clusters come back
// untouched, 35 become the first 34 and the ellipsis.
QString citationLabel(const QString& name) {
    constexpr int kMost = 34;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    int clusters = 0;
    qsizetype cut = -1;
    while (finder.toNextBoundary() != -1) {
        ++clusters;
        if (clusters == kMost) cut = finder.position();
        if (clusters > kMost) return name.left(cut).trimmed() + QStringLiteral("\u2026");
    }
    return name;
}

QString citationCopiedText() { return QStringLiteral("Copied its id"); }

QString citationAccessibleName(const QString& name) { return QStringLiteral("Source: ") + name; }

} // namespace brx::chat
