#include "ui/widgets/CTextValidator.h"

#include "ui/widgets/FiniteNumber.h"

#include <QStringList>

namespace
{
bool inRange(double value, double min, double max)
{
    return value >= min && value <= max;
}

// One number of the kind (integer or real) within the range.
bool validNumber(const QString& text, bool integer, double min, double max)
{
    if (!integer) {
        double value = 0.0;
        return readFiniteNumber(text, &value) == FiniteTextNumber && inRange(value, min, max);
    }
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok && inRange(value, min, max);
}
}

bool CTextValidator::isValid(const QString& text, Validator_e validator, double min, double max)
{
    if (text.isEmpty())
        return true;
    switch (validator) {
    case Validator_Int:
        return validNumber(text, true, min, max);
    case Validator_Double:
        return validNumber(text, false, min, max);
    case Validator_DVector:
    case Validator_IVector:
        for (const QChar separator : {QChar(' '), QChar(',')}) {
            const QStringList parts = text.split(separator, Qt::SkipEmptyParts);
            if (parts.size() != 3)
                continue;
            bool all = true;
            for (const QString& part : parts)
                if (!validNumber(part, validator == Validator_IVector, min, max)) {
                    all = false;
                    break;
                }
            if (all)
                return true;
        }
        return false;
    default:
        return true;
    }
}
