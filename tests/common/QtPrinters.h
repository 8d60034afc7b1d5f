#pragma once

// Readable test failure output for Qt strings and colours.

#include <QColor>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// QColor prints as rgba(r, g, b, a).
QT_BEGIN_NAMESPACE
inline void PrintTo(const QColor& color, std::ostream* out)
{
    *out << "rgba(" << color.red() << ", " << color.green() << ", " << color.blue() << ", " << color.alpha() << ")";
}
QT_END_NAMESPACE
