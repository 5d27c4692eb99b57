#pragma once

#include "cabinet/model/Hit.h"

#include <QObject>
#include <QString>

#include <optional>

// The pointer over the cabinet and the selection: whether the pointer is over the cabinet at all,
// what it is over inside the open cabinet (a paper by its path, a binder by its folder, the lamp
// or the note) and the selected paper. Main thread only.
class CabinetPointer final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool isOver() const { return over_; }
    void setOver(bool over);
    const std::optional<QString>& hovered() const { return hovered_; }
    void setHovered(const std::optional<QString>& path);
    const std::optional<QString>& hoveredBinder() const { return hoveredBinder_; }
    void setHoveredBinder(const std::optional<QString>& folder);
    bool hoveringLamp() const { return hoveringLamp_; }
    void setHoveringLamp(bool on);
    bool hoveringNote() const { return hoveringNote_; }
    void setHoveringNote(bool on);
    const std::optional<QString>& selected() const { return selected_; }
    void setSelected(const std::optional<QString>& path);

    // Hovers what was touched when it is a paper, a binder, the lamp or the note, and nothing for
    // anything else or none.
    void hover(const std::optional<Hit>& touched);

Q_SIGNALS:
    void overChanged();
    void hoveredChanged();
    void hoveredBinderChanged();
    void hoveringLampChanged();
    void hoveringNoteChanged();
    void selectedChanged();

private:
    bool over_ = false;
    std::optional<QString> hovered_;
    std::optional<QString> hoveredBinder_;
    bool hoveringLamp_ = false;
    bool hoveringNote_ = false;
    std::optional<QString> selected_;
};
