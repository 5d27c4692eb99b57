#pragma once

#include "files/PdfPageReader.h"

#include <QString>

#include <variant>

// The module holding the PDF page reader, found by Qt's plugin search: beside the running
// executable, or in a folder added to QCoreApplication's library paths.
namespace PdfModule {

inline constexpr const char* name = "tavelin-pdf";

// The module's reader, or the sentence saying why it could not be had. The module stays loaded.
std::variant<const PdfPageReader*, QString> load(const QString& module);

// The reader, loaded on the first call from any thread and kept for the process; null when the
// module cannot be loaded, which leaves PDFs to be shown by their details.
const PdfPageReader* shared();

} // namespace PdfModule
