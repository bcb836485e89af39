/*
 * Checks everything an agent reads or sends about the colors of Brenvix's Gmail labels. The
 * arguments of set_label_colors are turned into a change or into one sentence naming the accepted
 * values, with presets, labels and colors first brought to a normal spelling. The catalogue test
 * holds the tool descriptions to the same names. The answers are then written from a GmailMirror,
 * which carries the connected accounts, the colors and, after a change, what happened in each
 * account. They are compared as whole text, so wording, order and line breaks all count.
 */
#include "triage/LabelColors.h"

#include "context/ToolText.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;

// These three lists are the ends of the refusals expected below. A preset, label or color that is
// added or renamed has to be changed here too.
const char* const kPresets = "vivid, soft, or grey";
const char* const kLabels =
    "respond (1 To respond), waiting (2 Waiting), fyi (3 FYI), meeting (4 Meeting), notification (5 "
    "Notification), "
    "marketing (6 Marketing), spam (7 Likely spam), listReply (Brenvix/Reply), listAgent (Brenvix/Agent), or "
    "listWaiting (Brenvix/Waiting)";
// Nineteen colors and default, which makes the twenty that the catalogue test counts.
const char* const kColors =
    "red, orange, yellow, green, teal, blue, purple, pink, grey, dark, soft-red, soft-orange, soft-yellow, "
    "soft-green, soft-teal, soft-blue, soft-purple, soft-pink, soft-grey, or default (the preset's)";

