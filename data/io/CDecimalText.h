#pragma once

#include <QtGlobal>

// Reads decimal numbers from text as the C library's scanf and atof do, but
// always in the C locale and only within the given bytes.
class CDecimalText
{
public:
    // Whether the byte is white space to scanf.
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
    // Skips white space from pos.
    static void skipSpace(const char*& pos, const char* end);
    // A signed decimal integer at pos (after white space); pos moves past it. False (pos kept) when none.
    static bool readInteger(const char*& pos, const char* end, qint64& value);
    // A finite decimal real at pos (after white space): digits, optional fraction, optional exponent;
    // pos moves past it. False (pos kept) when none.
    static bool readReal(const char*& pos, const char* end, double& value);
    // The leading real of the bytes as atof gives it; 0.0 when none (or when it is not finite).
    static double atof(const char* begin, const char* end);
};
