/*
 * Looks up the application's live parts through the runner and turns values into text for the
 * report. The lookups keep nothing between calls, so a caller gets the current state each time,
 * and a missing part comes back as null, none or an empty list.
 */
#include "dev/ScenarioSteps.h"

#include "cabinet/model/CabinetModel.h"
#include "desktop/DesktopContentView.h"
#include "desktop/DesktopController.h"
#include "desktop/InteractionView.h"
#include "dev/Runner.h"
#include "files/ShelfStore.h"

#include <QLocale>
#include <QMimeData>

namespace ScenarioSteps {

CabinetModel* cabinet(const Runner& runner)
{
    return runner.part<CabinetModel>(QStringLiteral("model"));
}

// The result is true when the caller has to stop; the failed check has been reported by then.
bool missingModel(Runner& runner, const QString& id, const QString& name)
{
    if (cabinet(runner))
        return false;
    runner.check(id, name, false, [] { return QStringLiteral("the harness found no cabinet model"); });
    return true;
}

QList<ShelfFile> inbox(const Runner& runner)
{
    const CabinetModel* model = cabinet(runner);
    return model ? model->shelf().files() : QList<ShelfFile>{};
}

// Names keep the shelf's order, and duplicates stay in.
QStringList inboxNames(const Runner& runner)
{
    QStringList names;
    for (const ShelfFile& file : inbox(runner))
        names.append(file.name);
    return names;
}

std::optional<QString> handOut(const Runner& runner, const QString& paper)
{
    auto* desktop = runner.part<DesktopController>(QStringLiteral("desktop"));
    if (!desktop)
        return std::nullopt;
    // The drag data belongs to this function and is deleted on return; only the first file's path
    // is handed on.
    const std::unique_ptr<QMimeData> data = desktop->content().interaction().dragData(paper, true);
    if (!data || data->urls().isEmpty())
        return std::nullopt;
    return data->urls().constFirst().toLocalFile();
}

// The shortest digits that read back as the same number, with ".0" added to whole ones: 560
// becomes "560.0" and 203.45 stays. A form with an exponent is left alone, since "1e+21.0" would
// not be a number.
QString decimal(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

QString rect(const QRectF& frame)
{
    return u'(' + decimal(frame.x()) + QStringLiteral(", ") + decimal(frame.y()) + QStringLiteral(", ")
           + decimal(frame.width()) + QStringLiteral(", ") + decimal(frame.height()) + u')';
}

QString size(const QSizeF& size)
{
    return u'(' + decimal(size.width()) + QStringLiteral(", ") + decimal(size.height()) + u')';
}

// The quotes keep a name that contains a comma from looking like two.
QString names(const QStringList& list)
{
    QStringList quoted;
    for (const QString& name : list)
        quoted.append(u'"' + name + u'"');
    return u'[' + quoted.join(QStringLiteral(", ")) + u']';
}

} // namespace ScenarioSteps
