#pragma once

#include <QString>
#include <QUrl>

// The desktop's handling of files and addresses: opening with the user's default application
// and showing a file in the file manager. Fire and forget, except where a caller needs to know
// that nothing took the address.
class Workspace {
public:
    virtual ~Workspace() = default;

    // Opens a file or web address with the application the desktop chooses.
    virtual void open(const QUrl& url) = 0;

    // Opens the address and says whether the desktop had an application take it.
    virtual bool openChecked(const QUrl& url)
    {
        open(url);
        return true;
    }

    // Shows the item selected in the file manager, or else opens its folder.
    virtual void reveal(const QString& path) = 0;
};
