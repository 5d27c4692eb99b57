#pragma once

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A temporary folder of papers to preview: bytes as given, pictures of one colour, real PDFs.
class PaperFolder {
public:
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
        return path;
    }

    QString picture(const QString& name, QSize size, QColor color) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = filePath(name);
        EXPECT_TRUE(image.save(path)) << path.toStdString();
        return path;
    }

    // A real PDF of `pages` pages, each with a black square in its middle.
    QString pdf(const QString& name, int pages = 1) const
    {
        const QString path = filePath(name);
        QPdfWriter writer(path);
        writer.setResolution(72);
        QPainter painter(&writer);
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            const QRect area = painter.viewport();
            painter.fillRect(QRect(area.center() - QPoint(60, 60), QSize(120, 120)), Qt::black);
        }
        return path;
    }

private:
    QTemporaryDir dir_;
};
