#pragma once

#include "../cabinet/model/HitGrid.h"
#include "../cabinet/model/ModelFixture.h"
#include "RecordingWindowing.h"

#include "desktop/DesktopContentView.h"
#include "desktop/DesktopController.h"
#include "desktop/InteractionView.h"
#include "desktop/Placement.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMouseEvent>

#include <functional>

// A shown desktop panel over the cabinet model of ModelFixture (medium size, s = 0.65), its window
// system recorded, and the pointer and keys sent as the window system would send them.
class DesktopFixture : public ModelFixture {
protected:
    DesktopFixture() { makeController(); }
    // Over the real window system.
    explicit DesktopFixture(bool realWindowing)
        : real(realWindowing)
    {
        makeController();
    }
    ~DesktopFixture() override { controller.reset(); }

    void makeController()
    {
        controller.reset();
        std::unique_ptr<DesktopWindowing> system = real ? DesktopWindowing::forPlatform()
                                                        : std::make_unique<RecordingWindowing>(windowing);
        controller = std::make_unique<DesktopController>(*model, std::move(system));
        controller->show();
    }

    DesktopContentView& content() const { return controller->content(); }
    InteractionView& interaction() const { return content().interaction(); }
    QWidget& panel() const { return *controller->panel(); }

    double s() const { return content().scale(); }
    QPointF panelPoint(QPointF design) const { return {design.x() * s(), 84 + design.y() * s()}; }

    // The first design point, on a grid of 2 points, that hits what the test looks for.
    QPointF pointOf(const std::function<bool(const Hit&)>& wanted) const
    {
        if (const std::optional<QPointF> point = firstHit(*model, wanted))
            return *point;
        ADD_FAILURE() << "nothing in the cabinet is hit as wanted";
        return {};
    }
    QPointF pointOf(const Hit& hit) const
    {
        return pointOf([&](const Hit& h) { return h == hit; });
    }

    // A mouse event at a design point, the pointer on screen moved by `moved` since the press.
    // Handed to the layer itself: the application's delivery would round the positions to whole
    // pixels and pass an ignored press on to the content view (see propagated()).
    bool mouse(QEvent::Type type, QPointF design, Qt::MouseButton button = Qt::LeftButton, QPointF moved = {})
    {
        QMouseEvent event = mouseEvent(type, design, button, moved);
        static_cast<QObject&>(interaction()).event(&event);
        return event.isAccepted();
    }
    // The same, delivered as the application delivers it.
    bool propagated(QEvent::Type type, QPointF design)
    {
        QMouseEvent event = mouseEvent(type, design, Qt::LeftButton, {});
        QApplication::sendEvent(&interaction(), &event);
        return event.isAccepted();
    }
    QMouseEvent mouseEvent(QEvent::Type type, QPointF design, Qt::MouseButton button, QPointF moved) const
    {
        const QPointF local = panelPoint(design);
        const QPointF global = QPointF(panel().geometry().topLeft()) + local + moved;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || (type == QEvent::MouseMove && button == Qt::NoButton)
            ? Qt::NoButton
            : Qt::MouseButtons(button == Qt::NoButton ? Qt::LeftButton : button);
        return QMouseEvent(type, local + moved, global, type == QEvent::MouseMove ? Qt::NoButton : button, held,
                           Qt::NoModifier);
    }
    // A press held and moved by `by` points.
    void drag(QPointF design, QPointF by) { mouse(QEvent::MouseMove, design, Qt::LeftButton, by); }
    void click(QPointF design)
    {
        mouse(QEvent::MouseButtonPress, design);
        mouse(QEvent::MouseButtonRelease, design);
    }
    void key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&interaction(), &press);
    }

public:
    // Runs the event loop until the condition holds, at most a few seconds.
    static bool eventually(const std::function<bool()>& condition, int ms = 5000)
    {
        const QDeadlineTimer deadline(ms);
        for (;;) {
            if (condition())
                return true;
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

protected:
    bool real = false;
    std::shared_ptr<RecordingWindowing::Record> windowing = std::make_shared<RecordingWindowing::Record>();
    std::unique_ptr<DesktopController> controller;
};
