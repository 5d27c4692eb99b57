#pragma once

#include "files/ShelfFile.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

class CabinetModel;
class Runner;

// What the scenario's stretches share: the live cabinet looked up afresh, a group's refusal when
// it is missing, and the forms of the report's details.
namespace ScenarioSteps {

// The application's cabinet model now; null when there is none.
CabinetModel* cabinet(const Runner& runner);

// Without the cabinet model a group cannot run: its first check fails saying so, and true comes back.
bool missingModel(Runner& runner, const QString& id, const QString& name);

// The papers at the top of the papers folder now; none without a cabinet model.
QList<ShelfFile> inbox(const Runner& runner);
QStringList inboxNames(const Runner& runner);

// The copy that dragging the locker paper out of the cabinet hands over, made by the panel's own
// drag-out; none when none was made or there is no panel.
std::optional<QString> handOut(const Runner& runner, const QString& paper);

// A number always with its fractional part: "1.0", "203.45".
QString decimal(double value);
// "(x, y, width, height)".
QString rect(const QRectF& frame);
// "(width, height)".
QString size(const QSizeF& size);
// ["a", "b"], or [] for none.
QString names(const QStringList& list);

} // namespace ScenarioSteps
