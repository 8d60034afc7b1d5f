#include "ui/widgets/CTextValidator.h"

#include <gtest/gtest.h>

#include <cfloat>

TEST(CTextValidator, KindsAndRanges)
{
    struct SCase
    {
        const char* text;
        int validator;
        double min, max;
        bool valid;
    };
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
