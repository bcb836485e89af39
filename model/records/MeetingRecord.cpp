/*
 * Turns a stored meeting into plain text for reading, searching and copying, parses a written-up
 * summary into sections, and joins the two tracks of a call. The functions are static and work on
 * their arguments alone, so no call depends on an earlier one. mergeTracks compares turns through
 * turnWords, so letter case and punctuation do not count when it looks for echoes.
 */
#include "model/records/MeetingRecord.h"

#include "foundation/CodecImpl.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

namespace brx {

BRX_RECORD_IMPL(MeetingTurn, BRX_MEETINGTURN_FIELDS)
BRX_RECORD_IMPL(MeetingPerson, BRX_MEETINGPERSON_FIELDS)
BRX_RECORD_IMPL(MeetingSummarySection, BRX_MEETINGSUMMARYSECTION_FIELDS)
BRX_RECORD_IMPL(MeetingRecord, BRX_MEETINGRECORD_FIELDS)

QString MeetingRecord::transcriptText(const MeetingTurns& turns) {
    QStringList lines;
    for (const MeetingTurn& turn : turns)
        lines << (turn.speaker == MeetingSpeaker::you ? QStringLiteral("You: ") : QStringLiteral("Them: ")) + turn.text;
    return lines.join(u'\n');
}

QString MeetingRecord::searchText(const MeetingRecord& record) {
    // Absent notes join as an empty string. Lower-casing once at the end covers every part, so a
    // case-sensitive lookup needs a lower-cased query.
    QStringList parts{record.title, record.notes.value_or(QString())};
    for (const MeetingPerson& person : record.attendees)
        parts << person.name;
    for (const MeetingTurn& turn : record.turns)
        parts << turn.text;
    if (record.summary)
        for (const MeetingSummarySection& section : *record.summary) {
            parts << section.heading;
            for (const QString& point : section.points)
                parts << point;
        }
    return lowercased(parts.join(u' '));
}

MeetingSummary MeetingRecord::summarySections(QStringView text) {
    MeetingSummary sections;
    for (QStringView raw : nonEmptyLines(text)) {
        QStringView line = trimSpacesAndTabs(raw);
        if (line.startsWith(u'#')) {
            // Headings of any depth are treated alike: "## Next steps" gives "Next steps". A bare
            // "##" starts no section, so points below it join the section before.
            while (line.startsWith(u'#'))
                line = line.mid(1);
            line = trimSpacesAndTabs(line);
            if (!line.isEmpty()) sections.push_back(MeetingSummarySection{line.toString(), {}});
            continue;
        }
        if (!(line.startsWith(u"- ") || line.startsWith(u"* ") || line.startsWith(u"\u2022 "))) continue;
        const QStringView point = trimSpacesAndTabs(line.mid(2));
        if (point.isEmpty()) continue;
        if (sections.empty()) sections.push_back(MeetingSummarySection{QStringLiteral("Summary"), {}});
        sections.back().points.push_back(point.toString());
    }
    // Left to the end because a heading's points come after it: "# A", "# B", "- x" yields B
    // alone.
    std::erase_if(sections, [](const MeetingSummarySection& s) { return s.points.empty(); });
    return sections;
}

QString MeetingRecord::copyText(const MeetingRecord& record, const TextList& yours, const TextList& theirs) {
    QStringList blocks{record.title};
    const auto listed = [](const QString& heading, const TextList& items) {
        QStringList lines{heading};
        for (const QString& item : items)
            lines << QStringLiteral("- ") + item;
        return lines.join(u'\n');
    };
    if (record.summary)
        for (const MeetingSummarySection& section : *record.summary)
            blocks << listed(section.heading, section.points);
    // Notes that are present but empty still get their heading, while the commitment blocks need
    // at least one item.
    if (record.notes) blocks << QStringLiteral("Your notes\n") + *record.notes;
    if (!yours.empty()) blocks << listed(QStringLiteral("You said you'd do"), yours);
    if (!theirs.empty()) blocks << listed(QStringLiteral("They said they'd do"), theirs);
    return blocks.join(QStringLiteral("\n\n"));
}

namespace {

// The words of a text: its lower-cased form's longest runs of letters and
// numbers, a letter's marks with it (an accent written apart, a vowel sign),
// in one canonical form, so that a word reads the same however it is
// encoded.
QStringList turnWords(const QString& text) {
    QStringList words;
    const QString lower = canonicalText(lowercased(text));
    QString word;
    // Steps by code point, so a surrogate pair is tested and copied whole. An apostrophe ends a
    // word: "don't" gives "don" and "t".
    for (qsizetype i = 0; i < lower.size();) {
        qsizetype width = 1;
        const char32_t c = codePointAt(lower, i, &width);
        if (isLetterMarkOrNumber(c)) {
            word += QStringView(lower).mid(i, width);
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
        i += width;
    }
    if (!word.isEmpty()) words << word;
    return words;
}

} // namespace

MeetingTurns MeetingRecord::mergeTracks(const MeetingTurns& you, const MeetingTurns& them) {
    // One set per call turn, at the same index as in `them`, so the call's text is split only
    // once.
    std::vector<QSet<QString>> theirWords;
    theirWords.reserve(them.size());
    for (const MeetingTurn& turn : them) {
        const QStringList words = turnWords(turn.text);
        theirWords.emplace_back(words.begin(), words.end());
    }
    MeetingTurns merged;
    merged.reserve(you.size() + them.size());
    for (const MeetingTurn& mine : you) {
        const QStringList words = turnWords(mine.text);
        bool echo = false;
        if (!them.empty() && words.size() >= 3)
            for (std::size_t i = 0; i < them.size() && !echo; ++i) {
                const MeetingTurn& call = them[i];
                // A microphone turn at 10 to 12 s and a call turn at 13.5 to 15 s count as
                // overlapping, since 13.5 < 14; a gap of exactly 2 s does not.
                if (!(mine.start < call.end + 2.0 && call.start < mine.end + 2.0)) continue;
                const auto found = std::ranges::count_if(words, [&](const QString& w) { return theirWords[i].contains(w); });
                // The 70 % test in whole numbers: four words need three matches (30 >= 28), three
                // words need all three (20 < 21). Matches in different call turns are not added
                // up.
                echo = found * 10 >= words.size() * 7;
            }
        if (!echo) merged.push_back(mine);
    }
    merged.insert(merged.end(), them.begin(), them.end());
    // Must stay a stable sort: microphone turns come first at an equal start only because they
    // were put in first.
    std::ranges::stable_sort(merged, [](const MeetingTurn& a, const MeetingTurn& b) { return a.start < b.start; });
    return merged;
}

} // namespace brx
