/*
 * Checks which texts the text validator takes as numbers, ranges and vectors, and what it tells
 * the user about the others. Each test walks a table of cases and prints the offending text on
 * failure. The validator, the single-number reader and the vector reader are held against each
 * other, so a text that one takes and another refuses fails here. Empty text is a case of its own
 * throughout: valid for a field, yet neither a number nor a vector.
 */
#include "core/DVector3D.h"
#include "ui/widgets/CTextValidator.h"
#include "ui/widgets/FiniteNumber.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

TEST(CTextValidator, KindsAndRanges)
{
    struct SCase
    {
        const char* text;
        int validator;
        double min, max;
        bool valid;
    };
    // Both range ends belong to the range: with 0 to 10, "0" and "10" pass and "10.0001" fails.
    // Kinds 0 and 7 take any text, even "abc". For vectors the range holds for each component, so
    // "1 2 30" fails on its last one.
    const SCase cases[] = {
        {"", 1, 0, 1, true},          {"abc", 0, 0, 1, true},       {"abc", 7, 0, 1, true},
        {"-7", 1, -DBL_MAX, DBL_MAX, true}, {"1.5", 1, -DBL_MAX, DBL_MAX, false},
        {"1e3", 1, -DBL_MAX, DBL_MAX, false}, {"1e3", 2, -DBL_MAX, DBL_MAX, true},
        {"0", 2, 0, 10, true},        {"10", 2, 0, 10, true},       {"10.0001", 2, 0, 10, false},
        {"inf", 2, -DBL_MAX, DBL_MAX, false}, {"nan", 2, -DBL_MAX, DBL_MAX, false},
        {"1 2 3", 3, -DBL_MAX, DBL_MAX, true}, {"1,2,3", 3, -DBL_MAX, DBL_MAX, true},
        {"1 2", 3, -DBL_MAX, DBL_MAX, false}, {"1 2 3 4", 3, -DBL_MAX, DBL_MAX, false},
        {"1 2 3.5", 4, -DBL_MAX, DBL_MAX, false}, {"1  2 3", 4, -DBL_MAX, DBL_MAX, true},
        {"1 2 30", 4, 0, 10, false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CTextValidator::isValid(c.text, Validator_e(c.validator), c.min, c.max), c.valid)
            << c.text << " kind " << c.validator;
}

TEST(FiniteNumber, TellsEmptyTextAFiniteRealAndAnythingElseApart)
{
    struct SCase
    {
        QString text;
        FiniteText_e kind;
        double value;
    };
    const SCase cases[] = {
        {"", FiniteTextEmpty, 0},          {"   ", FiniteTextEmpty, 0},
        {"1.5", FiniteTextNumber, 1.5},    {" -2e3 ", FiniteTextNumber, -2000},
        {"+7", FiniteTextNumber, 7},       {"1,5", FiniteTextInvalid, 0},
        {"1.5x", FiniteTextInvalid, 0},    {"1 2", FiniteTextInvalid, 0},
        {"inf", FiniteTextInvalid, 0},     {"-inf", FiniteTextInvalid, 0},
        {"nan", FiniteTextInvalid, 0},     {"1e999", FiniteTextInvalid, 0},
        {"1\n", FiniteTextInvalid, 0},     {QString("2") + QChar(0), FiniteTextInvalid, 0},
        {"\t3", FiniteTextInvalid, 0},
    };
    for (const SCase& c : cases) {
        // No case expects -99 as a reading, so the second check also proves that empty or refused
        // text leaves the output untouched: after "1,5" it must still be -99.
        double value = -99;
        EXPECT_EQ(readFiniteNumber(c.text, &value), c.kind) << c.text.toStdString();
        EXPECT_EQ(value, c.kind == FiniteTextNumber ? c.value : -99) << c.text.toStdString();
    }
    // The validator takes reals by the same rule.
    EXPECT_FALSE(CTextValidator::isValid("1\n", Validator_Double, -DBL_MAX, DBL_MAX));
    EXPECT_FALSE(CTextValidator::isValid("1e999", Validator_Double, -DBL_MAX, DBL_MAX));
}

TEST(CTextValidator, VectorReaderFollowsTheFieldRule)
{
    struct SCase
    {
        const char* text;
        bool read;
        double x, y, z;
    };
    // One kind of separator has to serve the whole text: "1, 2, 3" is read with commas and the
    // blanks ignored, while "1 2,3" mixes both and is refused. A single trailing comma is dropped.
    const SCase cases[] = {
        {"1 2 3", true, 1, 2, 3},    {"1,2,3", true, 1, 2, 3},    {"1, 2, 3", true, 1, 2, 3},
        {"1  2  3", true, 1, 2, 3},  {" -1e3 0 2.5 ", true, -1000, 0, 2.5}, {"1,2,3,", true, 1, 2, 3},
        {"", false, 0, 0, 0},        {"5", false, 0, 0, 0},       {"1 2", false, 0, 0, 0},
        {"1 2 3 4", false, 0, 0, 0}, {"1 2,3", false, 0, 0, 0},   {"1 nan 3", false, 0, 0, 0},
    };
    for (const SCase& c : cases) {
        DVector3D value(-9, -9, -9);
        EXPECT_EQ(CTextValidator::readDVector(c.text, &value), c.read) << c.text;
        // What the reader takes, the field shows valid, and the other way round.
        EXPECT_EQ(CTextValidator::isValid(c.text, Validator_DVector, -DBL_MAX, DBL_MAX), c.read || !*c.text) << c.text;
        if (c.read) {
            EXPECT_EQ(value.x, c.x) << c.text;
            EXPECT_EQ(value.y, c.y) << c.text;
            EXPECT_EQ(value.z, c.z) << c.text;
        }
    }
}

TEST(CTextValidator, InvalidReasonSaysWhatTheFieldTakes)
{
    // As the lower end of an inclusive range, the smallest positive double shuts out only zero and
    // below. The reason then has to say "greater than 0" instead of printing that tiny number.
    const double positive = std::numeric_limits<double>::denorm_min();
    struct SCase
    {
        const char* text;
        Validator_e validator;
        double min, max;
        const char* reason;
    };
    const SCase cases[] = {
        {"", Validator_Double, 0, 1, ""},
        {"1 2 3", Validator_DVector, -DBL_MAX, DBL_MAX, ""},
        {"abc", Validator_Double, -DBL_MAX, DBL_MAX, "\"abc\" is not a finite number."},
        {"1.5", Validator_Int, -DBL_MAX, DBL_MAX, "\"1.5\" is not a whole number."},
        {"0", Validator_Double, positive, DBL_MAX, "\"0\" is not a number greater than 0."},
        {"11", Validator_Double, 0, 10, "\"11\" is not a number from 0 to 10."},
        {"1 2", Validator_DVector, -DBL_MAX, DBL_MAX, "\"1 2\" is not three finite numbers separated by blanks or commas."},
        {"1 2 3.5", Validator_IVector, -DBL_MAX, DBL_MAX,
         "\"1 2 3.5\" is not three whole numbers separated by blanks or commas."},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CTextValidator::invalidReason(c.text, c.validator, c.min, c.max), QString(c.reason)) << c.text;
}
