#pragma once

#include <QMimeData>
#include <QPointF>

#include <functional>
#include <memory>

// A drag made up by the harness: fresh data for every drop, the operations its pretend source
// offers and where it is over the panel. It goes to the content view as the window system's own
// drag events would, so the application's drag handlers decide everything themselves.
class ScriptedDrag {
public:
    using Fill = std::function<void(QMimeData& data)>;

    // Copy only offers copying; otherwise copying and moving, and the drop decides.
    static Qt::DropActions mask(bool copyOnly);

    ScriptedDrag(Qt::DropActions mask, const Fill& fill);

    const QMimeData& data() const { return *data_; }
    Qt::DropActions mask() const { return mask_; }
    QPointF location() const { return location_; }
    void setLocation(QPointF location) { location_ = location; }

private:
    std::unique_ptr<QMimeData> data_ = std::make_unique<QMimeData>();
    Qt::DropActions mask_;
    QPointF location_;
};
