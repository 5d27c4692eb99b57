/*
 * Overloads that googletest calls when an assertion on a Qt value fails. It finds them by
 * argument-dependent lookup, so they stand in the global namespace beside the Qt types. Lists and
 * URLs are passed on to the text overload, which therefore has to be declared first.
 */
#pragma once

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <ostream>

// How googletest prints the Qt values that tests compare: as text, not as the bytes of the object.
// Every test source sees these (the test targets include this header first), so that one type is
// printed one way in a whole test executable.

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* out)
{
    *out << '"';
    for (const char c : bytes) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and spoil the
        // range checks. As unsigned, 0xE9 prints as \xe9.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            *out << '\\' << c;
        else if (byte == '\n')
            *out << "\\n";
        else if (byte < 0x20 || byte >= 0x7f)
            *out << "\\x" << QByteArray::number(byte, 16).rightJustified(2, '0').constData();
        else
            *out << c;
    }
    *out << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '{';
    // Each entry is quoted, so an empty string shows as "" and differs from an empty list, {}.
    for (qsizetype i = 0; i < list.size(); ++i) {
        *out << (i ? ", " : "");
        PrintTo(list.at(i), out);
    }
    *out << '}';
}

inline void PrintTo(const QUrl& url, std::ostream* out)
{
    PrintTo(url.toString(), out);
}

// An invalid time formats as an empty string, so it gets words of its own.
inline void PrintTo(const QDateTime& time, std::ostream* out)
{
    *out << (time.isValid() ? time.toString(Qt::ISODateWithMs).toStdString() : std::string("(invalid time)"));
}

// Alpha comes first: opaque red prints as #ffff0000.
inline void PrintTo(const QColor& color, std::ostream* out)
{
    *out << color.name(QColor::HexArgb).toStdString();
}

inline void PrintTo(const QPoint& point, std::ostream* out)
{
    *out << '(' << point.x() << ", " << point.y() << ')';
}

inline void PrintTo(const QPointF& point, std::ostream* out)
{
    *out << '(' << point.x() << ", " << point.y() << ')';
}

inline void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << " x " << size.height();
}

inline void PrintTo(const QSizeF& size, std::ostream* out)
{
    *out << size.width() << " x " << size.height();
}

inline void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << '(' << rect.x() << ", " << rect.y() << ") " << rect.width() << " x " << rect.height();
}

inline void PrintTo(const QRectF& rect, std::ostream* out)
{
    *out << '(' << rect.x() << ", " << rect.y() << ") " << rect.width() << " x " << rect.height();
}
