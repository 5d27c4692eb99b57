#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// One dragged item of a drop into a window (the papers browser): the MIME types it can hand
// over in the source's order, the name it suggests, and what it hands over. Providers keep what
// they were given, so every member may be called from any thread.
class ItemProvider {
public:
    // The bytes of one type; fileName is the name the source gave them, possibly empty.
    struct File {
        QByteArray bytes;
        QString fileName;
    };

    virtual ~ItemProvider() = default;

    virtual QStringList registeredTypes() const = 0;
    virtual bool hasFileUrl() const = 0;
    virtual std::optional<QString> suggestedName() const = 0;

    virtual bool canLoadUrl() const = 0;
    virtual std::optional<QUrl> loadUrl() const = 0;
    virtual bool canLoadString() const = 0;
    virtual std::optional<QString> loadString() const = 0;

    // The bytes of one registered type; none when the provider has none for it.
    virtual std::optional<File> loadFile(const QString& type) const = 0;
};
