/*
 * Checks typed text against a kind and a range, and words the reason when it fails. isValid() and
 * readDVector() share the same parsing helpers, so a vector is split and read alike in both.
 * invalidReason() repeats the check first and builds its sentence only for a failing text.
 */
#include "ui/widgets/CTextValidator.h"

#include "core/DVector3D.h"
#include "ui/widgets/FiniteNumber.h"

#include <QStringList>

#include <limits>

namespace
{
bool inRange(double value, double min, double max)
{
    return value >= min && value <= max;
}

// One number of the kind (integer or real) within the range.
bool readNumber(const QString& text, bool integer, double min, double max, double* value)
{
    // The range test runs only after a successful read, so it never sees an unwritten value.
    if (!integer)
        return readFiniteNumber(text, value) == FiniteTextNumber && inRange(*value, min, max);
    // Real notation such as "1.0" fails here, and so does a number beyond int, whatever the range
    // allows.
    bool ok = false;
    *value = text.toInt(&ok, 10);
    return ok && inRange(*value, min, max);
}

// Exactly three numbers of the kind within the range, split all by blanks or all
// by commas, empty parts skipped.
bool readThree(const QString& text, bool integer, double min, double max, double values[3])
{
    // "1, 2, 3" split at blanks gives "1,", which is no number; the pass with commas then gives
    // "1", " 2" and " 3", and reals may have blanks around them. A failed pass can leave some
    // values written, and the next one overwrites them.
    for (const QChar separator : {QChar(' '), QChar(',')}) {
        const QStringList parts = text.split(separator, Qt::SkipEmptyParts);
        if (parts.size() != 3)
            continue;
        bool all = true;
        for (int i = 0; i < 3 && all; ++i)
            all = readNumber(parts.at(i), integer, min, max, &values[i]);
        if (all)
            return true;
    }
    return false;
}

// The range a number must lie in, as words after "number"; nothing for the whole range of doubles.
QString rangeWords(double min, double max)
{
    // The largest double as upper end counts as no upper limit.
    const bool anyHigh = max >= std::numeric_limits<double>::max();
    if (min <= std::numeric_limits<double>::lowest() && anyHigh)
        return QString();
    // The smallest double above 0 bounds the numbers greater than 0.
    if (min == std::numeric_limits<double>::denorm_min() && anyHigh)
        return QStringLiteral(" greater than 0");
    if (min == 0 && anyHigh)
        return QStringLiteral(" of 0 or more");
    return QStringLiteral(" from %1 to %2").arg(min).arg(max);
}
}

bool CTextValidator::isValid(const QString& text, Validator_e validator, double min, double max)
{
    if (text.isEmpty())
        return true;
    double values[3] = {0, 0, 0};
    switch (validator) {
    case Validator_Int:
        return readNumber(text, true, min, max, values);
    case Validator_Double:
        return readNumber(text, false, min, max, values);
    // Both vector kinds share the call; the comparison yields the integer flag.
    case Validator_DVector:
    case Validator_IVector:
        return readThree(text, validator == Validator_IVector, min, max, values);
    default:
        return true;
    }
}

QString CTextValidator::invalidReason(const QString& text, Validator_e validator, double min, double max)
{
    if (isValid(text, validator, min, max))
        return QString();
    const QString range = rangeWords(min, max);
    QString what;
    switch (validator) {
    case Validator_Int:
        what = QStringLiteral("a whole number") + range;
        break;
    case Validator_Double:
        what = range.isEmpty() ? QStringLiteral("a finite number") : QStringLiteral("a number") + range;
        break;
    case Validator_DVector:
        what = (range.isEmpty() ? QStringLiteral("three finite numbers") : QStringLiteral("three numbers") + range) +
               QStringLiteral(" separated by blanks or commas");
        break;
    // Only Validator_IVector arrives here, as Validator_None and unknown kinds have passed
    // isValid() above.
    default:
        what = QStringLiteral("three whole numbers") + range + QStringLiteral(" separated by blanks or commas");
        break;
    }
    // Both arguments go in at once, so a "%2" typed by the user is not replaced.
    return QStringLiteral("\"%1\" is not %2.").arg(text, what);
}

bool CTextValidator::readDVector(const QString& text, DVector3D* value)
{
    double values[3] = {0, 0, 0};
    // Unlike isValid(), this refuses an empty text, which splits into no parts; the target then
    // stays unchanged.
    if (!readThree(text, false, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max(), values))
        return false;
    *value = DVector3D(values[0], values[1], values[2]);
    return true;
}
