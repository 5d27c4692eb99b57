#include "desktop/DesktopController.h"

// Stub: the panel itself comes with the desktop work.
DesktopController::DesktopController(CabinetModel& model, QObject* parent)
    : QObject(parent), model_(model)
{
}

DesktopController::~DesktopController() = default;

void DesktopController::place() {}
void DesktopController::show() {}
void DesktopController::raise() {}
QWidget* DesktopController::panel() const { return nullptr; }
