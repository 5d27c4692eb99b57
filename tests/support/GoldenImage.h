#pragma once

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

// Reference pictures, compared with a small tolerance. They are written anew only when
// TAVELIN_UPDATE_GOLDEN=1 is set, and are looked at before they are committed.
namespace GoldenImage {

// Compares the image with the reference picture of that name in the folder, or writes it when
// asked to. A picture not made yet fails, unless it may still be missing: then the test is
// skipped, named.
inline void expectLike(const QImage& image, const QString& folder, const QString& name, bool mayBeMissing = false)
{
    const QString path = QDir(folder).filePath(name);
    if (qgetenv("TAVELIN_UPDATE_GOLDEN") == "1") {
        QDir().mkpath(folder);
        ASSERT_TRUE(image.save(path)) << path.toStdString();
        GTEST_SKIP() << "wrote " << path.toStdString();
    }
    if (mayBeMissing && !QFileInfo::exists(path))
        GTEST_SKIP() << "no picture yet: " << path.toStdString() << " (TAVELIN_UPDATE_GOLDEN=1 makes it)";
    const QImage golden = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(golden.isNull()) << "missing " << path.toStdString();
    ASSERT_EQ(golden.size(), image.size());
    qsizetype off = 0;
    int worst = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor a = image.pixelColor(x, y);
            const QColor b = golden.pixelColor(x, y);
            const int d = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                    std::abs(a.blue() - b.blue()), std::abs(a.alpha() - b.alpha())});
            worst = std::max(worst, d);
            off += d > 8;
        }
    // Text and edge antialiasing may move a little; the picture may not.
    EXPECT_LE(off, image.width() * image.height() / 500) << name.toStdString() << ": worst " << worst;
}

} // namespace GoldenImage
