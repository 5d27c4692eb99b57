/*
 * Keeps the hover and selection state, passing each field, its new value and its signal to
 * assignChanged. A hit is spread over the four hover fields, while the selection is left alone.
 */
#include "cabinet/model/CabinetPointer.h"

#include "platform/model/AssignChanged.h"

void CabinetPointer::setOver(bool over)
{
    assignChanged(this, over_, over, &CabinetPointer::overChanged);
}

void CabinetPointer::setHovered(const std::optional<QString>& path)
{
    assignChanged(this, hovered_, path, &CabinetPointer::hoveredChanged);
}

void CabinetPointer::setHoveredBinder(const std::optional<QString>& folder)
{
    assignChanged(this, hoveredBinder_, folder, &CabinetPointer::hoveredBinderChanged);
}

void CabinetPointer::setHoveringLamp(bool on)
{
    assignChanged(this, hoveringLamp_, on, &CabinetPointer::hoveringLampChanged);
}

void CabinetPointer::setHoveringNote(bool on)
{
    assignChanged(this, hoveringNote_, on, &CabinetPointer::hoveringNoteChanged);
}

void CabinetPointer::setSelected(const std::optional<QString>& path)
{
    assignChanged(this, selected_, path, &CabinetPointer::selectedChanged);
}

void CabinetPointer::hover(const std::optional<Hit>& touched)
{
    // No hit is treated as the body, which matches none of the tests below and so clears all four
    // fields. It also means the path is read only when there is a hit.
    const Hit::Kind kind = touched ? touched->kind : Hit::Kind::body;
    setHoveringNote(kind == Hit::Kind::note);
    setHovered(kind == Hit::Kind::file ? std::optional(touched->path) : std::nullopt);
    setHoveredBinder(kind == Hit::Kind::binder ? std::optional(touched->path) : std::nullopt);
    setHoveringLamp(kind == Hit::Kind::lamp);
}