QJsonValue args(const char* json) {
    // Separates a call without any arguments from one with an empty object. The parser has to
    // refuse both in the same way.
    if (!*json) return QJsonValue(QJsonValue::Undefined);
    // JSON that can't be parsed gives an empty object in Qt, so a typo in a case shows up as the
    // refusal for sending neither a preset nor labels.
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// ---- Reading set_label_colors' arguments

struct ParseCase {
    const char* name;
    const char* arguments;
    std::optional<QString> preset;
    // Two kinds of nothing: the outer one means that no labels were sent, the inner one that a
    // label goes back to the preset's color.
    std::optional<std::map<QString, std::optional<QString>>> labels;
    QString error; // empty when the arguments are good
};

class LabelColorsParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(LabelColorsParse, ReadsTheChangeOrSaysWhatToSend) {
    // Held until the end of the test, so the sentences are built in a known locale.
    const test::ScopedLocale english;
    const ParseCase& c = GetParam();
    const auto change = triage::parseLabelColorsChange(args(c.arguments));
    if (!c.error.isEmpty()) {
        // A refusal must leave no change at all, so the good parts of a bad call can't be applied
        // by mistake.
        ASSERT_FALSE(change);
        EXPECT_EQ(change.error(), c.error);
        return;
    }
    // The error is read only if the check fails, which is exactly when there is one.
    ASSERT_TRUE(change) << test::str(change.error());
    EXPECT_EQ(change->preset, c.preset);
    EXPECT_EQ(change->labels, c.labels);
}

using Labels = std::map<QString, std::optional<QString>>;
// Shared by the three cases that ask for nothing: an empty list, an empty object and no arguments.
const QString kNeither =
    q("Send a preset (") + q(kPresets) + q("), labels each with a label and a color, or both.");

// Spelling is forgiving: "Vivid " is vivid, "Soft Blue" is soft-blue and soft_gray is soft-grey. A
// label may be given by its key or by its Gmail name, so spam and "7 likely spam" are the same
// label and the later color wins. A null preset counts as not sent, but a value of the wrong type
// is refused as a blank name, which is why 3 gives “”. Refusals quote the value as it was sent, so
// Mauve keeps its capital.
INSTANTIATE_TEST_SUITE_P(
    LabelColors, LabelColorsParse,
    ::testing::Values(
        ParseCase{"PresetWithASpace", R"({"preset":"Vivid "})", q("vivid"), {}, {}},
        ParseCase{"GrayIsGrey", R"({"preset":"gray"})", q("grey"), {}, {}},
        ParseCase{"UnknownPreset",
                  R"({"preset":"pastel"})",
                  {},
                  {},
                  q("There's no preset “pastel”. Use ") + q(kPresets) + q(".")},
        ParseCase{"PresetAsANumber",
                  R"({"preset":3})",
                  {},
                  {},
                  q("There's no preset “”. Use ") + q(kPresets) + q(".")},
        ParseCase{"NullPresetIsNone",
                  R"({"preset":null,"labels":[{"label":"fyi","color":"teal"}]})",
                  {},
                  Labels{{"fyi", "teal"}},
                  {}},
        ParseCase{"LabelsAsAnObject",
                  R"({"labels":{"label":"fyi","color":"red"}})",
                  {},
                  {},
                  q("Send labels as a list, each with a label and a color.")},
        ParseCase{"GmailNameInAnyCase",
                  R"({"labels":[{"label":" 1 TO RESPOND","color":"Soft Blue"}]})",
                  {},
                  Labels{{"respond", "soft-blue"}},
                  {}},
        ParseCase{"DefaultIsNull",
                  R"({"preset":"soft","labels":[{"label":"listReply","color":"DEFAULT"}]})",
                  q("soft"),
                  Labels{{"listReply", std::nullopt}},
                  {}},
        ParseCase{
            "LaterItemWins",
            R"({"labels":[{"label":"spam","color":"red"},{"label":"7 likely spam","color":"soft_gray"}]})",
            {},
            Labels{{"spam", "soft-grey"}},
            {}},
        ParseCase{"UnknownLabel",
                  R"({"labels":[{"label":"urgent","color":"red"}]})",
                  {},
                  {},
                  q("There's no label “urgent”. Use ") + q(kLabels) + q(".")},
        ParseCase{"LabelNotAString",
                  R"({"labels":[{"label":1,"color":"red"}]})",
                  {},
                  {},
                  q("There's no label “”. Use ") + q(kLabels) + q(".")},
        ParseCase{"ItemNotAnObject",
                  R"({"labels":["fyi"]})",
                  {},
                  {},
                  q("There's no label “”. Use ") + q(kLabels) + q(".")},
        ParseCase{"NoColor",
                  R"({"labels":[{"label":"Brenvix/Agent"}]})",
                  {},
                  {},
                  q("There's no color “” for listAgent. Use ") + q(kColors) + q(".")},
        ParseCase{"UnknownColor",
                  R"({"labels":[{"label":"fyi","color":"Mauve"}]})",
                  {},
                  {},
                  q("There's no color “Mauve” for fyi. Use ") + q(kColors) + q(".")},
        // A bad item after a good one still refuses the whole call.
        ParseCase{"FirstFailureDecides",
                  R"({"preset":"soft","labels":[{"label":"fyi","color":"red"},{"label":"x"}]})",
                  {},
                  {},
                  q("There's no label “x”. Use ") + q(kLabels) + q(".")},
        ParseCase{"EmptyListAndNoPreset", R"({"labels":[]})", {}, {}, kNeither},
        ParseCase{"EmptyObject", R"({})", {}, {}, kNeither}, ParseCase{"NoArguments", "", {}, {}, kNeither}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LabelColors, NamesAsWritten) {
    // Outer spaces go, letters become lower case, gray becomes grey, and a run of spaces, tabs and
    // underscores becomes one hyphen: the five characters between SOFT and BLUE leave a single
    // one.
    for (const auto& [written, normal] :
         std::vector<std::pair<const char*, const char*>>{{"Soft Gray", "soft-grey"},
                                                          {" soft_gray\n", "soft-grey"},
                                                          {"SOFT \t _ BLUE", "soft-blue"},
                                                          {"Grey", "grey"},
                                                          {"", ""}})
        EXPECT_EQ(triage::normalizedColorName(q(written)), q(normal)) << written;
    // Both the key and the Gmail name lead to the key, whatever the case or the spaces around
    // them.
    EXPECT_EQ(triage::labelKey(u"  brenvix/waiting "), "listWaiting");
    EXPECT_EQ(triage::labelKey(u"LISTREPLY"), "listReply");
    // The Gmail name must be complete. Without its leading "1 " this one is no label.
    EXPECT_FALSE(triage::labelKey(u"To respond"));
}

// ---- The catalogue

TEST(LabelColors, CatalogueEntries) {
    // The first flag adds the tool that reads the colors and the second the one that changes them.
    // With neither there is nothing to list.
    EXPECT_TRUE(triage::labelColorTools(false, false).empty());
    const std::vector<QJsonObject> onlySet = triage::labelColorTools(false, true);
    ASSERT_EQ(onlySet.size(), 1u);
    EXPECT_EQ(onlySet[0]["name"].toString(), "set_label_colors");

    const std::vector<QJsonObject> both = triage::labelColorTools(true, true);
    // Reading comes first and changing second, and the checks below take them by position.
    ASSERT_EQ(both.size(), 2u);
    const QJsonObject& get = both[0];
    // QJsonObject returns its keys sorted, so this list is alphabetical whatever order the tool
    // was built in. It also shows that there are no further keys.
    EXPECT_EQ(get.keys(), (QStringList{"annotations", "description", "inputSchema", "name", "title"}));
    EXPECT_EQ(get["name"].toString(), "get_label_colors");
    EXPECT_EQ(get["title"].toString(), "Read the colors of Brenvix's Gmail labels");
    EXPECT_EQ(QJsonDocument(get["inputSchema"].toObject()).toJson(QJsonDocument::Compact),
              R"({"properties":{},"type":"object"})");
    EXPECT_EQ(get["annotations"].toObject(), (QJsonObject{{"readOnlyHint", true}}));

    const QJsonObject& set = both[1];
    EXPECT_EQ(set["title"].toString(), "Change the colors of Brenvix's Gmail labels");
    // Sending the same colors twice ends in the same state, hence idempotent. The hints are part
    // of the exact comparison, so adding or dropping one fails.
    EXPECT_EQ(set["annotations"].toObject(),
              (QJsonObject{{"readOnlyHint", false}, {"destructiveHint", false}, {"idempotentHint", true}}));
    const QJsonObject schema = set["inputSchema"].toObject();
    // Either a preset or labels will do, so the schema can't require one of them. A call with
    // neither is left to the parser to refuse.
    EXPECT_FALSE(schema.contains("required"));
    const QJsonObject preset = schema["properties"]["preset"].toObject();
    EXPECT_EQ(preset["enum"].toArray(), (QJsonArray{"vivid", "soft", "grey"}));
    const QJsonObject labels = schema["properties"]["labels"].toObject();
    EXPECT_EQ(labels["type"].toString(), "array");
    // Agrees with the parser, which refuses an empty list that comes without a preset.
    EXPECT_EQ(labels["minItems"].toInt(), 1);
    const QJsonObject item = labels["items"].toObject();
    // Both are needed, as in the parser: an item without a color is refused, and going back to the
    // preset takes the word default.
    EXPECT_EQ(item["required"].toArray(), (QJsonArray{"label", "color"}));
    const QJsonObject label = item["properties"]["label"].toObject();
    // Seven numbered labels and the three that begin with list.
    EXPECT_EQ(label["enum"].toArray().size(), 10);
    EXPECT_EQ(label["enum"].toArray().last().toString(), "listWaiting");
    EXPECT_EQ(
        label["description"].toString(),
        "Which label, as Gmail shows it: respond is \"1 To respond\", waiting is \"2 Waiting\", fyi is \"3 "
        "FYI\", meeting is \"4 Meeting\", notification is \"5 Notification\", marketing is \"6 Marketing\", "
        "spam is \"7 Likely spam\", listReply is \"Brenvix/Reply\", listAgent is \"Brenvix/Agent\", "
        "listWaiting is \"Brenvix/Waiting\".");
    const QJsonArray colors = item["properties"]["color"]["enum"].toArray();
    // The nineteen named colors come first and default closes the list.
    EXPECT_EQ(colors.size(), 20);
    EXPECT_EQ(colors.first().toString(), "red");
    EXPECT_EQ(colors.last().toString(), "default");
}

// ---- The answers

GmailLabelColor colour(std::optional<QString> own, const char* background, const char* text) {
    // own is the color chosen for this label by name. Without one, the answer shows only the color
    // codes in use.
    GmailLabelColor c;
    c.color = std::move(own);
    c.backgroundColor = q(background);
    c.textColor = q(text);
    return c;
}

GmailMirror mirror(bool labelling = true, bool canWrite = true) {
    GmailMirror m;
    // The flag says whether this account has given permission for the labels. A connected account
    // without it is reported like no account at all.
    m.connected = {{QStringLiteral("me@work.example"), canWrite}};
    m.labels = labelling;
    m.drafts = false;
    GmailLabelColors colors;
    colors.preset = QStringLiteral("vivid");
    // Awkward on purpose: waiting stands before respond, two names are unknown and one of them has
    // a line break, one chosen color is blank, and a text color has spaces around it.
    colors.labels = {{"waiting", colour(std::nullopt, "#ffad47", "#FFF")},
                     {"respond", colour(q("red"), "#fb4c2f", "#ffffff")},
                     {"zzz", colour(q("  "), "#ccc", "#000")},
                     {"aa\nbb", colour(std::nullopt, "#eee", " #222 ")}};
    m.labelColors = colors;
    return m;
}

TEST(LabelColors, WhatTheColorsAreNow) {
    // Known labels come first in their numbered order, then the unknown ones. #FFF and #ffffff
    // both read as white text and #000 as black, while #222 is shown as a code. The blank chosen
    // color of zzz counts as none, and the line break in "aa bb" becomes a space, so each label
    // stays on one line.
    EXPECT_EQ(triage::labelColorsText(mirror()),
              "Brenvix's labels in Gmail use the vivid preset: bright colors with white text, the default.\n"
              "- 1 To respond: red (#fb4c2f, white text)\n"
              "- 2 Waiting: #ffad47, white text\n"
              "- aa bb: #eee, text #222\n"
              "- zzz: #ccc, black text");

    GmailMirror off = mirror(false, false);
    // An unknown preset is quoted without a description. The invisible character is dropped and
    // the three > become ›, giving “pastel›››”.
    off.labelColors->preset = QStringLiteral("pastel\u200b>>>");
    off.labelColors->labels = {{"Brenvix/Agent", colour(q("soft-blue"), "#c9daf8", "#0d3472")}};
    EXPECT_EQ(
        triage::labelColorsText(off),
        q("Brenvix's labels in Gmail use the “pastel›››” preset.\n"
          "- Brenvix/Agent: soft-blue (#c9daf8, text #0d3472)\n"
          "No Gmail account is connected with permission for Brenvix's labels yet.\n"
          "Labelling in Gmail is off (“Label what needs you” in Brenvix's Settings), so these labels aren't "
          "being put on mail right now."));

    // No account at all gives the same sentence as an account without permission. Labelling is on
    // here, so that sentence is the last one.
    GmailMirror nobody = mirror();
    nobody.connected.clear();
    EXPECT_TRUE(triage::labelColorsText(nobody).endsWith(
        "\nNo Gmail account is connected with permission for Brenvix's labels yet."));

    GmailMirror old = mirror();
    // Without any color data, reading and changing give the same single sentence, and no label
    // lines follow.
    old.labelColors.reset();
    for (const QString& text : {triage::labelColorsText(old), triage::labelColorsChangedText(old)})
        EXPECT_EQ(text, "Brenvix's server can't show or change the colors of its Gmail labels yet.");
}

TEST(LabelColors, WhatChangedInEachAccount) {
    GmailMirror changed = mirror(false);
    changed.labelColors->preset = QStringLiteral("soft");
    changed.labelColors->labels = {{"spam", colour(std::nullopt, "#f2b2a8", "#8a1c0a")}};
    // Each entry holds the account, the number of labels changed and an error. An error decides
    // even when the number is 3, as for b, and a blank one counts as none, so c had nothing to
    // change. A full stop is added only where it is missing: "Gmail said no." keeps its one,
    // "Token expired" gets one. One label and two labels are worded differently.
    changed.labelColorsApplied = std::vector<GmailLabelColorsApplied>{
        {QStringLiteral("a@work.example"), 0, QStringLiteral("Gmail said no.")},
        {QStringLiteral("b@work.example"), 3, QStringLiteral("Token\nexpired")},
        {QStringLiteral("c@work.example"), 0, QStringLiteral(" ")},
        {QStringLiteral("d@work.example"), 1, std::nullopt},
        {QStringLiteral("e@work.example"), 2, std::nullopt}};
    EXPECT_EQ(
        triage::labelColorsChangedText(changed),
        q("Brenvix's labels in Gmail now use the soft preset: pastels with dark text.\n"
          "- 7 Likely spam: #f2b2a8, text #8a1c0a\n"
          "Didn't change them in a@work.example: Gmail said no.\n"
          "Didn't change them in b@work.example: Token expired.\n"
          "Nothing to change in c@work.example: its labels already had these colors, or Brenvix hasn't made "
          "them there yet. Any it makes get these colors.\n"
          "Changed 1 label in d@work.example.\n"
          "Changed 2 labels in e@work.example.\n"
          "Labelling in Gmail is off (“Label what needs you” in Brenvix's Settings), so these labels aren't "
          "being put on mail right now."));

    GmailMirror none = mirror();
    none.labelColors->preset = QStringLiteral("grey");
    none.labelColors->labels.clear();
    // mirror() still lists an account with permission, so it is the empty list of results that
    // leads to this answer. The cleared labels mean that no label lines stand in between.
    none.labelColorsApplied = std::vector<GmailLabelColorsApplied>{};
    EXPECT_EQ(
        triage::labelColorsChangedText(none),
        "Brenvix's labels in Gmail now use the grey preset: every label light grey.\n"
        "No Gmail account is connected with permission for Brenvix's labels yet. Nothing changed in Gmail; "
        "Brenvix's labels get these colors once one is.");
}

TEST(LabelColors, ToolTextIsOneCleanLine) {
    // The two invisible characters vanish without leaving a gap, so a and b join, while spaces,
    // tabs and line breaks shrink to one space. Of the four closing brackets the first three are
    // replaced and the fourth stays.
    EXPECT_EQ(context::cleanToolText(u"  a\u200b\u202eb \n\t c <<<x>>>> "), q("ab c ‹‹‹x›››>"));
    // The Unicode line separator counts as white space too, so nothing is left.
    EXPECT_EQ(context::cleanToolText(u"\n \u2028"), "");
}

} // namespace
} // namespace brx
