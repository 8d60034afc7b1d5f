#pragma once

#include <QString>

// What a typed or read text holds as a real number.
enum FiniteText_e
{
    FiniteTextEmpty = 0,    // nothing but blanks
    FiniteTextNumber = 1,   // exactly one finite real
    FiniteTextInvalid = 2   // anything else: words, several numbers, inf, NaN, control characters
};

// Reads one finite real from the whole text (blanks around it allowed, C
// locale); the value is written only for FiniteTextNumber.
FiniteText_e readFiniteNumber(const QString& text, double* value = nullptr);
// A finite real, or unset for a text of blanks only; false, with the value
// unchanged, for anything else.
bool readFiniteNumberOr(const QString& text, double unset, double* value);
