/*
 * Turns typed values into text and back, one from/to pair for nearly every kind. The functions
 * hold no state and call each other only for shared steps: readers of compound values split the
 * text with commaParts, convert the pieces with toReals or toIntegers, then check the count.
 * Readers take a default and return it whole, never mixed with parsed components, when the text is
 * empty or the count or a number does not fit. Colors and comma-only lists are treated
 * differently, as noted there.
 */
#include "core/CDataPackText.h"

#include "core/DMatrix4x4.h"
#include "core/DVector3D.h"
#include "core/IVector3D.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPointF>

namespace
{
// Empty pieces vanish, so "5,,7" gives two parts and an empty text gives none. Counts are
// therefore taken after the gaps are dropped.
QStringList commaParts(const QString& text)
{
    return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// Converts every part to a real; false when one does not convert.
bool toReals(const QStringList& parts, QVector<double>& out)
{
    // An empty part list succeeds with an empty result, so callers needing a fixed count must
    // check the size themselves. On failure the output may hold the parts converted so far and
    // must be discarded.
    out.clear();
    out.reserve(parts.size());
    for (const QString& part : parts) {
        bool ok = false;
        const double value = part.toDouble(&ok);
        if (!ok)
            return false;
        out.append(value);
    }
    return true;
}

// Converts every part to a 64-bit integer; false when one does not convert.
bool toIntegers(const QStringList& parts, QVector<long long>& out)
{
    out.clear();
    out.reserve(parts.size());
    for (const QString& part : parts) {
        bool ok = false;
        const long long value = part.toLongLong(&ok, 10);
        if (!ok)
            return false;
        out.append(value);
    }
    return true;
}
}

QString CDataPackText::fromDouble(double value)
{
    // Keeps ten significant digits, so 1234567.891234 becomes "1234567.891" and the text does not
    // restore every double exactly.
    return QString::number(value, 'g', 10);
}

double CDataPackText::toDouble(const QString& text, double def)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : def;
}

QString CDataPackText::fromInt(long long value)
{
    return QString::number(value);
}

long long CDataPackText::toInt(const QString& text, long long def)
{
    if (text.isEmpty())
        return def;
    bool ok = false;
    const long long value = text.toLongLong(&ok, 10);
    return ok ? value : def;
}

QString CDataPackText::fromBool(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

bool CDataPackText::toBool(const QString& text, bool def)
{
    // The default goes in as 1 or 0, so unreadable text such as "true" comes back as the default.
    // Numbers other than 0 and 1 reach the last return with the same result.
    const long long value = toInt(text, def ? 1 : 0);
    if (value == 1)
        return true;
    if (value == 0)
        return false;
    return def;
}

QString CDataPackText::fromQPoint(const QPoint& value)
{
    return QString("%1,%2").arg(value.x()).arg(value.y());
}

QPoint CDataPackText::toQPoint(const QString& text, const QPoint& def)
{
    const QStringList parts = commaParts(text);
    if (parts.size() != 2)
        return def;
    bool okX = false, okY = false;
    // Parsed as int, so a fraction or a number beyond the int range rejects the whole point.
    const int x = parts[0].toInt(&okX, 10);
    const int y = parts[1].toInt(&okY, 10);
    return okX && okY ? QPoint(x, y) : def;
}

QString CDataPackText::fromQPointF(const QPointF& value)
{
    return QString("%1,%2").arg(fromDouble(value.x()), fromDouble(value.y()));
}

QPointF CDataPackText::toQPointF(const QString& text, const QPointF& def)
{
    QVector<double> reals;
    if (!toReals(commaParts(text), reals) || reals.size() != 2)
        return def;
    return QPointF(reals[0], reals[1]);
}

QString CDataPackText::fromColor(const QColor& value)
{
    // The name has the form #RRGGBB and carries no alpha, so a translucent color reads back
    // opaque.
    return value.name();
}

QColor CDataPackText::toColor(const QString& text, const QColor& def)
{
    if (text.isEmpty())
        return def;
    QColor color;
    // Text that names no color yields an invalid QColor here, not the default.
    color.setNamedColor(text);
    return color;
}

QString CDataPackText::fromFont(const QFont& value)
{
    return value.toString();
}

QFont CDataPackText::toFont(const QString& text, const QFont& def)
{
    if (text.isEmpty())
        return def;
    QFont font;
    return font.fromString(text) ? font : def;
}

QString CDataPackText::fromIntList(const QVector<long long>& value)
{
    QStringList parts;
    parts.reserve(value.size());
    for (long long n : value)
        parts.append(QString::number(n));
    return parts.join(QLatin1Char(','));
}

QVector<long long> CDataPackText::toIntList(const QString& text, const QVector<long long>& def)
{
    if (text.isEmpty())
        return def;
    QVector<long long> values;
    // A text of commas alone is not empty, yet has no parts: it gives an empty list instead of the
    // default.
    return toIntegers(commaParts(text), values) ? values : def;
}

QString CDataPackText::fromIVector3D(const IVector3D& value)
{
    return QString("%1,%2,%3").arg(value.i).arg(value.j).arg(value.k);
}

IVector3D CDataPackText::toIVector3D(const QString& text, const IVector3D& def)
{
    QVector<long long> values;
    if (!toIntegers(commaParts(text), values) || values.size() != 3)
        return def;
    return IVector3D(values[0], values[1], values[2]);
}

QString CDataPackText::fromDVector3D(const DVector3D& value)
{
    return QString("%1,%2,%3").arg(fromDouble(value.x), fromDouble(value.y), fromDouble(value.z));
}

DVector3D CDataPackText::toDVector3D(const QString& text, const DVector3D& def)
{
    // Commas are tried first, then spaces: "1 2 3" is a single comma part, so it is split again
    // into three.
    QStringList parts = commaParts(text);
    if (parts.size() != 3)
        parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QVector<double> reals;
    if (parts.size() != 3 || !toReals(parts, reals))
        return def;
    return DVector3D(reals[0], reals[1], reals[2]);
}

QString CDataPackText::fromStringList(const QStringList& value)
{
    // Entries are joined without escaping, so a list comes back unchanged only if no entry is
    // empty or contains a comma.
    return value.join(QLatin1Char(','));
}

QStringList CDataPackText::toStringList(const QString& text, const QStringList& def)
{
    if (text.isEmpty())
        return def;
    return commaParts(text);
}

QString CDataPackText::fromMatrix(const DMatrix4x4& value)
{
    // The matrix's own text: sixteen numbers row by row, ten digits, commas.
    return value.toQString();
}

DMatrix4x4 CDataPackText::toMatrix(const QString& text, const DMatrix4x4& def)
{
    QVector<double> reals;
    if (!toReals(commaParts(text), reals))
        return def;
    DMatrix4x4 matrix;
    // Sixteen numbers fill the matrix storage in text order.
    if (reals.size() == 16) {
        for (int n = 0; n < 16; ++n)
            matrix.data()[n] = reals[n];
        return matrix;
    }
    // Nine numbers fill the elements with both indexes below 3; the sixth number, index 3 * 1 + 2
    // = 5, goes to (1, 2). The other elements stay as the default constructor left them.
    if (reals.size() == 9) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                matrix(r, c) = reals[3 * r + c];
        return matrix;
    }
    return def;
}

QVector<double> CDataPackText::toDoubleList(const QString& text, const QVector<double>& def)
{
    if (text.isEmpty())
        return def;
    QVector<double> reals;
    // One unreadable number rejects the entire list; any count is accepted, including zero for
    // comma-only text.
    return toReals(commaParts(text), reals) ? reals : def;
}
