#pragma once

#include "files/PdfPageReader.h"
#include "platform/processes/LoadableModule.h"

#include <QString>

#include <variant>

// The module holding the PDF page reader (Qt's PDF library and the engine under it), loaded with
// the first PDF previewed. Copies share that one loading.
class PdfModule {
public:
    static constexpr const char* standardName = "tavelin-pdf";

    explicit PdfModule(QString name = QString::fromLatin1(standardName));

    // The reader, loaded on the first call from any thread and kept; null when the module cannot
    // be loaded (said once on standard error), which leaves PDFs to be shown by their details.
    const PdfPageReader* reader() const { return module_.object(); }

    // The module's reader, or the sentence saying why it could not be had. The module stays loaded.
    static std::variant<const PdfPageReader*, QString> load(const QString& module);

private:
    LoadableModule<PdfPageReader> module_;
};
