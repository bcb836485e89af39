// The band over the item panel: its ink and pill by the sky phase, who it
// names and how, which face it shows, and which form of each line fits.
#include "itempanel/ItemSkyHeader.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "itempanel/ItemBody.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/SkyMoments.h"
#include "tests/support/Text.h"
#include "ui/DayLight.h"
#include "ui/PaperColors.h"
#include "ui/PaperSky.h"
#include "ui/Sky.h"
#include "ui/SkyHaze.h"
#include "ui/SkyInk.h"
#include "ui/SourceLogos.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brx {
namespace {

using list::SkyPill;
using list::SkySubtitle;
using Paper::RGBA;
using test::q;

// Every character 10 wide, whatever the font.
double tenEach(const QString& text, double, int) { return 10.0 * double(text.size()); }

TEST(ItemSkyHeader, InkAndPillFollowTheSkyPhase) {
    // The two inks that several rows share: navy on a light day sky, pale at dusk and in the dark
    // look.
    const RGBA navy = RGBA::bytes(19, 35, 58);
    const RGBA pale = RGBA::bytes(246, 239, 234);
    struct Case {
        const char* name;
        bool dark;
        bool contrast;
        SkyPhase phase;
        RGBA ink;
        // The fourth number is the pill's opacity. More contrast raises it, from 0.60 to 0.85 on
        // the light morning and from 0.16 to 0.32 at night, where the pill also turns from white
        // to black.
        RGBA pill;
    } cases[] = {
        {"morning, light", false, false, SkyPhase::morning, navy, {1, 1, 1, 0.60}},
        {"afternoon, light", false, false, SkyPhase::afternoon, navy, {1, 1, 1, 0.60}},
        // Not the waterline's white: the pale ink would not read on it.
        {"dusk, light", false, false, SkyPhase::dusk, pale, {0, 0, 0, 0.16}},
        {"dusk, dark", true, false, SkyPhase::dusk, pale, {1, 1, 1, 0.16}},
        {"night, light", false, false, SkyPhase::night, RGBA::bytes(232, 237, 248), {1, 1, 1, 0.16}},
        // The dark look's day sky is still light: its pale ink reads on a
        // darker pill.
        {"morning, dark", true, false, SkyPhase::morning, pale, {0, 0, 0, 0.16}},
        {"night, dark", true, false, SkyPhase::night, pale, {1, 1, 1, 0.16}},
        {"morning, light, more contrast", false, true, SkyPhase::morning, RGBA::bytes(5, 10, 16), {1, 1, 1, 0.85}},
        {"night, more contrast", false, true, SkyPhase::night, RGBA::bytes(255, 255, 255), {0, 0, 0, 0.32}},
    };
    for (const Case& c : cases) {
        // The look's first flag is dark and its third is more contrast. The second stays false in
        // all rows.
        const list::SkyHeaderColors colors = list::skyHeaderColors({c.dark, false, c.contrast}, c.phase);
        EXPECT_EQ(colors.ink, c.ink) << c.name;
        EXPECT_EQ(colors.pill, c.pill) << c.name;
    }
}

// The header lies on the sky in the glass look too: as the shown time
// moves into the night its words turn pale in both looks, as the headings
// on the sky do.
TEST(ItemSkyHeader, TheInkFollowsTheShownTimeIntoTheNightInEveryLook) {
    // A fixed zone keeps the machine's own from moving the shown moments into another phase of the
    // sky.
    test::ScopedTimeZone zone{"UTC"};
    for (const bool glass : {false, true}) {
        test::ActingModel w;
        Loop card = test::gmailReply(q("gmail:1"));
        coreState(*w.model).setLoops({card});
        windows::ItemBody body(*w.model);
        body.setGlassSea(glass);
        ItemSkyHeaderView view(body, nullptr, tenEach);
        // The shown time is set before the item, so the first ink read below is already the
        // afternoon's.
        coreState(*w.model).setShownNow(test::momentInSkyPhase(SkyPhase::afternoon));
        body.setLoopId(card.id);
        const QColor day = view.ink();
        // The expected ink is the sky's strong ink for the current look, the same in both passes:
        // the glass sea must not change it.
        EXPECT_EQ(day, toQColor(inkOnSky(appearanceLook(), SkyPhase::afternoon).strong)) << glass;
        // The comparison above would also hold if both phases had the same ink. The lightness,
        // under one half by day and over it by night, proves that the words really turn from dark
        // to pale.
        EXPECT_LT(day.lightnessF(), 0.5) << glass;
        // Only the model's shown time changes here. No setter of the view is called, so the view
        // has to pick up the new phase by itself.
        coreState(*w.model).setShownNow(test::momentInSkyPhase(SkyPhase::night));
        EXPECT_EQ(view.ink(), toQColor(inkOnSky(appearanceLook(), SkyPhase::night).strong)) << glass;
        EXPECT_GT(view.ink().lightnessF(), 0.5) << glass;
    }
}

// The second words, the header's faintest, read at every hour in every look
// over the haze: on the sky of either look and on the sun's disc and glow,
// which walk the band the header lies on.
TEST(ItemSkyHeader, SecondWordsReadOverTheSunAndTheSkyUnderTheHaze) {
    test::ScopedTimeZone zone{"Europe/London"};
    const Sky::Place place{51.5, -0.13};
    // Counts the combinations that get a wash, for the two checks at the end.
    int hazed = 0;
    for (const int month : {1, 6, 12})
        for (int hour = 0; hour < 24; ++hour)
            for (const bool dark : {false, true})
                for (const bool contrast : {false, true}) {
                    // The hour is the one on the clock in London, so the run covers each hour of a
                    // winter, a summer and a December day, on the 20th of the month.
                    const Timestamp now = test::inZone(QTimeZone("Europe/London"), 2024, month, 20, hour);
                    const Paper::Look look{dark, false, contrast};
                    const SkyPhase phase = skyPhaseAt(now, place.latitude, place.longitude);
                    // The header over the top of the shortest main window.
                    const SkyWash haze = list::skyHeaderHaze(look, now, place, 108.0 / 460);
                    const std::vector<RGBA> gradient = Paper::skyGradient(now, dark, place.latitude, place.longitude);
                    // The window's sky down to the header's bottom, 0.82 of
                    // the way from its third stop to its fourth.
                    std::vector<RGBA> skies(gradient.begin(), gradient.begin() + 3);
                    const RGBA& from = gradient.at(2);
                    const RGBA& to = gradient.at(3);
                    skies.push_back({from.red + (to.red - from.red) * 0.8, from.green + (to.green - from.green) * 0.8,
                                     from.blue + (to.blue - from.blue) * 0.8, 1});
                    // The sun's disc is one more background the words can lie on, but only outside
                    // the night. At night just the colors of the sky are measured.
                    if (const DayPhase day = dayPhase(now, place.latitude, place.longitude); day != DayPhase::night)
                        skies.push_back(sunColors(dark, day).core);
                    // The second words are the strong ink at 0.8 opacity, so what lies under them
                    // shows through and takes away some of their contrast.
                    RGBA ink = inkOnSky(look, phase).strong;
                    ink.alpha = 0.8;
                    // The haze comes as a color and a separate opacity. They are joined here
                    // because the blending below reads the strength from the alpha.
                    RGBA wash = haze.color;
                    wash.alpha = haze.opacity;
                    // 21 is the ratio of black to white, the highest there is, so the first sky
                    // measured can only lower it or leave it.
                    double least = 21;
                    for (const RGBA& sky : skies) {
                        // The order matters: the haze goes over the sky first, then the ink over
                        // the result. The ratio is taken between that blended ink and the hazed
                        // sky, which are the two colors the eye compares.
                        const RGBA under = Paper::over(wash, sky);
                        const double r = Paper::contrastRatio(Paper::over(ink, under), under);
                        least = std::min(least, r);
                    }
                    const std::string at = std::to_string(month) + " " + std::to_string(hour) + (dark ? " dark" : "") +
                                           (contrast ? " contrast" : "") + " haze " + std::to_string(haze.opacity);
                    // The worst background decides. 4.5 and 7 are the ratios that the web
                    // accessibility guidelines ask of normal text at levels AA and AAA.
                    EXPECT_GE(least, contrast ? 7.0 : 4.5) << at;
                    if (haze.opacity > 0) {
                        ++hazed;
                        // The wash has an upper limit, so that some of the sky still shows through
                        // however much contrast is wanted.
                        EXPECT_LE(haze.opacity, 0.7) << at;
                        // The wash must move the sky away from the ink: black under pale words,
                        // white under dark ones. The other way round, more haze would make them
                        // harder to read.
                        const bool pale = Paper::relativeLuminance(ink.red, ink.green, ink.blue) > 0.5;
                        EXPECT_EQ(haze.color, pale ? (RGBA{0, 0, 0, 1}) : (RGBA{1, 1, 1, 1})) << at;
                    }
                }
    // Some hours need a wash, others read on the bare sky.
    EXPECT_GT(hazed, 0);
    // 3 months by 24 hours by 4 looks (light or dark, with or without more contrast) is 288
    // combinations. A haze laid on in every one of them would fail here.
    EXPECT_LT(hazed, 3 * 24 * 4);
}

// The full name and the first name are worked out apart. A promise for the user shows "You" but
// keeps "Ann" as the first name, and a card without a usable name falls back to "them".
TEST(ItemSkyHeader, NamesTheItemsPersonAndTheirSecondWord) {
    struct Case {
        const char* name;
        std::function<void(Loop&)> change;
        QString shown;
        QString first;
        // The word comes from the domain of the address: acme.com gives "Acme", while gmail.com, a
        // public mail service, names no company. A recap has none even with a company address.
        std::optional<QString> second;
    } cases[] = {
        {"a person with a company address", [](Loop&) {}, q("Ann Smith"), q("Ann"), q("Acme")},
        {"an address as the counterpart, no stored name",
         [](Loop& l) {
             l.counterpart = q("zq@gmail.com");
             l.counterpartEmail = q("zq@gmail.com");
         },
         q("zq@gmail.com"), q("them"), std::nullopt},
        {"a promise made for the user",
         [](Loop& l) {
             l.kind = Loop::Kind::promise;
             // The mail has no promise of its own to rely on, so one is made before its flag is
             // set.
             l.promise = PromiseRef{};
             l.promise->forMe = true;
         },
         q("You"), q("Ann"), std::nullopt},
        {"a recap", [](Loop& l) { l.kind = Loop::Kind::recap; }, q("Ann Smith"), q("Ann"), std::nullopt},
        {"nobody", [](Loop& l) {
             // Both are cleared, since either the name or the address alone would still give the
             // header something to show.
             l.counterpart.clear();
             l.counterpartEmail.reset();
         },
         q(""), q("them"), std::nullopt},
    };
    for (const Case& c : cases) {
        test::ActingModel w;
        Loop l = test::gmailReply(q("gmail:1"));
        c.change(l);
        // This test does not put the card into the model: the functions get it directly, along
        // with the names the model knows.
        const TextMap<QString> names = namesByAddress(*w.model);
        EXPECT_EQ(list::skyHeaderName(l, names), c.shown) << c.name;
        EXPECT_EQ(list::skyHeaderFirstName(l, names), c.first) << c.name;
        EXPECT_EQ(list::secondaryWords(*w.model, l), c.second) << c.name;
    }
}

TEST(ItemSkyHeader, TheFaceTakesTheFirstRuleThatApplies) {
    test::ActingModel w;
    // The face for a promise made to the user carries this name, not that of the mail's
    // counterpart.
    coreState(*w.model).mutatePrefs([](Preferences& p) { p.firstName = q("Sam"); });
    Loop mail = test::gmailReply(q("gmail:1"));
    Loop agent = test::loop(q("agent:1"), Loop::Kind::approval, Loop::Source::claudeCode);
    agent.counterpart = q("Claude Code");
    // This card and the next ones are copies of the mail with Ann Smith as the counterpart, so
    // each face that differs from hers comes from the one change made to the copy.
    Loop recap = mail;
    recap.kind = Loop::Kind::recap;
    Loop mine = mail;
    mine.kind = Loop::Kind::promise;
    mine.promise = PromiseRef{};
    mine.promise->forMe = true;
    Loop connector = mail;
    // The connector's name and symbol win over the person's, although the card still names Ann as
    // its counterpart.
    connector.connector = ConnectorRef{};
    connector.connector->name = q("Linear");
    connector.connector->symbol = q("checklist");
    Loop photo = mail;
    photo.photo = Url(q("https://example.com/ann.png"));

    // Builds a face without a logo: the first three fields stay off or empty, and only the name,
    // the symbol and the photo vary.
    const auto avatar = [](QString name, QString symbol, QString photo = {}) {
        return list::SkyHeaderFace{false, {}, false, std::move(name), std::move(symbol), std::move(photo)};
    };
    const std::optional<LogoAsset> agentLogo = logoAsset(agent);
    // The table below reads through this optional, so the test has to stop here if the agent has
    // no logo.
    ASSERT_TRUE(agentLogo);
    struct Case {
        const char* name;
        // A reference to one of the cards above, so these must live as long as the table.
        const Loop& loop;
        // Changes the face of a coding agent only: it becomes the bare logo there and a symbol
        // with a name elsewhere. The row with a photo is set to true to show that a person keeps
        // the usual face.
        bool glassSeaHeader;
        list::SkyHeaderFace face;
    } cases[] = {
        {"a coding agent in the glass-sea header", agent, true, {true, agentLogo->asset, agentLogo->ink, {}, {}, {}}},
        {"a coding agent in the plain style", agent, false, avatar(q("Claude Code"), q("terminal"))},
        {"a connector's item", connector, false, avatar(q("Linear"), q("checklist"))},
        {"a recap", recap, false, avatar(q("Ann Smith"), q("calendar"))},
        {"a promise for the user", mine, false, avatar(q("Sam"), {})},
        {"a person with a photo, even in the glass-sea header", photo, true,
         avatar(q("Ann Smith"), {}, q("https://example.com/ann.png"))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list::skyHeaderFace(*w.model, c.loop, c.glassSeaHeader), c.face) << c.name;
}

// It has to be the last comma, as a date can hold one itself: cutting "Mar 4, 2025, 9:41 AM" at
// the first would lose the year. Words without a comma stay whole.
TEST(ItemSkyHeader, ShortWhenWordsCutAtTheLastComma) {
    EXPECT_EQ(list::shortWhenWords(q("Today, 9:41 AM")), q("Today"));
    EXPECT_EQ(list::shortWhenWords(q("Mar 4, 2025, 9:41 AM")), q("Mar 4, 2025"));
    EXPECT_EQ(list::shortWhenWords(q("Yesterday")), q("Yesterday"));
}

// Dana's mail: name 140 wide, "Gmail" 50, the when words 140 and 50.
list::SkyHeaderTexts dana() {
    // The tests below copy these texts and change a field or two, so a different result can be
    // traced to that field.
    list::SkyHeaderTexts t;
    t.name = q("Dana Whitfield");
    t.second = q("Acme");
    t.place = q("Gmail");
    t.when = q("Today, 9:41 AM");
    t.shortWhen = q("Today");
    t.firstName = q("Dana");
    // Without a person there is nobody for the Everything link to lead to, and the header fits its
    // lines with no pill.
    t.hasPerson = true;
    return t;
}

TEST(ItemSkyHeader, TheEverythingLinkFitsByTheWidthsOfItsNeighbours) {
    // Source pill: 50 + 19 + 10 + 5 + 20 = 104. Line under the name:
    // min(max(104, 140), 104 + 8 + 50) = 140. Need: max(140, 140) + 138 +
    // "Everything" 100 + 44 = 422.
    const list::TextWidth measure = tenEach;
    // The long words count only as far as the short line under the name, 162. That is wider than
    // the name's 140, so the need becomes 162 + 138 + 100 + 44 = 444.
    list::SkyHeaderTexts longWhen = dana();
    longWhen.when = q("Tuesday, March 4, 2025, 9:41 AM"); // 310: the line is 104 + 8 + 50 = 162
    list::SkyHeaderTexts noPlace = longWhen;
    noPlace.place.reset(); // the line is min(310, 0 + 8 + 50) = 58
    struct Case {
        const char* name;
        list::SkyHeaderTexts texts;
        // The widths come in pairs one point apart, the need itself and one less, so a change of
        // any measure or gap by a single point fails a row.
        double width;
        bool fits;
    } cases[] = {
        {"exactly the room it needs", dana(), 422, true},
        {"a point short", dana(), 421, false},
        {"long when words take the short line", longWhen, 444, true},
        {"long when words, a point short", longWhen, 443, false},
        {"no place: the name decides", noPlace, 422, true},
        {"no place, a point short", noPlace, 421, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list::fitsEverythingLink(c.width, c.texts, false, measure), c.fits) << c.name;
    // Without the source symbol (glass-sea header) the pill is 19 narrower:
    // the short line is 85 + 8 + 50 = 143.
    EXPECT_TRUE(list::fitsEverythingLink(425, longWhen, true, measure));
    // The line of 143 is still wider than the name, so the need is 143 + 138 + 144 = 425 and 424
    // falls one short.
    EXPECT_FALSE(list::fitsEverythingLink(424, longWhen, true, measure));
}

TEST(ItemSkyHeader, EachLineFallsBackToItsNextForm) {
    const list::TextWidth measure = tenEach;
    list::SkyHeaderTexts nobody = dana();
    // Takes the pill away, so the two lines have the whole room and their own limits can be
    // tested.
    nobody.hasPerson = false;
    list::SkyHeaderTexts agent = dana();
    // For an agent the second words are the folder. With no place either, the line under the name
    // is just the when words, which still fit where the folder no longer does.
    agent.second = q("in brenvix");
    agent.agent = true;
    agent.place.reset();
    agent.hasPerson = false;
    struct Case {
        const char* name;
        list::SkyHeaderTexts texts;
        bool glassSeaHeader;
        // Most rows sit right at a limit. With no pill, 390 leaves 252, just enough for the full
        // line, and 389 does not. 339 leaves 201 against a title of 202, and 299 leaves 161
        // against a short line of 162.
        double width;
        SkyPill pill;
        // The title and the line under it are judged separately, so one can give way while the
        // other stays: at 521 the title keeps its second words though the when words are already
        // short.
        bool titleWithSecond;
        SkySubtitle subtitle;
    } cases[] = {
        // "Everything with Dana": 200 + 44; need 140 + 138 + 244 = 522.
        {"room for everything", dana(), false, 800, SkyPill::everythingWith, true, SkySubtitle::full},
        // Room 521 - 138 - 144 = 239: the title (202) fits, the full line (252)
        // does not.
        {"the pill says Everything", dana(), false, 521, SkyPill::everything, true, SkySubtitle::shortWhen},
        // The icon pill: 28 + 10 + 6 + 10; room 421 - 138 - 54 = 229.
        {"the pill is an icon", dana(), false, 421, SkyPill::icon, true, SkySubtitle::shortWhen},
        // No pill: the room is width - 138. Title 140 + 6 + 10 + 6 + 40 = 202;
        // plain line 104 + 8 + 140 = 252, or 162 with the short words.
        {"no person, all fits", nobody, false, 390, SkyPill::none, true, SkySubtitle::full},
        {"no person, the short when words", nobody, false, 389, SkyPill::none, true, SkySubtitle::shortWhen},
        {"no person, the name alone", nobody, false, 339, SkyPill::none, false, SkySubtitle::shortWhen},
        {"no person, the pill over the when words", nobody, false, 299, SkyPill::none, false, SkySubtitle::column},
        // Glass-sea header: no pill; the line is 50 + 3 + 10 + 6 + 10 + 6 +
        // 140 = 225, or 135; too narrow still gives the short words.
        {"glass-sea header, all fits", dana(), true, 363, SkyPill::none, true, SkySubtitle::full},
        {"glass-sea header, short when words", dana(), true, 362, SkyPill::none, true, SkySubtitle::shortWhen},
        {"glass-sea header, very narrow", dana(), true, 150, SkyPill::none, false, SkySubtitle::shortWhen},
        // A coding agent's folder: 140 + 6 + 100 + 3, no dot.
        {"an agent's folder fits", agent, false, 387, SkyPill::none, true, SkySubtitle::full},
        {"an agent's folder does not", agent, false, 386, SkyPill::none, false, SkySubtitle::full},
    };
    for (const Case& c : cases) {
        const list::SkyHeaderFit fit = list::skyHeaderFit(c.width, c.texts, c.glassSeaHeader, measure);
        EXPECT_EQ(fit.pill, c.pill) << c.name;
        EXPECT_EQ(fit.titleWithSecond, c.titleWithSecond) << c.name;
        EXPECT_EQ(fit.subtitle, c.subtitle) << c.name;
    }
}

TEST(ItemSkyHeader, TheViewCutsAnAddressInTheMiddleAndActsOnTheItem) {
    test::ActingModel w;
    Loop card = test::gmailReply(q("gmail:1"));
    card.link = Url(q("https://mail.example.com/t1"));
    Loop address = test::gmailReply(q("gmail:2"));
    address.counterpart = q("zq@gmail.com");
    address.counterpartEmail = q("zq@gmail.com");
    coreState(*w.model).setLoops({card, address});
    windows::ItemBody body(*w.model);
    // The view gets the fixed measure in place of real fonts, so its choices do not depend on what
    // is installed on the machine.
    ItemSkyHeaderView view(body, nullptr, tenEach);
    // The model already holds both cards, but the body has no item yet, and that alone keeps the
    // header hidden.
    EXPECT_FALSE(view.shown());
    body.setLoopId(card.id);
    // The fit is worked out from the width, and 800 leaves room for the longest pill.
    view.setWidth(800);
    ASSERT_TRUE(view.shown());
    EXPECT_EQ(view.name(), q("Ann Smith"));
    // A name is cut at its end, since its beginning tells the most. The address stays within reach
    // through the tip.
    EXPECT_EQ(view.nameElide(), int(Qt::ElideRight));
    EXPECT_EQ(view.nameTip(), q("ann@acme.com"));
    EXPECT_EQ(view.everythingTitle(), q("Everything with Ann"));
    EXPECT_EQ(view.everythingName(), q("Everything with Ann"));
    EXPECT_FALSE(view.nameIsLink());
    view.setWidth(300);
    // At 300 the pill has no words left to draw, but its spoken name stays complete, so a screen
    // reader hears the same at any width.
    EXPECT_EQ(view.everythingTitle(), q(""));
    EXPECT_EQ(view.everythingName(), q("Everything with Ann"));
    // The glass-sea header: the name is the link, no pill.
    view.setGlassSeaHeader(true);
    EXPECT_TRUE(view.nameIsLink());
    EXPECT_FALSE(view.everythingShown());
    // The name has taken over the pill's work, so it also takes over its words as the hint.
    EXPECT_EQ(view.nameHint(), q("Everything with Ann"));

    view.openOriginal();
    // The acting model records the addresses it is asked to open, which shows that the card's own
    // link was used.
    EXPECT_EQ(w.opened, QStringList{q("https://mail.example.com/t1")});
    view.everythingWith();
    // The next line reads through this value, so the test must stop here if no person was opened.
    ASSERT_TRUE(listState(*w.model).personOpen());
    EXPECT_EQ(listState(*w.model).personOpen()->name, q("Ann Smith"));

    body.setLoopId(address.id);
    EXPECT_EQ(view.name(), q("zq@gmail.com"));
    // An address is cut in the middle, which keeps both its beginning and its domain readable.
    EXPECT_EQ(view.nameElide(), int(Qt::ElideMiddle));
}

TEST(ItemSkyHeader, TheViewFollowsTheItemsChangesButNotThePanelsMeasures) {
    test::ActingModel w;
    Loop card = test::gmailReply(q("gmail:1"));
    coreState(*w.model).setLoops({card});
    windows::ItemBody body(*w.model);
    int measured = 0;
    // Counts each call, so a fit worked out again shows up even when its result is the same.
    ItemSkyHeaderView view(body, nullptr, [&](const QString& text, double size, int weight) {
        ++measured;
        return tenEach(text, size, weight);
    });
    body.setLoopId(card.id);
    view.setWidth(800);
    ASSERT_EQ(view.name(), q("Ann Smith"));
    const QColor plainInk = view.ink();

    // What the panel reports of its sizes leaves the header as it was.
    measured = 0;
    // Both sizes go through the body the view is built on. A view that fitted its lines again on
    // any change of the body would call the measure and raise the count above 0.
    windows::ThenFit fit = body.thenFit();
    fit.content = 420;
    body.setThenFit(fit);
    body.setClusterWidth(180);
    EXPECT_EQ(measured, 0);

    // The item's own change is followed; the glass look keeps the ink of
    // words on the sky.
    card.counterpart = q("Bea Lin");
    card.counterpartEmail = q("bea@lin.org");
    // The item keeps its id and is not set on the body again, so the new name can reach the view
    // only through the change in the model.
    coreState(*w.model).setLoops({card});
    EXPECT_EQ(view.name(), q("Bea Lin"));
    EXPECT_EQ(view.nameTip(), q("bea@lin.org"));
    body.setGlassSea(true);
    // The shown time has not been touched since the first reading, so the ink may not move when
    // the glass look is switched on.
    EXPECT_EQ(view.ink(), plainInk);
}

// The simple window fades the header out when the pane's item goes: it
// keeps drawing the words it last showed, and takes up the next item's.
TEST(ItemSkyHeader, AHeaderWhoseItemWentKeepsWhatItLastShowed) {
    test::ActingModel w;
    Loop card = test::gmailReply(q("gmail:1"));
    Loop next = test::gmailReply(q("gmail:2"));
    next.counterpart = q("Bea Lin");
    next.counterpartEmail = q("bea@lin.org");
    coreState(*w.model).setLoops({card, next});
    windows::ItemBody body(*w.model);
    ItemSkyHeaderView view(body, nullptr, tenEach);
    body.setLoopId(card.id);
    view.setWidth(800);
    ASSERT_TRUE(view.shown());
    // Kept as it was shown, because the words depend on the time and a fixed text could not be
    // expected here.
    const QString when = view.when();
    // If these words were empty, the later comparison would pass even for a header that had
    // cleared itself.
    ASSERT_FALSE(when.isEmpty());

    // The item leaves the model first and the body lets go of its id after that, so the header
    // must get through both steps without losing its words.
    coreState(*w.model).setLoops({});
    body.setLoopId(QString());
    // Being hidden and being empty are separate: shown turns false at once, while the name, tip,
    // when words and pill title keep their last values for the fade.
    EXPECT_FALSE(view.shown());
    EXPECT_EQ(view.name(), q("Ann Smith"));
    EXPECT_EQ(view.nameTip(), q("ann@acme.com"));
    EXPECT_EQ(view.when(), when);
    EXPECT_EQ(view.everythingTitle(), q("Everything with Ann"));

    coreState(*w.model).setLoops({next});
    // The words kept for the fade must not outlive it: a new item brings the header back and
    // replaces them.
    body.setLoopId(next.id);
    EXPECT_TRUE(view.shown());
    EXPECT_EQ(view.name(), q("Bea Lin"));
}

} // namespace
} // namespace brx
