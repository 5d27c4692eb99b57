#pragma once

#include "cabinet/model/CabinetActions.h"
#include "cabinet/model/DropTarget.h"
#include "cabinet/model/Hit.h"
#include "cabinet/model/HoverLabel.h"
#include "files/IncomingItem.h"
#include "platform/model/ModelClock.h"

#include <QCoroTask>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class CabinetBubbles;
class CabinetDoors;
class CabinetDrops;
class CabinetLayout;
class CabinetPointer;
class Locker;
class LockerCompartment;
class PlantMotion;
class Prefs;
class QuickLookController;
class ShelfStore;
class Workspace;
struct CabinetHitTest;

// Everything the cabinet on the desktop shows and does, in its 560 x 650 design space. Its state
// lives in parts that are observed on their own (doors, pointer, bubbles, plant, locker
// compartment, drops) beside the layout of both stores; the model answers the desktop panel's
// questions, carries out what the user does across those parts and asks the shell for windows
// through CabinetActions. It holds no views and no animation state. Main thread only.
class CabinetModel final : public QObject {
    Q_OBJECT

public:
    // The papers store (binders organised) and the locker become the model's; the settings stay
    // the caller's. The clock times the bubbles, the plant and the closing wobble.
    CabinetModel(Prefs& prefs, std::unique_ptr<ShelfStore> shelf, std::unique_ptr<Locker> locker,
                 std::shared_ptr<ModelClock> clock = ModelClock::system(), QObject* parent = nullptr);
    ~CabinetModel() override;

    Prefs& prefs() const { return prefs_; }
    ShelfStore& shelf() const { return *shelf_; }
    Locker& locker() const;
    QuickLookController& quickLook() const { return *quickLook_; }
    ModelClock& clock() const { return *clock_; }
    const CabinetLayout& layout() const { return *layout_; }

    // The parts, for the frame the views draw, the shell, the welcome tour and the render tools.
    CabinetDoors& doors() const { return *doors_; }
    CabinetPointer& pointer() const { return *pointer_; }
    CabinetBubbles& bubbles() const { return *bubbles_; }
    PlantMotion& plant() const { return *plant_; }
    LockerCompartment& compartment() const { return *compartment_; }
    CabinetDrops& drops() const { return *drops_; }

    // The shell; held weakly, requests are dropped once it is gone.
    CabinetActions* actions() const { return actions_; }
    void setActions(CabinetActions* actions) { actions_ = actions; }
    // Opens papers and folders and shows papers in the file manager: the one the application hands
    // over, else one of the model's own on the session bus, made on first use.
    Workspace& workspace() const;
    void setWorkspace(Workspace* workspace) { workspace_ = workspace; }
    // Whether the user asked for less motion, as the application reads it; none asked until told.
    void setReduceMotion(std::function<bool()> reduceMotion) { reduceMotion_ = std::move(reduceMotion); }
    // Read by the drawing too, so that model and views agree on one setting.
    bool reducesMotion() const;

    // Hit testing and pointer, in design points (see CabinetHitTest).
    QRectF cabinetRect() const;
    std::optional<Hit> hit(const QPointF& point) const;
    std::optional<DropTarget> dropTargetAt(const QPointF& point) const;
    std::optional<HoverLabel> hoverLabel() const;
    // Shows the target of a drag in progress: closed doors peek while there is one.
    void setDropHover(const std::optional<DropTarget>& target);
    // The pointer moved to the point, or left the cabinet (none).
    void pointerMoved(const std::optional<QPointF>& point);

    // Drops and moves, as CabinetDrops files them.
    QCoro::Task<> receive(Incoming::Item item, bool copy, DropTarget target);
    QCoro::Task<> move(QStringList paths, std::optional<QString> binder);

    // Shows the text as the message for that many seconds; a later message replaces it.
    void say(const QString& text, double seconds);
    // A bubble's button was pressed.
    void bubbleAction(const QString& id);

    void openDoors();
    // Ends hover, selection and preview, and locks an open locker.
    void closeDoors();
    // Acts on what a click hit; count 2 for a double click.
    void click(const Hit& hit, int count);
    // The menu's way to the locker: its set-up, or the doors opened and the locker unlocked.
    void openLocker();
    // Locks the locker when it is open, opening or still mounted.
    void closeLocker();
    // The locker compartment was clicked.
    void lockerClicked();
    // Opens the locker with its saved key; a key that must be typed brings the recovery-key
    // window, a cancelled check is silent, any other failure is said.
    void unlockLocker();
    // Forgets hover and selection inside the locker (and the selection's preview).
    void forgetLockerSelection();
    // Keeps the plant swaying at least that many seconds more, ending on a whole period.
    void wakePlant(double seconds);
    // Previews the selected paper, else the hovered one, or hides its preview.
    void toggleQuickLook();

private:
    CabinetHitTest hitTest() const;

    Prefs& prefs_;
    std::unique_ptr<ShelfStore> shelf_;
    std::shared_ptr<ModelClock> clock_;
    std::unique_ptr<QuickLookController> quickLook_;
    QPointer<CabinetActions> actions_;
    Workspace* workspace_ = nullptr;
    mutable std::unique_ptr<Workspace> ownWorkspace_;
    std::function<bool()> reduceMotion_;

    // Declared in the order they are made; drops, made last, go first.
    std::unique_ptr<LockerCompartment> compartment_;
    std::unique_ptr<CabinetLayout> layout_;
    std::unique_ptr<CabinetDoors> doors_;
    std::unique_ptr<CabinetPointer> pointer_;
    std::unique_ptr<CabinetBubbles> bubbles_;
    std::unique_ptr<PlantMotion> plant_;
    std::unique_ptr<CabinetDrops> drops_;
};
