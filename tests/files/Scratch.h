#pragma once

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

// A temporary folder with small helpers to lay out files in it.
class Scratch {
public:
    QString path(const QString& relative = {}) const
    {
        return relative.isEmpty() ? dir_.path() : dir_.path() + u'/' + relative;
    }

    QString folder(const QString& relative) const
    {
        QDir().mkpath(path(relative));
        return path(relative);
    }

    QString write(const QString& relative, const QByteArray& bytes = "paper") const
    {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << file.toStdString();
        out.write(bytes);
        return file;
    }

    // A picture of one colour.
    QString picture(const QString& relative, QSize size, QColor color) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString file = path(relative);
        EXPECT_TRUE(image.save(file)) << file.toStdString();
        return file;
    }

    // A real PDF of `pages` pages, each with a black square in its middle.
    QString pdf(const QString& relative, int pages = 1) const
    {
        const QString file = path(relative);
        QPdfWriter writer(file);
        writer.setResolution(72);
        QPainter painter(&writer);
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            const QRect area = painter.viewport();
            painter.fillRect(QRect(area.center() - QPoint(60, 60), QSize(120, 120)), Qt::black);
        }
        return file;
    }

    static QByteArray read(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    // The item's change time, to the millisecond as a listing keeps it.
    static QDateTime changeTimeOf(const QString& item)
    {
        struct stat status {};
        EXPECT_EQ(::lstat(QFile::encodeName(item).constData(), &status), 0) << item.toStdString();
        return QDateTime::fromMSecsSinceEpoch(qint64(status.st_ctim.tv_sec) * 1000 + status.st_ctim.tv_nsec / 1000000,
                                              Qt::UTC);
    }

    // The names in a folder, hidden ones included, sorted.
    static QStringList names(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

private:
    QTemporaryDir dir_;
};

// A small tmpfs (or another memory file system, such as ramfs, which keeps no user attributes)
// mounted for one test (CI runs as root); unmounted when it goes. A test that cannot mount skips
// itself.
class ScratchMount {
public:
    ScratchMount(const QString& path, const QByteArray& options = "size=1m", const char* type = "tmpfs")
        : path_(QFile::encodeName(path))
    {
        QDir().mkpath(path);
        mounted_ = ::mount(type, path_.constData(), type, MS_NOSUID | MS_NODEV, options.constData()) == 0;
    }
    ~ScratchMount() { unmount(); }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool mounted() const { return mounted_; }

    bool makeReadOnly()
    {
        return ::mount(nullptr, path_.constData(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }

    bool unmount()
    {
        if (!mounted_)
            return false;
        mounted_ = false;
        return ::umount2(path_.constData(), MNT_DETACH) == 0;
    }

private:
    QByteArray path_;
    bool mounted_ = false;
};

#define REQUIRE_MOUNT(mount)                                                                                 \
    if (!(mount).mounted())                                                                                  \
    GTEST_SKIP() << "needs to mount a tmpfs (root)"

// Waits on the event loop until the condition holds or the time runs out.
template <typename Condition>
bool eventually(Condition condition, int milliseconds = 3000)
{
    return QTest::qWaitFor(condition, milliseconds);
}

// Lets the event loop run for a while (short: timers under test are well below it).
inline void idle(int milliseconds)
{
    QTest::qWait(milliseconds);
}
