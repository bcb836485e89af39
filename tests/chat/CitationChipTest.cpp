// A cited item's chip: its icon, kind and help by the key's source, and its
// label cut at 34 user-perceived characters.

#include "chat/CitationChip.h"

#include <gtest/gtest.h>

namespace brx::citation_chip_test {

using namespace brx::chat;

// Runs tables of keys and names through the functions that describe a chip, with no model or
// fixture behind them. The kind follows from the part of the key before its first colon, whatever
// its case. A key with an unknown source, or an empty one, still gets a kind, so a chip can be
// drawn for it.
TEST(CitationChipKind, BySourceIgnoringCase) {
    // Ends the help of the kinds that can be opened; the two fallback rows only offer copying and
    // go without it.
    const QString s = ". If it can't open, its id is copied.";
    struct Row {
        const char* key;
        CitationKind kind;
    };
    for (const Row& row : {
             Row{"GMAIL:me@acme.com:t1", {"LogoGmail", "", false, "Email", "Open the thread in Gmail" + s}},
             Row{"cal:me@acme.com:e1", {"LogoCalendar", "", false, "Event", "Open the event in Google Calendar" + s}},
             Row{"meeting:r1", {"", "waveform", false, "Meeting notes", "Open the notes on the Meetings page" + s}},
             Row{"slack:T1:C1:1.0", {"LogoSlack", "", false, "Slack", "Open the conversation in Slack" + s}},
             Row{"card:42", {"", "checklist", false, "Card", "Open the card" + s}},
             Row{"granola:n1", {"LogoGranola", "", true, "Granola notes", "Open the notes in Granola" + s}},
             Row{"hubspot:d1", {"", "building.2", false, "HubSpot", "Open it in HubSpot" + s}},
             Row{"sf:o1", {"", "building.2", false, "Salesforce", "Open it in Salesforce" + s}},
             Row{"drive:f1", {"", "doc.text", false, "Source", "Copy the source's id"}},
             Row{"", {"", "doc.text", false, "Source", "Copy the source's id"}},
         })
        EXPECT_EQ(citationKind(QString::fromUtf8(row.key)), row.kind) << row.key;
}

TEST(CitationChipLabel, CutAtThirtyFourClusters) {
    const QString e = QStringLiteral("\u2026");
    const QString accent = QStringLiteral("e\u0301"); // one cluster, two code units
    struct Row {
        QString name;
        QString label;
    };
    // A name of 34 clusters stays whole, and one of 35 becomes 34 plus the ellipsis. The emoji is
    // three code points in five UTF-16 units but one cluster, so 35 of them are 175 units;
    // counting units would cut far too early and could split a character. An empty name stays
    // empty, with no ellipsis.
    for (const Row& row : {
             Row{QString(34, u'a'), QString(34, u'a')},
             Row{QString(35, u'a'), QString(34, u'a') + e},
             // The 34th character a blank: dropped before the ellipsis.
             Row{QString(33, u'a') + QStringLiteral(" bc"), QString(33, u'a') + e},
             Row{accent.repeated(34), accent.repeated(34)},
             Row{accent.repeated(35), accent.repeated(34) + e},
             Row{QStringLiteral("\U0001F469\u200D\U0001F4BB").repeated(35),
                 QStringLiteral("\U0001F469\u200D\U0001F4BB").repeated(34) + e},
             Row{"", ""},
         })
        EXPECT_EQ(citationLabel(row.name), row.label) << row.name.size();
    EXPECT_EQ(citationAccessibleName("Budget for the spring launch"), "Source: Budget for the spring launch");
}

} // namespace brx::citation_chip_test
