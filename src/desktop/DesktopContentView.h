#pragma once

#include "cabinet/model/DropRule.h"
#include "cabinet/model/DropTarget.h"
#include "cabinet/views/root/DesktopRootView.h"
#include "draw/CutPicture.h"

#include <QList>
#include <QPointF>
#include <QRect>
#include <QWidget>

#include <optional>

class ColorScheme;
class QPainter;

class CabinetModel;
class FrameWatch;
class InteractionView;
class MotionStore;
class Pasteboard;
class QMimeData;

// The panel's content: the cabinet drawing underneath, the interaction layer on top, and the
// panel's drop target. Panel points run from the top-left corner, y down; (x, y) is the design
// point (x / s, (y - 84) / s) at the current size scale s, the 84 points above the cabinet being
// the band for speech bubbles.
class DesktopContentView final : public QWidget {
    Q_OBJECT

public:
    static constexpr double bubbleBand = DesktopRootView::band;
    // The band of a bubble with buttons reaches 12 design points into the cabinet.
    static constexpr double bubbleButtonsReach = 12;

    // The animation state lives in motion.
    DesktopContentView(CabinetModel& model, MotionStore& motion, QWidget* parent = nullptr);
    ~DesktopContentView() override;

    InteractionView& interaction() const { return *interaction_; }

    double scale() const;
    QPointF toDesign(QPointF panelPoint) const;
    // In the band of a bubble that has buttons: above 84 + 12 s; never without such a bubble.
    bool isInBubble(QPointF panelPoint) const;

    // Where nothing blends translucent windows: draws what is at least half opaque solid and the
    // rest not at all, and tells the drawn region each time it changes.
    void setCutsToDrawing(bool cuts);

    // The desktop's style is dark; taken from the palette, followed on its changes.
    bool systemDark() const { return systemDark_; }
    void setSystemDark(bool dark);
    // Takes the desktop's dark style from `scheme` from now on instead of the palette alone.
    void followColorScheme(ColorScheme& scheme);
    // Where the drawn images are kept between frames: the view's own until it is handed the
    // application's, which lets it go when windows close.
    void useImageCache(ImageCache& cache) { cache_ = &cache; }
    // Draws the watch's last frame while it is current instead of taking another from the model:
    // the watch has just taken one for the change or tick that asked for the picture. The watch
    // outlives the view.
    void drawFrom(const FrameWatch& watch) { watch_ = &watch; }

    // The drop operation for the data dragged to a panel point, by DropRule: none, copy or move.
    // Shows the target it would land on; reads only the formats offered, never the data.
    Qt::DropAction dragOperation(const QMimeData& data, QPointF panelPoint, Qt::DropActions offered,
                                 Qt::KeyboardModifiers modifiers);
    // Hands a drop to the cabinet model: how it was taken (as the hover showed), none when refused.
    // The data is read here, once.
    Qt::DropAction drop(const QMimeData& data, QPointF panelPoint, Qt::DropActions offered, Qt::KeyboardModifiers modifiers);

Q_SIGNALS:
    // While cut to the drawing: the pixels drawn, in device pixels from the top-left corner.
    void drawnRegionChanged(const QList<QRect>& region);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The frame to draw: the watch's while current, else one taken now.
    CabinetFrame frame() const;
    std::optional<QString> buttonAt(QPointF panelPoint) const;
    void paintCut(QPainter& painter);
    DropRule::Drag judge(const Pasteboard& pasteboard, QPointF panelPoint, Qt::DropActions offered,
                         Qt::KeyboardModifiers modifiers) const;

    CabinetModel& model_;
    MotionStore& motion_;
    const FrameWatch* watch_ = nullptr;
    bool cuts_ = false;
    // The picture each frame is drawn into while cut to the drawing, and the region last told.
    CutPicture cut_;
    ImageCache ownCache_;
    ImageCache* cache_ = &ownCache_;
    std::optional<QList<QRect>> drawnRegion_;
    bool systemDark_ = false;
    bool followsPalette_ = true;
    InteractionView* interaction_;
    std::optional<QString> pressedButton_;
};
