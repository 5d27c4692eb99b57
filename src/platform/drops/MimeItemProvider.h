#pragma once

#include "platform/drops/ItemProvider.h"

#include <QHash>
#include <QList>

#include <memory>

class QMimeData;

// Item providers over a drop's QMimeData, taken apart while the drop is handled (its data is
// gone afterwards): one provider per local file, or else one provider holding the drop's known
// MIME types with the bytes of each type that is not text (each capped like the pasteboard's
// pictures), its link, its link's title and its text.
class MimeItemProvider final : public ItemProvider {
public:
    static QList<std::shared_ptr<const ItemProvider>> fromMimeData(const QMimeData& data);

    QStringList registeredTypes() const override { return types_; }
    bool hasFileUrl() const override { return fileUrl_; }
    std::optional<QString> suggestedName() const override { return name_; }
    bool canLoadUrl() const override { return url_.has_value(); }
    std::optional<QUrl> loadUrl() const override { return url_; }
    bool canLoadString() const override { return text_.has_value(); }
    std::optional<QString> loadString() const override { return text_; }
    std::optional<File> loadFile(const QString& type) const override;

private:
    QStringList types_;
    bool fileUrl_ = false;
    std::optional<QString> name_;
    std::optional<QUrl> url_;
    std::optional<QString> text_;
    QHash<QString, QByteArray> files_;
};
