#pragma once

#include "dev/PngWrite.h"

#include <QString>
#include <QStringList>

class QImage;

// The pictures one render run wrote into its folder, in the order written. A picture that could
// not be written is not listed; it counts as a failure, so the run can end with a failing status.
class ShotList {
public:
    // The folder as an absolute path.
    explicit ShotList(QString folder);

    const QString& folder() const { return folder_; }
    // The path of "<name>.png" in the folder.
    QString pathOf(const QString& name) const;

    // Writes the picture as "<name>.png"; no PNG data skips it without a word.
    PngWrite write(const QImage& image, const QString& name);

    const QStringList& written() const { return written_; }
    int failures() const { return failures_; }

    // Every written path on stdout, one a line, in the order written.
    void print() const;

private:
    QString folder_;
    QStringList written_;
    int failures_ = 0;
};
