#pragma once

#include <QString>

#include <memory>

// A fresh private folder (mode 0700) in the runtime folder for copies handed over by a drag
// source, removed with everything in it when its last owner lets go of it.
class ScratchFolder {
public:
    // <runtime folder>/<prefix><new UUID>; none when there is no usable runtime folder.
    static std::shared_ptr<const ScratchFolder> make(const QString& prefix);

    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const QString& path() const { return path_; }

private:
    explicit ScratchFolder(QString path);

    QString path_;
};
