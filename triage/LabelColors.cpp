/*
 * Describes the two tools that read and change the colors of the Gmail labels, checks the
 * arguments of a change, and puts the resulting state into plain text. The tables of labels,
 * presets and color names feed the tool schema, the parser and its error messages alike, so an
 * addition to a table reaches all three. parseLabelColorsChange gives either a complete change or
 * a message that tells the caller what to send instead; it applies nothing itself. The text
 * functions work from a GmailMirror passed in, and clean the free text in it before showing it.
 */
#include "triage/LabelColors.h"

#include "context/ToolText.h"
#include "foundation/Text.h"
#include "model/DayTextFormat.h"

#include <QJsonArray>
#include <QLocale>
#include <algorithm>

namespace brx {

namespace {

const QString kOpenQuote = QStringLiteral("\u201c");
const QString kCloseQuote = QStringLiteral("\u201d");

QString presetsList() {
    return localeOrList(triage::labelPresets());
}

// Shows both forms, as in "respond (1 To respond)", because labelKey accepts either one.
QString labelsList() {
    QStringList items;
    for (const triage::MirrorLabel& label : triage::mirrorLabels())
        items << label.key + QStringLiteral(" (") + label.name + QLatin1Char(')');
    return localeOrList(items);
}

QString colorsList() {
    // Works on a copy, so the extra entry does not end up in the shared static list. The parser
    // likewise tests "default" apart from the color names.
    QStringList items = triage::labelColorNames();
    items << QStringLiteral("default (the preset's)");
    return localeOrList(items);
}

QJsonArray jsonStrings(const QStringList& texts) {
    QJsonArray out;
    for (const QString& text : texts)
        out.append(text);
    return out;
}

// The enum of labels holds the keys alone; the names Gmail shows appear in the description, so
// that a request worded with them can be mapped to a key. The parser is more lenient and takes
// names as well.
QJsonObject setSchema() {
    QStringList keys;
    QStringList named;
    for (const triage::MirrorLabel& label : triage::mirrorLabels()) {
        keys << label.key;
        named << label.key + QStringLiteral(" is \"") + label.name + QLatin1Char('"');
    }
    QStringList colors = triage::labelColorNames();
    colors << QStringLiteral("default");
    const QJsonObject item{
        {QStringLiteral("type"), QStringLiteral("object")},
        {QStringLiteral("required"), QJsonArray{QStringLiteral("label"), QStringLiteral("color")}},
        {QStringLiteral("properties"),
         QJsonObject{
             {QStringLiteral("label"),
              QJsonObject{{QStringLiteral("type"), QStringLiteral("string")},
                          {QStringLiteral("enum"), jsonStrings(keys)},
                          {QStringLiteral("description"), QStringLiteral("Which label, as Gmail shows it: ") +
                                                              named.join(QStringLiteral(", ")) +
                                                              QLatin1Char('.')}}},
             {QStringLiteral("color"),
              QJsonObject{
                  {QStringLiteral("type"), QStringLiteral("string")},
                  {QStringLiteral("enum"), jsonStrings(colors)},
                  {QStringLiteral("description"),
                   QStringLiteral("Its color. The soft- colors are pastels with dark text; the others are "
                                  "stronger. default gives it the preset's color again.")}}}}}};
    // Neither property is listed as required, since either one is enough. That at least one must
    // come is enforced by parseLabelColorsChange.
    return QJsonObject{
        {QStringLiteral("type"), QStringLiteral("object")},
        {QStringLiteral("properties"),
         QJsonObject{
             {QStringLiteral("preset"),
              QJsonObject{
                  {QStringLiteral("type"), QStringLiteral("string")},
                  {QStringLiteral("enum"), jsonStrings(triage::labelPresets())},
                  {QStringLiteral("description"),
                   QStringLiteral("All the labels at once: vivid (the default: bright colors with white "
                                  "text), soft (pastels with dark text) or grey (every label light grey). "
                                  "Clears any color given to a single label.")}}},
             {QStringLiteral("labels"),
              QJsonObject{{QStringLiteral("type"), QStringLiteral("array")},
                          {QStringLiteral("minItems"), 1},
                          {QStringLiteral("description"),
                           QStringLiteral("Labels to give a color of their own, each with its color. Send a "
                                          "preset, labels, or both.")},
                          {QStringLiteral("items"), item}}}}}};
}

// The text of a JSON string, or the empty text for anything else.
QString sentText(const QJsonValue& value) {
    return value.isString() ? value.toString() : QString();
}

// Serves both for arguments that are not an object and for an object with nothing to change in it.
QString neitherMessage() {
    return QStringLiteral("Send a preset (") + presetsList() +
           QStringLiteral("), labels each with a label and a color, or both.");
}

// The label's entry in the colours: under its key, or under its Gmail name
// as the service may also send it.
const GmailLabelColor* entryOf(const GmailLabelColors& colors, const triage::MirrorLabel& label,
                               QString* usedKey) {
    // The key is tried before the name, and usedKey reports which of them was found so that
    // labelColorLines can leave that entry out of its second pass. It is not written when nothing
    // is found.
    for (const QString& key : {label.key, label.name}) {
        if (const auto it = colors.labels.find(key); it != colors.labels.end()) {
            *usedKey = key;
            // Points into the caller's map, so it is valid only while those colors exist and the
            // entry stays in place.
            return &it->second;
        }
    }
    return nullptr;
}

// Gives the color's name with its values in brackets, or the values alone when there is no name. A
// color "blue" with background "#0000ff" and text "#ffffff" reads "blue (#0000ff, white text)",
// provided cleaning leaves the values as they are.
QString lineBody(const GmailLabelColor& entry) {
    const QString colours = context::cleanToolText(entry.backgroundColor) + QStringLiteral(", ") +
                            triage::textColorWords(entry.textColor);
    if (entry.color) {
        const QString own = context::cleanToolText(*entry.color);
        // A name that is empty after cleaning counts as no name, which avoids a line that starts
        // with a bare bracket.
        if (!own.isEmpty()) return own + QStringLiteral(" (") + colours + QLatin1Char(')');
    }
    return colours;
}

// The whole answer when the mirror carries no label colors; the other two notes are added to an
// answer that does show them.
const QString kCantShow =
    QStringLiteral("Brenvix's server can't show or change the colors of its Gmail labels yet.");
const QString kNoAccount =
    QStringLiteral("No Gmail account is connected with permission for Brenvix's labels yet.");
const QString kLabellingOff = QStringLiteral("Labelling in Gmail is off (\u201cLabel what needs you\u201d in "
                                             "Brenvix's Settings), so these labels aren't "
                                             "being put on mail right now.");

} // namespace

// The order here is the order of the schema's enum and of the lines shown to the user. The key is
// what a parsed change carries, the name is what Gmail shows. The list is built on the first call
// and handed out by reference.
const std::vector<triage::MirrorLabel>& triage::mirrorLabels() {
    static const std::vector<MirrorLabel> labels{
        {QStringLiteral("respond"), QStringLiteral("1 To respond")},
        {QStringLiteral("waiting"), QStringLiteral("2 Waiting")},
        {QStringLiteral("fyi"), QStringLiteral("3 FYI")},
        {QStringLiteral("meeting"), QStringLiteral("4 Meeting")},
        {QStringLiteral("notification"), QStringLiteral("5 Notification")},
        {QStringLiteral("marketing"), QStringLiteral("6 Marketing")},
        {QStringLiteral("spam"), QStringLiteral("7 Likely spam")},
        {QStringLiteral("listReply"), QStringLiteral("Brenvix/Reply")},
        {QStringLiteral("listAgent"), QStringLiteral("Brenvix/Agent")},
        {QStringLiteral("listWaiting"), QStringLiteral("Brenvix/Waiting")},
    };
    return labels;
}

// The order is tied to the descriptions in presetWords, which are looked up by position: a new
// preset needs its description at the same place there.
const QStringList& triage::labelPresets() {
    static const QStringList presets{QStringLiteral("vivid"), QStringLiteral("soft"), QStringLiteral("grey")};
    return presets;
}

// Names must be written the way normalizedColorName leaves them, in lowercase, with hyphens and
// "grey"; one spelled with a space or "gray" could not be matched by the parser.
const QStringList& triage::labelColorNames() {
    static const QStringList names{
        QStringLiteral("red"),         QStringLiteral("orange"),      QStringLiteral("yellow"),
        QStringLiteral("green"),       QStringLiteral("teal"),        QStringLiteral("blue"),
        QStringLiteral("purple"),      QStringLiteral("pink"),        QStringLiteral("grey"),
        QStringLiteral("dark"),        QStringLiteral("soft-red"),    QStringLiteral("soft-orange"),
        QStringLiteral("soft-yellow"), QStringLiteral("soft-green"),  QStringLiteral("soft-teal"),
        QStringLiteral("soft-blue"),   QStringLiteral("soft-purple"), QStringLiteral("soft-pink"),
        QStringLiteral("soft-grey"),
    };
    return names;
}

// The flags pick the tools independently, and with both off the list is empty. When both are on,
// the reading tool comes first.
std::vector<QJsonObject> triage::labelColorTools(bool includeGet, bool includeSet) {
    std::vector<QJsonObject> tools;
    if (includeGet)
        tools.push_back(QJsonObject{
            {QStringLiteral("name"), QStringLiteral("get_label_colors")},
            {QStringLiteral("title"), QStringLiteral("Read the colors of Brenvix's Gmail labels")},
            {QStringLiteral("description"),
             QStringLiteral(
                 "Read the colors of the labels Brenvix puts in the user's Gmail: the preset they use "
                 "(vivid, soft or grey) and each label's color, by the name Gmail shows (\"1 To "
                 "respond\", \"Brenvix/Reply\"). For questions like \"what colors are my labels?\", and "
                 "before changing one label, to know the rest.")},
            {QStringLiteral("inputSchema"), QJsonObject{{QStringLiteral("type"), QStringLiteral("object")},
                                                        {QStringLiteral("properties"), QJsonObject{}}}},
            {QStringLiteral("annotations"), QJsonObject{{QStringLiteral("readOnlyHint"), true}}},
        });
    if (includeSet) {
        // Built once, on the first request for this tool, since the tables behind it do not change
        // while the program runs.
        static const QJsonObject schema = setSchema();
        tools.push_back(QJsonObject{
            {QStringLiteral("name"), QStringLiteral("set_label_colors")},
            {QStringLiteral("title"), QStringLiteral("Change the colors of Brenvix's Gmail labels")},
            {QStringLiteral("description"),
             QStringLiteral(
                 "Change the colors of the labels Brenvix puts in the user's Gmail, when the user asks "
                 "for it. Give a preset for all of them: vivid (the default: bright colors with white "
                 "text), soft (pastels with dark text, for labels that stand out less) or grey (every "
                 "label light grey). Or give single labels a color of their own, or both: a preset "
                 "clears every label's own color first, then the labels given get theirs. Brenvix "
                 "recolors the labels in each connected Gmail at once, and labels it makes later get "
                 "these colors too. Says what the colors are now and what changed in each Gmail "
                 "account.")},
            {QStringLiteral("inputSchema"), schema},
            {QStringLiteral("annotations"), QJsonObject{{QStringLiteral("readOnlyHint"), false},
                                                        {QStringLiteral("destructiveHint"), false},
                                                        {QStringLiteral("idempotentHint"), true}}},
        });
    }
    return tools;
}

// Brings loosely typed names to the spelling of the tables: " Soft  Gray " is trimmed and
// lowercased, its two inner spaces become one hyphen, and the result is "soft-grey".
QString triage::normalizedColorName(QStringView text) {
    const QString lowered = lowercased(trimmedText(text));
    QString out;
    out.reserve(lowered.size());
    bool inRun = false;
    for (const QChar c : lowered) {
        if (c.isSpace() || c == u'_') {
            // Only the first space or underscore of a run writes a hyphen. A typed hyphen is
            // copied as it is and ends the run, so "soft - blue" becomes "soft---blue" and matches
            // no color.
            if (!inRun) out += u'-';
            inRun = true;
            continue;
        }
        inRun = false;
        out += c;
    }
    // Runs after lowercasing, so one spelling covers "Gray" and "GRAY", and it reaches the word
    // inside "soft-gray" too.
    out.replace(QStringLiteral("gray"), QStringLiteral("grey"));
    return out;
}

// Both sides are lowercased because keys such as listReply contain capitals. The key comes back in
// the table's own spelling: "LISTREPLY" gives listReply, and "1 to respond" gives respond.
std::optional<QString> triage::labelKey(QStringView text) {
    const QString wanted = lowercased(trimmedText(text));
    for (const MirrorLabel& label : mirrorLabels())
        if (wanted == lowercased(label.key) || wanted == lowercased(label.name)) return label.key;
    return std::nullopt;
}

// Checks the preset first, then the labels in order, and stops at the first problem with a message
// about that value alone. A change is returned only when all that was sent is valid, so a bad
// third label also discards the first two.
std::expected<GmailLabelColorsChange, QString> triage::parseLabelColorsChange(const QJsonValue& arguments) {
    if (!arguments.isObject()) return std::unexpected(neitherMessage());
    const QJsonObject args = arguments.toObject();
    GmailLabelColorsChange change;

    const QJsonValue preset = args.value(QStringLiteral("preset"));
    // An explicit null is treated like a missing property, here and for labels below.
    if (!preset.isUndefined() && !preset.isNull()) {
        const QString name = preset.isString() ? normalizedColorName(preset.toString()) : QString();
        // A value that is not a string is refused as well, and sentText then leaves the quotes in
        // the message empty.
        if (!preset.isString() || !labelPresets().contains(name))
            return std::unexpected(QStringLiteral("There's no preset ") + kOpenQuote + sentText(preset) +
                                   kCloseQuote + QStringLiteral(". Use ") + presetsList() + QLatin1Char('.'));
        change.preset = name;
    }

    const QJsonValue labels = args.value(QStringLiteral("labels"));
    if (!labels.isUndefined() && !labels.isNull()) {
        if (!labels.isArray())
            return std::unexpected(QStringLiteral("Send labels as a list, each with a label and a color."));
        // An entry without a value means the label goes back to the preset's color. That differs
        // from a label with no entry at all, for which the change says nothing.
        std::map<QString, std::optional<QString>> colors;
        for (const QJsonValue& entry : labels.toArray()) {
            // An item that is not an object becomes an empty one, so it ends in the message about
            // the label below.
            const QJsonObject item = entry.toObject();
            const QJsonValue label = item.value(QStringLiteral("label"));
            const std::optional<QString> key = label.isString() ? labelKey(label.toString()) : std::nullopt;
            if (!key)
                return std::unexpected(QStringLiteral("There's no label ") + kOpenQuote + sentText(label) +
                                       kCloseQuote + QStringLiteral(". Use ") + labelsList() +
                                       QLatin1Char('.'));
            const QJsonValue color = item.value(QStringLiteral("color"));
            const QString name = color.isString() ? normalizedColorName(color.toString()) : QString();
            // Tested apart because "default" is not in labelColorNames.
            const bool isDefault = name == QLatin1String("default");
            if (!color.isString() || (!isDefault && !labelColorNames().contains(name)))
                return std::unexpected(QStringLiteral("There's no color ") + kOpenQuote + sentText(color) +
                                       kCloseQuote + QStringLiteral(" for ") + *key +
                                       QStringLiteral(". Use ") + colorsList() + QLatin1Char('.'));
            // The last entry for a label wins, even when it is named in two ways: "respond" with
            // red and then "1 To respond" with blue leaves one entry, respond with blue.
            colors.insert_or_assign(*key, isDefault ? std::nullopt : std::optional<QString>(name));
        }
        // An empty list leaves labels unset. Sent alone it is therefore refused by the check
        // below, while together with a preset it is simply ignored.
        if (!colors.empty()) change.labels = std::move(colors);
    }

    if (!change.preset && !change.labels) return std::unexpected(neitherMessage());
    return change;
}

// Gives, for instance, "soft preset: pastels with dark text". A preset that is not in the table is
// still shown, in quotes and without a description.
QString triage::presetWords(const QString& preset) {
    static const QStringList words{QStringLiteral("bright colors with white text, the default"),
                                   QStringLiteral("pastels with dark text"),
                                   QStringLiteral("every label light grey")};
    const qsizetype at = labelPresets().indexOf(preset);
    // The position in labelPresets picks the description, so words must have at least as many
    // entries as that list.
    if (at >= 0) return preset + QStringLiteral(" preset: ") + words[at];
    return kOpenQuote + context::cleanToolText(preset) + kCloseQuote + QStringLiteral(" preset");
}

// Only white and black get a word, in the long or short hex form and in either case: "#FFF" gives
// "white text". Other values are shown as sent, after cleaning, such as "text #333333".
QString triage::textColorWords(const QString& textColor) {
    const QString value = lowercased(trimmedText(textColor));
    if (value == QLatin1String("#ffffff") || value == QLatin1String("#fff"))
        return QStringLiteral("white text");
    if (value == QLatin1String("#000000") || value == QLatin1String("#000"))
        return QStringLiteral("black text");
    return QStringLiteral("text ") + context::cleanToolText(textColor);
}

// Goes through the map twice: first in the order of mirrorLabels, under the names Gmail shows,
// then for entries that match no known label. A known label without an entry gets no line.
QStringList triage::labelColorLines(const GmailLabelColors& colors) {
    QStringList lines;
    TextSet shown;
    for (const MirrorLabel& label : mirrorLabels()) {
        QString key;
        if (const GmailLabelColor* entry = entryOf(colors, label, &key)) {
            // Records the key under which the entry was found, which may be the Gmail name, since
            // the second pass compares the map's own keys.
            shown.insert(key);
            lines << QStringLiteral("- ") + label.name + QStringLiteral(": ") + lineBody(*entry);
        }
    }
    // The map is ordered by key: the rest come in ascending string order.
    for (const auto& [key, entry] : colors.labels)
        if (!shown.contains(key))
            lines << QStringLiteral("- ") + context::cleanToolText(key) + QStringLiteral(": ") +
                         lineBody(entry);
    return lines;
}

QString triage::labelColorsText(const GmailMirror& mirror) {
    // Must come first, because the lines below dereference labelColors.
    if (!mirror.labelColors) return kCantShow;
    QStringList lines;
    lines << QStringLiteral("Brenvix's labels in Gmail use the ") + presetWords(mirror.labelColors->preset) +
                 QLatin1Char('.');
    lines << labelColorLines(*mirror.labelColors);
    // Also true for an empty list, so the note covers both no connected account and accounts that
    // lack write permission.
    if (std::none_of(mirror.connected.begin(), mirror.connected.end(),
                     [](const GmailMirrorAddress& a) { return a.canWrite; }))
        lines << kNoAccount;
    // Added even when the note about accounts is there, since the two conditions are independent.
    if (!mirror.labels) lines << kLabellingOff;
    return lines.join(u'\n');
}

// Opens with the colors as the mirror now has them, not as they were requested, and then reports
// on each account.
QString triage::labelColorsChangedText(const GmailMirror& mirror) {
    if (!mirror.labelColors) return kCantShow;
    QStringList lines;
    lines << QStringLiteral("Brenvix's labels in Gmail now use the ") +
                 presetWords(mirror.labelColors->preset) + QLatin1Char('.');
    lines << labelColorLines(*mirror.labelColors);
    // When the mirror has no result for the accounts, this part is left out; an empty result means
    // there was no account to change and gets its own note.
    if (mirror.labelColorsApplied) {
        if (mirror.labelColorsApplied->empty())
            lines << kNoAccount +
                         QStringLiteral(
                             " Nothing changed in Gmail; Brenvix's labels get these colors once one is.");
        for (const GmailLabelColorsApplied& applied : *mirror.labelColorsApplied) {
            const QString address = context::cleanToolText(applied.address);
            const QString problem = applied.problem ? context::cleanToolText(*applied.problem) : QString();
            // A problem is tested before the count, so an account that reports one is not also
            // listed as changed. A problem text that is empty after cleaning counts as none, and
            // the account is then judged by its count.
            if (!problem.isEmpty())
                lines << QStringLiteral("Didn't change them in ") + address + QStringLiteral(": ") + problem +
                             (problem.endsWith(u'.') ? QString() : QStringLiteral("."));
            else if (applied.changed < 1)
                lines << QStringLiteral("Nothing to change in ") + address +
                             QStringLiteral(
                                 ": its labels already had these colors, or Brenvix hasn't made them "
                                 "there yet. Any it makes get these colors.");
            else
                lines << QStringLiteral("Changed ") +
                             (applied.changed == 1
                                  ? QStringLiteral("1 label")
                                  : QString::number(applied.changed) + QStringLiteral(" labels")) +
                             QStringLiteral(" in ") + address + QLatin1Char('.');
        }
    }
    if (!mirror.labels) lines << kLabellingOff;
    return lines.join(u'\n');
}

} // namespace brx
