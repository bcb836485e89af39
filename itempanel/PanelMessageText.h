#pragma once

// The message behind an item in the item panel: an optional line with the
// subject and the time, then the message folded to a few lines, with a link
// that unfolds it to the whole message as it came (signature and quoted
// history included). The fold ends one line early when the first paragraphs
// end exactly there, so it never shows a lone first line of a new paragraph.
// QML: PanelMessageText (list/qml), driven by PanelMessageFold.

#include "model/LoopEnums.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

class QTextDocument;

namespace brx {

// The layout numbers of the view, in points.
struct PanelMessageLayout {
    static constexpr double padding = 14;
    static constexpr double spacing = 10;
    static constexpr double headerSpacing = 12;
    static constexpr double lineSpacing = 4;
};

// What the view is given for a message of `source`: the message fit for a
// view without its leading greeting; for mail also its own words (no quoted
// earlier mail, notices or signature), likewise without a greeting, and
// Markdown on; the unfold link's words by source ("Show the whole message"
// for Slack, else "Show the whole email").
struct MessageTextInputs {
    QString whole;
    std::optional<QString> cleaned;
    bool markdown = false;
    QString more;
    friend bool operator==(const MessageTextInputs&, const MessageTextInputs&) = default;
};
MessageTextInputs messageTextInputs(const QString& text, LoopSource source);

// The text the fold reads: the cleaned message when there is one, else the
// whole message.
QString readingText(const QString& whole, const std::optional<QString>& cleaned);

// The texts the fold may end after: for each of the first foldLines / 2
// paragraph breaks of the text (a line break, any spaces and tabs, a line
// break), the text from its start up to that break. None below two lines.
QStringList paragraphPrefixes(const QString& reading, int foldLines);

// The folded text's line limit: one line fewer than `foldLines` when the
// text cut to foldLines - 1 lines (`shorterHeight`, 0 while unmeasured) is as
// tall as one of the prefixes, to within half a point; else `foldLines`.
int foldLineCount(int foldLines, double shorterHeight, const QStringList& prefixes,
                  const QHash<QString, double>& paragraphHeights);

// Whether the unfold link shows: while unfolded, when a cleaned form stands
// in for the whole message, or when the fold cuts lines off.
bool canUnfold(bool expanded, const QString& reading, const QString& whole, double fullHeight, double shownHeight);

QString unfoldTitle(bool expanded, const QString& more);
QString unfoldHelp(bool expanded);

// The subject to show beside `beside` on an item titled `title`, or none
// when it would say nothing new: blank, only reply marks, already in the
// text (ignoring case), or the title again.
std::optional<QString> subjectWorthShowing(const std::optional<QString>& subject, const QString& beside,
                                           const QString& title);

// What measuring the reading text at the view's width and font found.
struct FoldMeasure {
    // The whole reading text's height.
    double fullHeight = 0;
    // Its height cut to foldLines - 1 lines (0 when foldLines is below 2).
    double shorterHeight = 0;
    // Each paragraph prefix's own height.
    QHash<QString, double> paragraphHeights;
    // The height after each line of the reading text, in order.
    std::vector<double> lineEnds;

