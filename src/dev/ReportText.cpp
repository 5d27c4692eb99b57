#include "dev/ReportText.h"

#include <QLocale>

namespace ReportText {

QString decimal(double value)
{
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

QString rect(const QRectF& rect)
{
    return u'(' + decimal(rect.x()) + QStringLiteral(", ") + decimal(rect.y()) + QStringLiteral(", ")
        + decimal(rect.width()) + QStringLiteral(", ") + decimal(rect.height()) + u')';
}

QString size(const QSizeF& size)
{
    return u'(' + decimal(size.width()) + QStringLiteral(", ") + decimal(size.height()) + u')';
}

QString names(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(u'"' + name + u'"');
    return u'[' + quoted.join(QStringLiteral(", ")) + u']';
}

} // namespace ReportText
