/*
 * Gives LoadableModule one title and one kind, whether the reader is kept by an object or fetched
 * through load().
 */
#include "files/PdfModule.h"

namespace {

const QString title = QStringLiteral("The PDF module");
const QString kind = QStringLiteral("PDF page reader");

} // namespace

PdfModule::PdfModule(QString name)
    : module_(std::move(name), title, kind)
{
}

std::variant<const PdfPageReader*, QString> PdfModule::load(const QString& module)
{
    return LoadableModule<PdfPageReader>::load(module, title, kind);
}
