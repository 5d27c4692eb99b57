/*
 * Reads a binder's colour index from its folder, turns an index into a palette colour and hashes
 * binders. Reading keeps integers outside the palette as they are; they are wrapped when the tint
 * is asked for.
 */
#include "files/Binder.h"

#include "draw/Color.h"
#include "files/FileName.h"
#include "platform/files/RegularFile.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace {

// A colour file is eleven bytes; anything much larger is not one.
constexpr qint64 maxColorFile = 4096;

} // namespace

QColor Binder::tint() const
{
    const int colors = int(palette.size());
    // The remainder keeps the sign in C++: -9 gives -1, then 7; the second one brings 3 + 8 back
    // to 3.
    const int index = ((color % colors) + colors) % colors;
    return hexColor(palette[std::size_t(index)]);
}

int Binder::readColor(const QString& folder)
{
    const QString path = FileName::join(folder, QString::fromLatin1(colorFile));
    const RegularFile::Contents contents = RegularFile::read(path, maxColorFile);
    const QByteArray* bytes = std::get_if<QByteArray>(&contents);
    if (!bytes)
        return 0;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    const QJsonValue value = document.object().value(QStringLiteral("color"));
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // Checked before the cast, which is undefined for a double outside int's range; 2.5 fails the
    // first test.
    if (number != std::trunc(number) || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return 0;
    return int(number);
}

size_t qHash(const Binder& binder, size_t seed)
{
    return qHashMulti(seed, binder.path, binder.name, binder.color, binder.created, qHashRange(binder.files.cbegin(), binder.files.cend()));
}
