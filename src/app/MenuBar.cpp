#include "app/MenuBar.h"

// Stub: the tray menu comes with the menu work.
MenuBar::MenuBar(CabinetModel& model, QObject* parent)
    : QObject(parent), model_(model)
{
}

MenuBar::~MenuBar() = default;
