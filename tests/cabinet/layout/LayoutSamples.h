#pragma once

#include "files/Binder.h"
#include "files/ShelfFile.h"

#include <QList>
#include <QString>

// Papers and binders that exist only in the layout's tests: named in order, no files behind them.
inline QList<ShelfFile> papers(int n, const QString& folder = QStringLiteral("/p"))
{
    QList<ShelfFile> files;
    for (int i = 0; i < n; ++i)
        files.append({QStringLiteral("%1/%2.pdf").arg(folder).arg(i, 3, 10, QLatin1Char('0')), QString::number(i), FileKind::pdf, {}});
    return files;
}

inline QList<Binder> binders(int n)
{
    QList<Binder> list;
    for (int i = 0; i < n; ++i)
        list.append({QStringLiteral("/p/binder%1").arg(i), QStringLiteral("Binder %1").arg(i), i, {}, {}});
    return list;
}
