/*
 * Builds a drag's data: a file URL, plus the path for text-only targets.
 */
#include "files/PaperDrag.h"

#include <QUrl>

namespace PaperDrag {

std::unique_ptr<QMimeData> data(const QString& path)
{
    auto data = std::make_unique<QMimeData>();
    data->setUrls({QUrl::fromLocalFile(path)});
    data->setText(path);
    return data;
}

} // namespace PaperDrag
