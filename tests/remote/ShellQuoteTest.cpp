/*
 * Checks that words of plain characters pass through shellQuote unchanged while others, the empty
 * word included, get single quotes, and that shellCommandLine quotes the program and each argument
 * this way and joins them with spaces.
 */
#include "remote/ShellQuote.h"

#include <gtest/gtest.h>

namespace
{
TEST(ShellQuoteTest, WordsAreQuotedOnlyWhenTheShellWouldReadThem)
{
    const struct
    {
        const char* word;
        const char* quoted;
    } cases[] = {
        {"p", "p"},
        {"/opt/dravo-2.1/bin/dravo_mpi", "/opt/dravo-2.1/bin/dravo_mpi"},
        {"a_b@c%d+e=f:g,h", "a_b@c%d+e=f:g,h"},
        {"", "''"},
        {"x y", "'x y'"},
        {"z;echo hi", "'z;echo hi'"},
        {"$HOME", "'$HOME'"},
        {"it's", "'it'\\''s'"},
        {"a\nb", "'a\nb'"},
        {"*", "'*'"},
        {"~", "'~'"},
        {"é", "'é'"},
    };
    // No apostrophe can stand within single quotes, so "it's" closes them, adds \' and opens them
    // again.
    for (const auto& c : cases)
        EXPECT_EQ(shellQuote(QString::fromUtf8(c.word)), QString::fromUtf8(c.quoted)) << c.word;
}

TEST(ShellQuoteTest, ACommandLineJoinsTheQuotedWords)
{
    EXPECT_EQ(shellCommandLine("p", {"x", "y"}), "p x y");
    EXPECT_EQ(shellCommandLine("my solver", {"", "a b"}), "'my solver' '' 'a b'");
    EXPECT_EQ(shellCommandLine("p", {}), "p");
}
}
