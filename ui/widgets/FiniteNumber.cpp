/*
 * Reads text strictly as one finite real, telling blank text from wrong text so that callers can
 * give blanks a meaning.
 */
#include "ui/widgets/FiniteNumber.h"

#include <cmath>

FiniteText_e readFiniteNumber(const QString& text, double* value)
{
    // Must precede trimmed(), which would silently drop tabs and line breaks at the ends.
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return FiniteTextInvalid;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return FiniteTextEmpty;
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return FiniteTextInvalid;
    if (value)
        *value = number;
    return FiniteTextNumber;
}

bool readFiniteNumberOr(const QString& text, double unset, double* value)
{
    double read = 0.0;
    switch (readFiniteNumber(text, &read)) {
    case FiniteTextEmpty:
        *value = unset;
        return true;
    case FiniteTextNumber:
        *value = read;
        return true;
    // Leaves the caller's value alone.
    default:
        return false;
    }
}
