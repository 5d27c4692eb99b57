#include "files/ShelfFile.h"

QDateTime ShelfFile::distantPast()
{
    static const QDateTime date(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    return date;
}

size_t qHash(const ShelfFile& file, size_t seed)
{
    return qHashMulti(seed, file.path, file.name, static_cast<int>(file.kind), file.added);
}
