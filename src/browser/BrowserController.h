#pragma once

#include <QObject>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

class BrowserModel;
class BrowserPanel;
class CabinetModel;

// Owns the papers browser, its model and its window, and shows it on a binder or the Inbox. A
// hidden window is placed beside the cabinet as it comes up; a shown one stays where it is. The
// window, its decoration included, always lies inside the screen's available area.
class BrowserController final : public QObject {
    Q_OBJECT

public:
    // The desktop panel's frame on screen, or none when it cannot be had.
    using Anchor = std::function<std::optional<QRectF>()>;

    // The cabinet model outlives the controller.
    BrowserController(CabinetModel& cabinet, Anchor anchor);
    ~BrowserController() override;

    BrowserModel& browser() const { return *browser_; }
    BrowserPanel& panel() const { return *panel_; }

    // Shows a binder folder, or the Inbox with none, and brings the window to the front.
    void show(const std::optional<QString>& binderFolder = std::nullopt);

private:
    void place();
    // Shrinks the window to fit the available area with its decoration, as far as it can.
    void fit(const QRectF& available);
    // Keeps the window with its decoration inside its screen's available area.
    void keepInside();

    std::unique_ptr<BrowserModel> browser_;
    std::unique_ptr<BrowserPanel> panel_;
    Anchor anchor_;
};
