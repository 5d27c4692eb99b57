#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// How the scenario's FAIL details write numbers, rectangles, sizes and lists of names: the forms
// of ScenarioSteps, with sizes beside them.
namespace ReportText {

// Always with a fractional part: "1.0", "203.45".
QString decimal(double value);
// "(x, y, width, height)".
QString rect(const QRectF& rect);
// "(width, height)".
QString size(const QSizeF& size);
// ["a", "b"]; [] for none.
QString names(const QStringList& names);

} // namespace ReportText
