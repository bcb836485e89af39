/*
 * Turns a symbol's name into text that a view can draw with an ordinary font. The single function
 * looks the name up in a fixed table and answers with a dot when the name is not there. The whole
 * name must match, case included: nothing is cut off to find a near relative, so a form such as
 * "star.fill" needs a row of its own beside "star". The result is a string rather than one
 * character, since "chevron.left.forwardslash.chevron.right" gives the three characters "</>".
 */
#include "ui/Symbols.h"

#include <QHash>

namespace brx {

// The table is built on the first call and then only read, so later calls cost one hash lookup.
// Names may share a glyph: "clock" and "hourglass" both give "◷", and the three envelope names all
// give "✉", so a glyph cannot be turned back into its name. Some filled forms differ from the
// plain one ("star" is "☆", "star.fill" is "★") while others do not (both triangles give "⚠"), so
// a view cannot count on the glyph alone to show a change of state. Keep each name to one row, as
// a hash holds one value per key.
QString symbolGlyph(const QString& name) {
    // Glyphs that DejaVu Sans, the fallback of every desktop, draws.
    static const QHash<QString, QString> glyphs{
        {QStringLiteral("checkmark"), QStringLiteral("✓")},
        {QStringLiteral("checkmark.circle"), QStringLiteral("✓")},
        {QStringLiteral("checkmark.circle.fill"), QStringLiteral("✔")},
        {QStringLiteral("checkmark.shield"), QStringLiteral("✓")},
        {QStringLiteral("checkmark.seal"), QStringLiteral("✓")},
        {QStringLiteral("exclamationmark.circle.fill"), QStringLiteral("⚠")},
        {QStringLiteral("exclamationmark.triangle"), QStringLiteral("⚠")},
        {QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("⚠")},
        {QStringLiteral("ellipsis"), QStringLiteral("⋯")},
        {QStringLiteral("xmark"), QStringLiteral("✕")},
        {QStringLiteral("plus"), QStringLiteral("+")},
        {QStringLiteral("chevron.left"), QStringLiteral("‹")},
        {QStringLiteral("chevron.right"), QStringLiteral("›")},
        {QStringLiteral("arrow.up.right"), QStringLiteral("↗")},
        {QStringLiteral("arrow.up.forward.square"), QStringLiteral("↗")},
        {QStringLiteral("arrow.down.left"), QStringLiteral("↙")},
        {QStringLiteral("video.fill"), QStringLiteral("▶")},
        {QStringLiteral("clock"), QStringLiteral("◷")},
        {QStringLiteral("moon.zzz"), QStringLiteral("☾")},
        {QStringLiteral("calendar"), QStringLiteral("▦")},
        {QStringLiteral("envelope"), QStringLiteral("✉")},
        {QStringLiteral("envelope.fill"), QStringLiteral("✉")},
        {QStringLiteral("bubble.left"), QStringLiteral("✎")},
        {QStringLiteral("terminal"), QStringLiteral("⌨")},
        {QStringLiteral("person"), QStringLiteral("☺")},
        {QStringLiteral("person.fill"), QStringLiteral("☻")},
        {QStringLiteral("star"), QStringLiteral("☆")},
        {QStringLiteral("star.fill"), QStringLiteral("★")},
        {QStringLiteral("bell"), QStringLiteral("♪")},
        {QStringLiteral("arrow.right"), QStringLiteral("→")},
        {QStringLiteral("arrow.uturn.backward"), QStringLiteral("↶")},
        {QStringLiteral("paperplane"), QStringLiteral("➤")},
        {QStringLiteral("sparkles"), QStringLiteral("✦")},
        {QStringLiteral("bolt"), QStringLiteral("⚡")},
        {QStringLiteral("gearshape"), QStringLiteral("⚙")},
        {QStringLiteral("magnifyingglass"), QStringLiteral("⌕")},
        {QStringLiteral("pin"), QStringLiteral("⚲")},
        {QStringLiteral("key"), QStringLiteral("⚷")},
        {QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("⟳")},
        {QStringLiteral("iphone"), QStringLiteral("▯")},
        {QStringLiteral("laptopcomputer"), QStringLiteral("⌨")},
        {QStringLiteral("arrow.down.circle"), QStringLiteral("⬇")},
        {QStringLiteral("link"), QStringLiteral("⚭")},
        {QStringLiteral("waveform"), QStringLiteral("∿")},
        // No hourglass is drawn by the fallback fonts: a clock face instead.
        {QStringLiteral("hourglass"), QStringLiteral("◷")},
        {QStringLiteral("arrow.turn.down.right"), QStringLiteral("↳")},
        {QStringLiteral("tray"), QStringLiteral("⊔")},
        {QStringLiteral("tray.and.arrow.down"), QStringLiteral("⇩")},
        {QStringLiteral("number"), QStringLiteral("#")},
        // The files of a mail thread.
        {QStringLiteral("tablecells"), QStringLiteral("⊞")},
        {QStringLiteral("rectangle.on.rectangle"), QStringLiteral("❐")},
        {QStringLiteral("folder"), QStringLiteral("▭")},
        {QStringLiteral("photo"), QStringLiteral("▣")},
        {QStringLiteral("paperclip"), QStringLiteral("⌇")},
        {QStringLiteral("doc.text"), QStringLiteral("▤")},
        // The first run's tiles.
        {QStringLiteral("envelope.open"), QStringLiteral("✉")},
        {QStringLiteral("sunrise"), QStringLiteral("☀")},
        {QStringLiteral("chevron.left.forwardslash.chevron.right"), QStringLiteral("</>")},
        {QStringLiteral("square.on.circle"), QStringLiteral("◐")},
        {QStringLiteral("person.2"), QStringLiteral("⚇")},
        {QStringLiteral("hand.wave"), QStringLiteral("☚")},
        {QStringLiteral("ellipsis.circle"), QStringLiteral("⊙")},
        {QStringLiteral("arrow.triangle.pull"), QStringLiteral("⇄")},
        {QStringLiteral("checklist"), QStringLiteral("☑")},
        {QStringLiteral("tray.full"), QStringLiteral("⊔")},
        {QStringLiteral("tray.2.fill"), QStringLiteral("☰")},
        {QStringLiteral("circle"), QStringLiteral("○")},
        {QStringLiteral("pencil.line"), QStringLiteral("✎")},
        {QStringLiteral("paperplane.fill"), QStringLiteral("➤")},
        {QStringLiteral("line.3.horizontal.decrease.circle"), QStringLiteral("≡")},
        {QStringLiteral("sunrise.fill"), QStringLiteral("☀")},
        {QStringLiteral("sun.max.fill"), QStringLiteral("☼")},
        {QStringLiteral("sunset.fill"), QStringLiteral("◓")},
        // The settings window's tabs.
        {QStringLiteral("sun.horizon"), QStringLiteral("☀")},
        {QStringLiteral("person.crop.circle"), QStringLiteral("☺")},
        {QStringLiteral("slider.horizontal.3"), QStringLiteral("☰")},
    };
    // value() leaves the table as it is when the name is missing and hands back the dot instead.
    // An empty name takes the same path, so the result is never empty and a caller cannot test for
    // an unknown symbol that way. A misspelt name shows up only as "•" on screen:
    // "checkmark.circle" gives "✓", but "checkmark.circles" gives the dot.
    return glyphs.value(name, QStringLiteral("•"));
}

} // namespace brx
