#pragma once

#include <QString>
#include <QUrl>

// The desktop's handling of files and addresses: opening with the user's default application
// and showing a file in the file manager. Fire and forget: neither reports failure.
class Workspace {
public:
    virtual ~Workspace() = default;

    // Opens a file or web address with the application the desktop chooses.
    virtual void open(const QUrl& url) = 0;

    // Shows the item selected in the file manager, or else opens its folder.
    virtual void reveal(const QString& path) = 0;
};
