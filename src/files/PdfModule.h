#pragma once

#include "files/PdfPageReader.h"

#include <QString>

#include <memory>
#include <mutex>
#include <variant>

// The module holding the PDF page reader, found by Qt's plugin search: beside the running
// executable, or in a folder added to QCoreApplication's library paths. Nothing is loaded until a
// reader is first asked for; copies share that one loading.
class PdfModule {
public:
    static constexpr const char* standardName = "tavelin-pdf";

    explicit PdfModule(QString name = QString::fromLatin1(standardName));

    // The reader, loaded on the first call from any thread and kept; null when the module cannot
    // be loaded (said once on standard error), which leaves PDFs to be shown by their details.
    const PdfPageReader* reader() const;

    // The module's reader, or the sentence saying why it could not be had. The module stays loaded.
    static std::variant<const PdfPageReader*, QString> load(const QString& module);

private:
    struct Loading {
        QString name;
        std::once_flag once;
        const PdfPageReader* reader = nullptr;
    };
    std::shared_ptr<Loading> loading_;
};
