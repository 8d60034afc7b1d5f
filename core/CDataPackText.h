#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

class DMatrix4x4;
class DVector3D;
class IVector3D;
class QColor;
class QFont;
class QPoint;
class QPointF;

// Text forms of the value kinds of a data pack in text mode. Writers give the
// text of a value; readers give the value of a text, or the default when the
// text is empty or does not convert.
class CDataPackText
{
public:
    // Real in general format, ten significant digits.
    static QString fromDouble(double value);
    // The real of the text; the default for an empty text or no number.
    static double toDouble(const QString& text, double def);
    // Integer in decimal.
    static QString fromInt(long long value);
    // The 64-bit integer of the text; the default for an empty text or no integer.
    static long long toInt(const QString& text, long long def);
    // "1" or "0".
    static QString fromBool(bool value);
    // True for "1", false for "0", the default for anything else.
    static bool toBool(const QString& text, bool def);
    // "x,y".
    static QString fromQPoint(const QPoint& value);
    // Exactly two 32-bit integers, else the default.
    static QPoint toQPoint(const QString& text, const QPoint& def);
    // "x,y" in general format.
    static QString fromQPointF(const QPointF& value);
    // Exactly two reals, else the default.
    static QPointF toQPointF(const QString& text, const QPointF& def);
    // The colour's name ("#rrggbb"); alpha is not kept.
    static QString fromColor(const QColor& value);
    // The default for an empty text; else the colour the text names (invalid when none).
    static QColor toColor(const QString& text, const QColor& def);
    // The font's description.
    static QString fromFont(const QFont& value);
    // The font the text describes; the default when empty or not a font.
    static QFont toFont(const QString& text, const QFont& def);
    // The integers joined by ",".
    static QString fromIntList(const QVector<long long>& value);
    // Every part a 64-bit integer, else the default; empty text: the default.
    static QVector<long long> toIntList(const QString& text, const QVector<long long>& def);
    // "i,j,k".
    static QString fromIVector3D(const IVector3D& value);
    // Exactly three 64-bit integers, else the default.
    static IVector3D toIVector3D(const QString& text, const IVector3D& def);
    // "x,y,z" in general format.
    static QString fromDVector3D(const DVector3D& value);
    // Three reals separated by commas or blanks, else the default.
    static DVector3D toDVector3D(const QString& text, const DVector3D& def);
    // The items joined by ",".
    static QString fromStringList(const QStringList& value);
    // The comma-separated parts without empty ones; empty text: the default.
    static QStringList toStringList(const QString& text, const QStringList& def);
    // The sixteen elements row by row, general format, joined by ",".
    static QString fromMatrix(const DMatrix4x4& value);
    // Sixteen reals row by row, or nine reals for the upper-left 3x3 block of
    // the identity; else the default.
    static DMatrix4x4 toMatrix(const QString& text, const DMatrix4x4& def);
    // The comma-separated reals; the default when empty or any part is no number.
    static QVector<double> toDoubleList(const QString& text, const QVector<double>& def);
};
