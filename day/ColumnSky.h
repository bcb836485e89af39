#pragma once

// The sky band at the top of a day column: the sky of the moment at the
// user's place with the haze that keeps the words at its bottom readable and
// the ink of words on that sky, the stars of the night, and the
// sky-and-shore scene hanging below the band while the list is clear.
// QML: ColumnSky (shell/qml) with a ColumnSkyView; StarField draws the stars.

#include "foundation/SoonOnce.h"
#include "foundation/Timestamp.h"
#include "ui/Paper.h"
#include "ui/Shells.h"
#include "ui/SkyHaze.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
class ChangeHandler;
} // namespace brx

namespace brx::day {

// The band's fixed measures, in points.
struct ColumnSkyLayout {
    static constexpr double bandHeight = 108;
    static constexpr double padSide = 22;
    static constexpr double padBottom = 12;
    static constexpr double sceneHeight = 128;
    static constexpr int starCount = 26;
    static constexpr double horizonAt = 0.45;
    // A scene made this soon after the list was cleared sees the water go out.
    static constexpr double freshlyCleared = 6;
    // The header's second line: the ink at this opacity where it reads.
    static constexpr double softInk = 0.78;
    // Words over the band need this contrast against its lower half.
    static constexpr double readable = 4.5;
};

struct ColumnSkyInputs {
    Timestamp now;
    double latitude = 0;
    double longitude = 0;
    bool dark = false;
    bool increaseContrast = false;
    bool clear = false;
    bool listClear = false;
    std::optional<Timestamp> clearedAt;
    // The shells the list's done cards leave today, as the scene may show them.
    std::vector<Shell> shells;
};

struct ColumnSkyState {
    // The words' ink: the sea gradient's strong ink of the sky's phase.
    Paper::RGBA ink;
    // The second line's opacity: softInk, or 1 where that would not read on
    // the lower half of the sky under the haze.
    double softInkOpacity = ColumnSkyLayout::softInk;
    // The sky's colours, top first; none when the band is clear.
    std::vector<Paper::RGBA> sky;
    // The text over the haze is light.
    bool whiteInk = false;
    // The horizon haze that rises behind the words (black under light
    // words); none when the bare sky reads, or when the band is clear.
    SkyWash haze;
    // Stars: how many and how strong; none by day.
    int stars = 0;
    double starOpacity = 0;
    // The scene below the band: shown, its flat sky, whether the water is
    // out from the start.
    bool scene = false;
    std::vector<Paper::RGBA> sceneSky;
    bool sceneStartsOut = true;
    // The shells under the scene: their beach shows even with the shells
    // themselves hidden.
    std::vector<Shell> sceneShells;
    // Room kept below the band for the scene.
    double spaceBelow = 0;
    friend bool operator==(const ColumnSkyState&, const ColumnSkyState&) = default;
};

ColumnSkyState columnSkyState(const ColumnSkyInputs& in);

// The weakest contrast of the band's ink at `inkOpacity` over the lower half
// of its sky under its haze, where the words lie.
double weakestUnderHaze(const ColumnSkyState& state, double inkOpacity);

} // namespace brx::day

namespace brx {

// The band's state for QML on the model's clock and the user's place; the
// view that shows it passes the desktop's appearance in.
class ColumnSkyView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the day view that shows it")

    Q_PROPERTY(QColor ink READ ink NOTIFY changed)
    Q_PROPERTY(double softInkOpacity READ softInkOpacity NOTIFY changed)
    Q_PROPERTY(QVariantList sky READ sky NOTIFY changed)
    Q_PROPERTY(bool whiteInk READ whiteInk NOTIFY changed)
    // The moment drawn (the model's clock), for the haze under the words.
    Q_PROPERTY(QDateTime now READ now NOTIFY changed)
    Q_PROPERTY(int stars READ stars NOTIFY changed)
    Q_PROPERTY(double starOpacity READ starOpacity NOTIFY changed)
    Q_PROPERTY(bool scene READ scene NOTIFY changed)
    Q_PROPERTY(QVariantList sceneSky READ sceneSky NOTIFY changed)
    Q_PROPERTY(bool sceneStartsOut READ sceneStartsOut NOTIFY changed)
    Q_PROPERTY(QVariantList sceneShells READ sceneShells NOTIFY changed)
    Q_PROPERTY(double spaceBelow READ spaceBelow NOTIFY changed)
    Q_PROPERTY(bool clear READ clear WRITE setClear NOTIFY changed)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
    Q_PROPERTY(bool increaseContrast READ increaseContrast WRITE setIncreaseContrast NOTIFY changed)
    Q_PROPERTY(double sceneHeight READ sceneHeight CONSTANT)
    Q_PROPERTY(double horizonAt READ horizonAt CONSTANT)

  public:
    explicit ColumnSkyView(AppModel& model, QObject* parent = nullptr);

    QColor ink() const;
    QVariantList sky() const;
    bool whiteInk() const { return state_.whiteInk; }
    QDateTime now() const;
    double softInkOpacity() const { return state_.softInkOpacity; }
    int stars() const { return state_.stars; }
    double starOpacity() const { return state_.starOpacity; }
    bool scene() const { return state_.scene; }
    QVariantList sceneSky() const;
    bool sceneStartsOut() const { return state_.sceneStartsOut; }
    QVariantList sceneShells() const;
    double spaceBelow() const { return state_.spaceBelow; }
    bool clear() const { return clear_; }
    void setClear(bool clear);
    bool dark() const { return dark_; }
    void setDark(bool dark);
    bool increaseContrast() const { return increaseContrast_; }
    void setIncreaseContrast(bool increase);
    static double sceneHeight() { return day::ColumnSkyLayout::sceneHeight; }
    static double horizonAt() { return day::ColumnSkyLayout::horizonAt; }
    const day::ColumnSkyState& state() const { return state_; }

  signals:
    void changed();

  private:
    void refresh();
    AppModel& model_;
    bool clear_ = false;
    bool dark_ = false;
    bool increaseContrast_ = false;
    Timestamp now_;
    day::ColumnSkyState state_;
    // Armed on every field the last reading of whether the list is clear
    // read (the pages that cover it, the sources, the meeting on now among
    // them), so the scene comes and goes as soon as that changes.
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
    std::shared_ptr<ChangeHandler> tracking_;
};

// The seeded stars over the item, the same ones on every drawing (the
// first `count` of the sky life's sequence).
class StarField : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY changed)

  public:
    explicit StarField(QQuickItem* parent = nullptr);
    int count() const { return count_; }
    void setCount(int count);
    void paint(QPainter* painter) override;

  signals:
    void changed();

  private:
    int count_ = 0;
};

} // namespace brx
