/*
 * Saves pictures under their names and sorts the outcomes: a written path joins the list, a failed
 * one raises the count, and one without data changes neither.
 */
#include "dev/ShotList.h"

#include <QDir>
#include <QImage>

#include <cstdio>

// cleanPath() drops a trailing slash, so "/out/" and "a" give "/out/a.png".
ShotList::ShotList(QString folder)
    : folder_(QDir::cleanPath(std::move(folder)))
{
}

QString ShotList::pathOf(const QString& name) const
{
    return folder_ + u'/' + name + QStringLiteral(".png");
}

PngWrite ShotList::write(const QImage& image, const QString& name)
{
    const QString path = pathOf(name);
    const PngWrite outcome = writePNG(image, path);
    if (outcome == PngWrite::written)
        written_.append(path);
    else if (outcome == PngWrite::failed)
        ++failures_;
    return outcome;
}

void ShotList::print() const
{
    for (const QString& path : written_)
        std::fprintf(stdout, "%s\n", path.toLocal8Bit().constData());
    std::fflush(stdout);
}
