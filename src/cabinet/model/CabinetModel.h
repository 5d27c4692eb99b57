#pragma once

#include "cabinet/model/Bubble.h"
#include "cabinet/model/CabinetActions.h"
#include "cabinet/model/DoorState.h"
#include "cabinet/model/DropTarget.h"
#include "cabinet/model/Hit.h"
#include "cabinet/model/HoverLabel.h"
#include "cabinet/model/ModelClock.h"
#include "files/IncomingItem.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class CabinetLayout;
class Locker;
class Prefs;
class QuickLookController;
class ShelfStore;
class Workspace;

// Everything the cabinet on the desktop shows and does: the doors, what the pointer is over, the
// selection, where a drag would land, the speech bubbles and the counters that the drawing turns
// into animations (settle, plant wobble, key swing, binder nods). It answers the desktop panel's
// questions in the cabinet's 560 x 650 design space and asks the shell for windows through
// CabinetActions. It holds no views and no animation state: it raises a counter and the drawing
// plays. Every observed field notifies only on a real change. Main thread only.
class CabinetModel final : public QObject {
    Q_OBJECT

public:
    // Seconds.
    static constexpr double plantPeriod = 6;        // one full sway; a sway ends on whole periods
    static constexpr double wakeTime = 6;           // how long a wake keeps the plant swaying at least
    static constexpr double closingWobbleDelay = 0.45;
    static constexpr double savedSeconds = 5;
    static constexpr double lockerNoteSeconds = 7;
    static constexpr double copiedSeconds = 7;
    static constexpr double problemSeconds = 8;
    static constexpr double lockerFailureSeconds = 5;

    static const QString lockerNote;
    static const QString lockerNotOpen;

    // The papers store (binders organised) and the locker become the model's; the settings stay
    // the caller's. The clock times the bubbles, the plant and the closing wobble.
    CabinetModel(Prefs& prefs, std::unique_ptr<ShelfStore> shelf, std::unique_ptr<Locker> locker,
                 std::shared_ptr<ModelClock> clock = ModelClock::system(), QObject* parent = nullptr);
    ~CabinetModel() override;

    Prefs& prefs() const { return prefs_; }
    ShelfStore& shelf() const { return *shelf_; }
    Locker& locker() const { return *locker_; }
    QuickLookController& quickLook() const { return *quickLook_; }
    ModelClock& clock() const { return *clock_; }
    // Where the papers and binders of both stores stand, kept current with them.
    const CabinetLayout& layout() const { return *layout_; }

    // The shell; held weakly, requests are dropped once it is gone.
    CabinetActions* actions() const { return actions_; }
    void setActions(CabinetActions* actions) { actions_ = actions; }
    // Opens papers and folders and shows papers in the file manager; the desktop's by default.
    Workspace& workspace() const;
    void setWorkspace(Workspace* workspace) { workspace_ = workspace; }
    // Whether the user asked for less motion; the desktop's setting by default.
    void setReduceMotion(std::function<bool()> reduceMotion) { reduceMotion_ = std::move(reduceMotion); }

    // Observed fields. The welcome tour and the render tools set them directly to stage a picture.
    DoorState doors() const { return doors_; }
    void setDoors(DoorState doors);
    const std::optional<DropTarget>& dropTarget() const { return dropTarget_; }
    void setDropTarget(const std::optional<DropTarget>& target);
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
    bool isPointerOver() const { return pointerOver_; }
    void setPointerOver(bool over);
    // The panel is on screen (the desktop controller follows its occlusion); the plant sways only then.
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    int settleCount() const { return settleCount_; }
    void setSettleCount(int count);
    int wobbleCount() const { return wobbleCount_; }
    // Every assignment, also of the same count, keeps the plant swaying for wakeTime.
    void setWobbleCount(int count);
    // When the current sway began, on the clock's scale; none while the plant is still. Setting it
    // starts no timer.
    const std::optional<double>& plantSwayStart() const { return plantSwayStart_; }
    void setPlantSwayStart(const std::optional<double>& start);
    int keySwingCount() const { return keySwingCount_; }
    void setKeySwingCount(int count);
    // Per binder folder, raised each time papers are filed into it.
    const QHash<QString, int>& binderNods() const { return binderNods_; }
    void setBinderNods(const QHash<QString, int>& nods);
    const std::optional<Bubble>& prompt() const { return prompt_; }
    void setPrompt(const std::optional<Bubble>& prompt);
    const std::optional<Bubble>& message() const { return message_; }
    void setMessage(const std::optional<Bubble>& message);
    // The bubble on screen: the message when there is one, else the prompt.
    std::optional<Bubble> bubble() const { return message_ ? message_ : prompt_; }

