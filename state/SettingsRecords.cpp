/*
 * Supplies the JSON code for the small settings records and the grouping of dictation corrections.
 * `FixAutoStart` alone uses the lenient form, which picks up the special reader for its agent.
 */
#include "state/SettingsRecords.h"

#include "foundation/CodecImpl.h"

#include <algorithm>

namespace brx {

namespace codec {
// The agent is read as plain text; a text that names no coding agent gives
// no agent rather than an error.
template <>
bool readLenientMember<&FixAutoStart::agent, FixAutoStart>(JsonReader& r, FixAutoStart& v, DecodeContext& c) {
    // Null is consumed without touching `v.agent`, whereas an unknown text clears it.
    if (r.peek() == JsonReader::Kind::Null) return r.readNull(c);
    QString text;
    if (!r.readString(text, c)) return false;
    v.agent = enumFromText<CodingAgent>(text);
    return true;
}
} // namespace codec

BRX_RECORD_IMPL(FixTracker, BRX_FIXTRACKER_FIELDS)
BRX_RECORD_IMPL(LinearAgentUser, BRX_LINEARAGENTUSER_FIELDS)
BRX_RECORD_IMPL_LENIENT(FixAutoStart, BRX_FIXAUTOSTART_FIELDS)
BRX_RECORD_IMPL(DictationWord, BRX_DICTATIONWORD_FIELDS)
BRX_RECORD_IMPL(MeetingSlackChannel, BRX_MEETINGSLACKCHANNEL_FIELDS)

QString DictationWord::id() const {
    // Corrections whose `heard` differs only in case share an id.
    return lowercased(heard);
}

std::vector<DictationWordGroup> DictationWordGroup::grouped(const std::vector<DictationWord>& words) {
    std::vector<DictationWordGroup> groups;
    for (const DictationWord& w : words) {
        // Searches the groups made so far, which keeps first-seen order: writes X, Y, X give group
        // X with two words, then Y with one.
        auto g = std::find_if(groups.begin(), groups.end(),
                              [&](const DictationWordGroup& x) { return x.write == w.write; });
        if (g == groups.end())
            groups.push_back({w.write, {w}});
        else
            g->heard.push_back(w);
    }
    return groups;
}

// Order counts: the same words in another sequence make unequal groups.
bool operator==(const DictationWordGroup& a, const DictationWordGroup& b) {
    return textEquals(a.write, b.write) && codec::fieldEquals(a.heard, b.heard);
}

} // namespace brx
