#pragma once

#include "platform/desktop/Workspace.h"

#include <QList>
#include <QStringList>
#include <QUrl>

// The desktop played by a test: what would have been opened or shown in the file manager.
class RecordingWorkspace final : public Workspace {
public:
    QList<QUrl> opened;
    QStringList revealed;

    void open(const QUrl& url) override { opened.append(url); }
    void reveal(const QString& path) override { revealed.append(path); }
};
