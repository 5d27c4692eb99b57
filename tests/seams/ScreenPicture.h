#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QtEndian>

#include <optional>

// The X screen as the user sees it: the framebuffer file of the test session's Xvfb (see
// scripts/test-session), after any compositing manager has drawn into it. Reading pixels back
// through the X server shows translucent windows black, so the tests look here instead.

namespace screen {

// The XWD file Xvfb keeps of its screen; empty outside a test session with an X server.
inline QString framebufferFile()
{
    return qEnvironmentVariable("TAVELIN_TEST_SCREEN");
}

// The whole screen now; none when there is no framebuffer file or it is not the 32-bit TrueColor
// layout Xvfb writes at depth 24.
inline std::optional<QImage> picture()
{
    QFile file(framebufferFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    constexpr int fields = 25;
    if (bytes.size() < fields * 4)
        return std::nullopt;
    const auto field = [&](int index) { return qFromBigEndian<quint32>(bytes.constData() + index * 4); };
    const quint32 headerSize = field(0), depth = field(3), width = field(4), height = field(5), byteOrder = field(7),
                  bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    const qsizetype start = qsizetype(headerSize) + qsizetype(colours) * 12;
    if (depth != 24 || bitsPerPixel != 32 || byteOrder != 0 || bytesPerLine < width * 4
        || start + qsizetype(bytesPerLine) * height > bytes.size())
        return std::nullopt;
    // Little-endian 0x00RRGGBB words, which is QImage's RGB32.
    return QImage(reinterpret_cast<const uchar*>(bytes.constData() + start), int(width), int(height), int(bytesPerLine),
                  QImage::Format_RGB32)
        .copy();
}

// Keeps a picture a person would want to look at in the harness's report folder, build/e2e/screens.
inline void keep(const QImage& image, const QString& name)
{
    const QString folder = QStringLiteral(TAVELIN_SCREEN_PICTURES);
    QDir().mkpath(folder);
    image.save(folder + u'/' + name + QStringLiteral(".png"));
}

} // namespace screen
