#pragma once

#include <QObject>

class CabinetModel;

// The tray icon and its menu, built afresh from the model each time it opens. Made once at
// start-up and kept for the life of the process.
class MenuBar final : public QObject {
    Q_OBJECT

public:
    explicit MenuBar(CabinetModel& model, QObject* parent = nullptr);
    ~MenuBar() override;

private:
    CabinetModel& model_;
};
