/*
 * Scans numbers in a byte range that needs no terminating null. Each reader marks the extent of
 * the number with local pointers, then has std::from_chars convert just those bytes, independent
 * of the locale. The caller's pos and value are written only after success, so a failed read can
 * be retried as another type.
 */
#include "data/io/CDecimalText.h"

#include <charconv>
#include <cmath>

namespace
{
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
}

void CDecimalText::skipSpace(const char*& pos, const char* end)
{
    while (pos < end && isSpace(*pos))
        ++pos;
}

bool CDecimalText::readInteger(const char*& pos, const char* end, qint64& value)
{
    const char* start = pos;
    skipSpace(start, end);
    const char* p = start;
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    const char* digits = p;
    while (p < end && isDigit(*p))
        ++p;
    if (p == digits)
        return false;
    // from_chars takes no leading '+'.
    qint64 parsed = 0;
    // A digit was found, so start lies before end and may be read.
    const char* from = *start == '+' ? start + 1 : start;
    // Overflow fails too: 9223372036854775808 is one past the qint64 maximum.
    if (std::from_chars(from, p, parsed).ec != std::errc())
        return false;
    value = parsed;
    pos = p;
    return true;
}

bool CDecimalText::readReal(const char*& pos, const char* end, double& value)
{
    const char* start = pos;
    skipSpace(start, end);
    const char* p = start;
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    // Counts digits on both sides of the point, so "5." and ".5" pass but "-." does not.
    int digits = 0;
    while (p < end && isDigit(*p)) {
        ++p;
        ++digits;
    }
    if (p < end && *p == '.') {
        ++p;
        while (p < end && isDigit(*p)) {
            ++p;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        // The exponent counts only if a digit follows: "2e+" reads as 2 and leaves pos at the 'e'.
        const char* q = p + 1;
        if (q < end && (*q == '+' || *q == '-'))
            ++q;
        if (q < end && isDigit(*q)) {
            while (q < end && isDigit(*q))
                ++q;
            p = q;
        }
    }
    double parsed = 0.0;
    const char* from = *start == '+' ? start + 1 : start;
    const std::from_chars_result result = std::from_chars(from, p, parsed);
    if (result.ec != std::errc() || result.ptr != p || !std::isfinite(parsed))
        return false;
    value = parsed;
    pos = p;
    return true;
}

double CDecimalText::atof(const char* begin, const char* end)
{
    double value = 0.0;
    return readReal(begin, end, value) ? value : 0.0;
}