    // The height of the first `lines` lines (the whole text when it has no
    // more).
    double heightOfLines(int lines) const;
};

// Fills `document` with `text` as the view draws it: inline Markdown (links
// clickable only when isClickableOutsideLink allows them, in `linkColor`) or plain text, `spacing`
// points between lines. Markdown goes through our own escaping renderer;
// outside text never reaches Qt's own readers unescaped.
void fillMessageDocument(QTextDocument& document, const QString& text, bool markdown, const QColor& linkColor,
                         double spacing = PanelMessageLayout::lineSpacing);

// Lays out `reading` (and each of its prefixes) at `width` in `font` as the
// view does and measures the heights the fold decides by.
FoldMeasure measureFold(const QString& reading, bool markdown, const QFont& font, double width, int foldLines,
                        double spacing = PanelMessageLayout::lineSpacing);

// The view's state and texts. QML sets the message fields, the text's font,
// its width and the link colour, and hands over the shown text's document;
// the object fills the document and says how tall the folded text is.
//   PanelMessageFold { id: fold; whole: ...; document: body.textDocument; ... }
class PanelMessageFold : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString whole READ whole WRITE setWhole NOTIFY changed)
    // The cleaned message; `hasCleaned` false: there is none.
    Q_PROPERTY(QString cleaned READ cleaned WRITE setCleaned NOTIFY changed)
    Q_PROPERTY(bool hasCleaned READ hasCleaned WRITE setHasCleaned NOTIFY changed)
    Q_PROPERTY(bool markdown READ markdown WRITE setMarkdown NOTIFY changed)
    Q_PROPERTY(QString subject READ subject WRITE setSubject NOTIFY changed)
    Q_PROPERTY(QString time READ time WRITE setTime NOTIFY changed)
    Q_PROPERTY(QString more READ more WRITE setMore NOTIFY changed)
    Q_PROPERTY(int foldLines READ foldLines WRITE setFoldLines NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY changed)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY changed)
    Q_PROPERTY(double textWidth READ textWidth WRITE setTextWidth NOTIFY changed)
    Q_PROPERTY(QColor linkColor READ linkColor WRITE setLinkColor NOTIFY changed)
    // Points between lines; the message's own spacing unless set.
    Q_PROPERTY(double lineSpacing READ lineSpacing WRITE setLineSpacing NOTIFY changed)
    Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY changed)

    Q_PROPERTY(bool hasHeader READ hasHeader NOTIFY changed)
    Q_PROPERTY(int foldLineCount READ foldLineCount NOTIFY measured)
    // The shown text's height: cut to the fold while folded, else whole.
    Q_PROPERTY(double shownHeight READ shownHeight NOTIFY measured)
    Q_PROPERTY(double fullHeight READ fullHeight NOTIFY measured)
    Q_PROPERTY(bool canUnfold READ canUnfold NOTIFY measured)
    Q_PROPERTY(QString toggleTitle READ toggleTitle NOTIFY changed)
    Q_PROPERTY(QString toggleHelp READ toggleHelp NOTIFY changed)

    // Layout numbers and text sizes (GlassType's order) for the view.
    Q_PROPERTY(double padding READ padding CONSTANT)
    Q_PROPERTY(double spacing READ spacing CONSTANT)
    Q_PROPERTY(double headerSpacing READ headerSpacing CONSTANT)
    Q_PROPERTY(int textType READ textType CONSTANT)
    Q_PROPERTY(int headerType READ headerType CONSTANT)
    // The unfold link's text size.
    Q_PROPERTY(int linkType READ linkType CONSTANT)

  public:
    explicit PanelMessageFold(QObject* parent = nullptr);
    ~PanelMessageFold() override;

    QString whole() const { return whole_; }
    void setWhole(const QString& text);
    QString cleaned() const { return cleaned_; }
    void setCleaned(const QString& text);
    bool hasCleaned() const { return hasCleaned_; }
    void setHasCleaned(bool has);
    bool markdown() const { return markdown_; }
    void setMarkdown(bool markdown);
    QString subject() const { return subject_; }
    void setSubject(const QString& subject);
    QString time() const { return time_; }
    void setTime(const QString& time);
    QString more() const { return more_; }
    void setMore(const QString& more);
    int foldLines() const { return foldLines_; }
    void setFoldLines(int lines);
    bool expanded() const { return expanded_; }
    void setExpanded(bool expanded);
    QFont font() const { return font_; }
    void setFont(const QFont& font);
    double textWidth() const { return textWidth_; }
    void setTextWidth(double width);
    QColor linkColor() const { return linkColor_; }
    void setLinkColor(const QColor& color);
    double lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(double spacing);
    QQuickTextDocument* document() const { return document_; }
    void setDocument(QQuickTextDocument* document);

    bool hasHeader() const { return !subject_.isEmpty() || !time_.isEmpty(); }
    QString reading() const;
    QString shown() const { return expanded_ ? whole_ : reading(); }
    int foldLineCount() const;
    double shownHeight() const;
    double fullHeight() const { return measure_.fullHeight; }
    bool canUnfold() const;
    QString toggleTitle() const { return unfoldTitle(expanded_, more_); }
    QString toggleHelp() const { return unfoldHelp(expanded_); }
    const FoldMeasure& measure() const { return measure_; }

    double padding() const { return PanelMessageLayout::padding; }
    double spacing() const { return PanelMessageLayout::spacing; }
    double headerSpacing() const { return PanelMessageLayout::headerSpacing; }
    int textType() const;
    int headerType() const;
    int linkType() const;

    Q_INVOKABLE void toggle() { setExpanded(!expanded_); }
    // The tooltip of a link under the pointer: where it really goes.
    Q_INVOKABLE static QString linkHelp(const QString& link);
    // Opens a clicked link when it may be clicked from outside text; false
    // when refused.
    Q_INVOKABLE static bool openLink(const QString& link);

  signals:
    void changed();
    void measured();

  private:
    void textChanged();
    void remeasure();
    void fill();

    QString whole_;
    QString cleaned_;
    bool hasCleaned_ = false;
    bool markdown_ = false;
    QString subject_;
    QString time_;
    QString more_;
    int foldLines_ = 4;
    bool expanded_ = false;
    QFont font_;
    double textWidth_ = 0;
    QColor linkColor_;
    double lineSpacing_ = PanelMessageLayout::lineSpacing;
    QPointer<QQuickTextDocument> document_;
    FoldMeasure measure_;
    // Heights of prefixes once measured, kept for the view's life.
    QHash<QString, double> knownHeights_;
};

} // namespace brx