    // Hit testing and pointer, in design points.

    // The cabinet's rectangle for the current doors: wider while they are open.
    QRectF cabinetRect() const;
    // What the point touches, first match in the order of the doors' state; none outside.
    std::optional<Hit> hit(const QPointF& point) const;
    // Where a drop at the point would land; never a locker that is not open.
    std::optional<DropTarget> dropTargetAt(const QPointF& point) const;
    // Shows the target of a drag in progress: closed doors peek while there is one.
    void setDropHover(const std::optional<DropTarget>& target);
    // The pointer moved to the point, or left the cabinet (none).
    void pointerMoved(const std::optional<QPointF>& point);
    // What the pointer is over inside the open cabinet, and where the label stands.
    std::optional<HoverLabel> hoverLabel() const;

    // Drops. Files the item into the target at once and reports in a bubble when it is done; the
    // task may be dropped (the filing goes on) or awaited.
    QCoro::Task<> receive(Incoming::Item item, bool copy, DropTarget target);

    // Speech bubbles.

    // Shows the text as the message for that many seconds; a later message replaces it.
    void say(const QString& text, double seconds);
    // A bubble's button was pressed.
    void bubbleAction(const QString& id);

    // Doors, locker, plant and papers.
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
    // Moves papers into a binder's folder, or back to the papers folder with none.
    QCoro::Task<> move(QStringList paths, std::optional<QString> binder);

Q_SIGNALS:
    void doorsChanged();
    void dropTargetChanged();
    void hoveredChanged();
    void hoveredBinderChanged();
    void hoveringLampChanged();
    void hoveringNoteChanged();
    void selectedChanged();
    void pointerOverChanged();
    void visibleChanged();
    void settleCountChanged();
    void wobbleCountChanged();
    void plantSwayStartChanged();
    void keySwingCountChanged();
    void binderNodsChanged();
    void promptChanged();
    void messageChanged();
    // The bubble on screen changed.
    void bubbleChanged();
    // A drop on the cabinet itself (not a binder or the locker) placed these papers. The
    // first-run hints listen.
    void putAwayOnCabinet(const QStringList& placed);

private:
    void nod(const QString& binder);
    bool reducesMotion() const;
    bool lockerIsOpen() const;
    // The locker is open, opening or its volume still mounted.
    bool lockerNeedsLocking() const;
    void lockLocker();
    void unlockFailed(std::exception_ptr error);

    Prefs& prefs_;
    std::unique_ptr<ShelfStore> shelf_;
    std::unique_ptr<Locker> locker_;
    std::unique_ptr<CabinetLayout> layout_;
    std::shared_ptr<ModelClock> clock_;
    std::unique_ptr<QuickLookController> quickLook_;
    QPointer<CabinetActions> actions_;
    Workspace* workspace_ = nullptr;
    std::function<bool()> reduceMotion_;

    DoorState doors_ = DoorState::closed;
    std::optional<DropTarget> dropTarget_;
    std::optional<QString> hovered_;
    std::optional<QString> hoveredBinder_;
    bool hoveringLamp_ = false;
    bool hoveringNote_ = false;
    std::optional<QString> selected_;
    bool pointerOver_ = false;
    bool visible_ = true;
    int settleCount_ = 0;
    int wobbleCount_ = 0;
    std::optional<double> plantSwayStart_;
    int keySwingCount_ = 0;
    QHash<QString, int> binderNods_;
    std::optional<Bubble> prompt_;
    std::optional<Bubble> message_;

    std::unique_ptr<ModelClock::Timer> messageTimer_;
    std::unique_ptr<ModelClock::Timer> plantRestTimer_;
};
