/*
 * Passes numbers, rectangles and name lists straight to ScenarioSteps and adds only the form for
 * sizes.
 */
#include "dev/ReportText.h"

#include "dev/ScenarioSteps.h"

namespace ReportText {

QString decimal(double value)
{
    return ScenarioSteps::decimal(value);
}

QString rect(const QRectF& rect)
{
    return ScenarioSteps::rect(rect);
}

QString size(const QSizeF& size)
{
    // Both sides go through decimal(), so 3 by 4.5 gives "(3.0, 4.5)".
    return u'(' + decimal(size.width()) + QStringLiteral(", ") + decimal(size.height()) + u')';
}

QString names(const QStringList& names)
{
    return ScenarioSteps::names(names);
}

} // namespace ReportText
