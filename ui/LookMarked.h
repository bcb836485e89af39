#pragma once

// Text with some of its ranges marked: each marked range gets a soft rounded
// highlight behind it in a tint, and the highlights can pulse once (grow and
// brighten, then settle) to draw the eye to the words to look at before a
// send. It draws the text with its marks, or the marks alone, so that it can
// sit under an editor that draws the text itself; the marks then follow the
// glyphs exactly as the editor lays them out, provided both share the font
// and the width. QML: LookMarked (the pulse) over LookMarkedText (the
// painting).

#include "ui/ShownPaintedItem.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <vector>

class QTextLayout;

namespace brx {

// A range of a text to mark: UTF-16 offsets into the very string shown,
// `start` included, `end` not.
struct LookSpan {
    int start = 0;
    int end = 0;
    friend bool operator==(const LookSpan&, const LookSpan&) = default;
};

// The spans that get a mark, in order: a span is kept when it starts at or
// after the end of the last kept one and ends within the text; one that
// overlaps or precedes an earlier span, is empty, or runs past the end is
// skipped. A kept span's ends are moved outward to the nearest grapheme
// boundaries, so a mark never splits a surrogate pair or a cluster.
std::vector<LookSpan> keptLookSpans(const QString& text, const std::vector<LookSpan>& spans);

// The spans of a QML list: each entry a list [start, end] or a map with
// "start" and "end"; entries of any other form are skipped.
std::vector<LookSpan> lookSpansFrom(const QVariantList& spans);

// A mark's opacity at rest: `strength` when set, else 0.16 in the light
// appearance and 0.22 in the dark one.
double lookMarkRest(std::optional<double> strength, bool dark);

// The highlight of a run of marked glyphs whose typographic bounds are `run`
// at pulse progress `glow` (0 to 1): 2 + 2 × glow wider on each side and
// 1 + glow taller above and below.
QRectF lookMarkRect(const QRectF& run, double glow);

// The highlight's opacity: rest + 0.2 × glow.
double lookMarkOpacity(double rest, double glow);

// A text cut in the middle to fit a width, and its marks as they lie on it.
struct MiddleElided {
    QString text;
    std::vector<LookSpan> spans;
    friend bool operator==(const MiddleElided&, const MiddleElided&) = default;
};

// `text` on one line in `font` within `width`: as it stands when it fits,
// else its start and its end around an ellipsis, cut between graphemes, the
// end given what room the start leaves. The kept spans (keptLookSpans) stay
// on the words they mark; a span with some of its text cut out also covers
// the ellipsis, and one cut out whole marks the ellipsis, so a word to look
// at is never hidden without a mark; spans that meet on the ellipsis become
// one.
MiddleElided middleElided(const QString& text, const std::vector<LookSpan>& kept, const QFont& font, double width);

// The typographic bounds of every marked run of `layout` (laid out), one
// per line a span covers, in order: from the run's x and the line's
// baseline minus its ascent, ascent plus descent high.
std::vector<QRectF> lookMarkRuns(const QTextLayout& layout, const std::vector<LookSpan>& kept);

class LookMarkedText : public ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // [start, end] pairs or {start, end} maps, UTF-16 offsets into `text`.
    Q_PROPERTY(QVariantList spans READ spans WRITE setSpans NOTIFY spansChanged)
    // Every change of the counter asks for one pulse (LookMarked plays it).
    Q_PROPERTY(int pulse READ pulse WRITE setPulse NOTIFY pulseChanged)
    Q_PROPERTY(bool drawsText READ drawsText WRITE setDrawsText NOTIFY drawsTextChanged)
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY tintChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // The resting opacity; negative: the appearance's default.
    Q_PROPERTY(double strength READ strength WRITE setStrength NOTIFY strengthChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    // The pulse's progress, 0 at rest.
    Q_PROPERTY(double glow READ glow WRITE setGlow NOTIFY glowChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    // True: the text wraps at the item's width. False: it stays on one line,
    // cut in the middle when it is wider than the item (middleElided).
    Q_PROPERTY(bool wraps READ wraps WRITE setWraps NOTIFY wrapsChanged)
    // The room added between two lines, as an editor's line spacing
    // (TextLineSpacing) adds it.
    Q_PROPERTY(double lineSpacing READ lineSpacing WRITE setLineSpacing NOTIFY lineSpacingChanged)
    // The text as drawn: `text`, or its middle-cut form.
    Q_PROPERTY(QString shownText READ shownText NOTIFY laidOut)
    // The number of highlights drawn, for the views' tests.
    Q_PROPERTY(int markCount READ markCount NOTIFY laidOut)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY laidOut)
    Q_PROPERTY(double roomX READ roomX CONSTANT)
    Q_PROPERTY(double roomY READ roomY CONSTANT)

  public:
    explicit LookMarkedText(QQuickItem* parent = nullptr);
    ~LookMarkedText() override;

    QString text() const { return text_; }
    void setText(const QString& text);
    QVariantList spans() const { return spans_; }
    void setSpans(const QVariantList& spans);
    int pulse() const { return pulse_; }
    void setPulse(int pulse);
    bool drawsText() const { return drawsText_; }
    void setDrawsText(bool on);
    QColor tint() const { return tint_; }
    void setTint(const QColor& tint);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    double strength() const { return strength_; }
    void setStrength(double strength);
    bool dark() const { return dark_; }
    void setDark(bool dark);
    double glow() const { return glow_; }
    void setGlow(double glow);
    QFont font() const { return font_; }
    void setFont(const QFont& font);
    bool wraps() const { return wraps_; }
    void setWraps(bool on);
    double lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(double spacing);
    QString shownText() const { return shown_; }
    int markCount() const { return int(marks_.size()); }
    int lineCount() const { return lineCount_; }

    // The room kept around the text for the highlights of a pulse: the text
    // is laid out this far in from the item's left and top, and the item is
    // twice as much wider and taller than the text.
    static constexpr double markRoomX = 4;
    static constexpr double markRoomY = 2;
    static double roomX() { return markRoomX; }
    static double roomY() { return markRoomY; }

    // The highlights as drawn now, in item coordinates.
    Q_INVOKABLE QVariantList markRects() const;

    void paint(QPainter* painter) override;

  signals:
    void textChanged();
    void spansChanged();
    void pulseChanged();
    void drawsTextChanged();
    void tintChanged();
    void colorChanged();
    void strengthChanged();
    void darkChanged();
    void glowChanged();
    void fontChanged();
    void wrapsChanged();
    void lineSpacingChanged();
    void laidOut();

  protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

  private:
    void layOut();

    QString text_;
    QVariantList spans_;
    int pulse_ = 0;
    bool drawsText_ = true;
    QColor tint_;
    QColor color_;
    double strength_ = -1;
    bool dark_ = false;
    double glow_ = 0;
    QFont font_;
    bool wraps_ = true;
    double lineSpacing_ = 0;
    QString shown_;
    std::unique_ptr<QTextLayout> layout_;
    std::vector<QRectF> marks_;
    int lineCount_ = 0;
};

} // namespace brx
