#pragma once

#include <QObject>

class CabinetModel;
class QWidget;

// Keeps the desktop panel that shows the cabinet: its window, placement, size, the raise above
// other windows and the pointer rules that decide where clicks pass through. Main thread only.
class DesktopController final : public QObject {
    Q_OBJECT

public:
    explicit DesktopController(CabinetModel& model, QObject* parent = nullptr);
    ~DesktopController() override;

    // Puts the panel on its preferred screen at its stored or default place.
    void place();
    // Shows the panel at the desktop level (start-up).
    void show();
    // Raises the panel above other windows for 12 s ("Show Tavelin").
    void raise();
    // The panel window, for the shell and the harness.
    QWidget* panel() const;

private:
    CabinetModel& model_;
};
