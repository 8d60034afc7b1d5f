/*
 * Checks that formula text is parsed, evaluated and rejected by fixed rules, and that a compiled
 * program agrees with the tree it is built from. Text goes either through te_interp in one step or
 * through te_compile, te_eval and te_free when one tree is evaluated repeatedly. A failed compile
 * gives a null tree and a 1-based error position, while 0 means success. Bound variables are read
 * through their addresses, so the bound storage must outlive the tree's evaluations.
 * CFormulaProgram takes such a tree plus the array its variables are bound to, and then receives
 * the inputs as arguments.
 */
#include "data/variable/CFormulaProgram.h"
#include "data/variable/ExpressionEvaluator.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
double interp(const char* text, int* error = nullptr)
{
    // The error goes to a local first, so callers may leave out the pointer. The starting value
    // -99 is neither success nor a text position, so it would show up if te_interp wrote nothing.
    int local = -99;
    const double value = te_interp(text, &local);
    if (error)
        *error = local;
    return value;
}
}

TEST(ExpressionEvaluatorTest, EvaluatesByTheEvaluatorsRules)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct SCase
    {
        const char* text;
        double value;
    };
    // Some results differ from common notation. A sign binds tighter than a power, so -2^2 is
    // (-2)^2 = 4, and powers group from the left, so 2^3^2 is 8^2 = 64. A comma yields its right
    // side, which makes sin(1,2) the sine of 2. fac drops the fraction, so fac 3.7 is 3! = 6, and
    // 21! no longer fits 64 bits and becomes infinity. The remainder takes the sign of the
    // dividend.
    const SCase cases[] = {
        {"-2^2", 4.0},        {"2^3^2", 64.0},      {"2^-1", 0.5},        {"--3", 3.0},
        {"sqrt 16", 4.0},     {"sqrt 4^2", 4.0},    {"pi", 3.141592653589793},
        {"pi()", 3.141592653589793},                {"e", 2.718281828459045},
        {"(1,2,3)", 3.0},     {"max(1,2)", 2.0},    {"min(3,2)", 2.0},    {"log 100", 2.0},
        {"ln 1", 0.0},        {"7%3", 1.0},         {"-7%3", -1.0},       {"fac 3.7", 6.0},
        {"fac 0.9", 1.0},     {"fac 20", 2432902008176640000.0},          {"fac 21", inf},
        {"ncr(5,2)", 10.0},   {"npr(5,2)", 20.0},   {"npr(30,25)", inf},  {"sin(1,2)", std::sin(2.0)},
        {"1/0", inf},         {"atan2(1,1)", std::atan2(1.0, 1.0)},       {"0x1F+1.5e1", 46.0},
        {" 1 +\t2\n* 3\r", 7.0}, {"round 2.5", 3.0}, {"round -2.5", -3.0}, {"abs -3", 3.0},
        {"floor -1.5", -2.0}, {"ceil 1.2", 2.0},    {"pow(2,10)", 1024.0},
    };
    for (const SCase& c : cases)
    {
        int error = -1;
        EXPECT_EQ(interp(c.text, &error), c.value) << c.text;
        EXPECT_EQ(error, 0) << c.text;
    }
    // Arguments outside the domain, a negative factorial or choosing 5 out of 2, give NaN instead
    // of an error position, because the text itself compiles.
    EXPECT_TRUE(std::isnan(interp("fac(-1)")));
    EXPECT_TRUE(std::isnan(interp("ncr(2,5)")));
    // A NaN argument has no integer to count with.
    for (const char* text : {"fac(0/0)", "ncr(0/0,1)", "ncr(5,0/0)", "npr(0/0,2)"})
        EXPECT_TRUE(std::isnan(interp(text))) << text;
    EXPECT_TRUE(std::isnan(interp("0/0")));
    // max and min keep b on a tie or a NaN.
    EXPECT_TRUE(std::isnan(interp("max(1,0/0)")));
    // Comparing NaN with 1 is false, so b = 1 is returned; with the arguments swapped, as above, b
    // is the NaN.
    EXPECT_EQ(interp("max(0/0,1)"), 1.0);
    // 0 and -0 compare equal, so only the sign bit shows which argument was returned.
    EXPECT_TRUE(std::signbit(interp("max(0,-0)")));
}

TEST(ExpressionEvaluatorTest, ReportsWhereCompilationFailed)
{
    struct SCase
    {
        const char* text;
        int position;
    };
    // A wrong argument count is reported where it becomes evident: atan2(1) at the closing
    // parenthesis, character 8, and atan2(1,2,3) at the second comma, character 10. Text that ends
    // too early reports its last character, as in "1+", and empty text reports 1 so that it
    // differs from success.
    const SCase cases[] = {
        {"1+", 2}, {"2x", 2}, {"", 1}, {"Sin(1)", 1}, {"_a", 1}, {"1)", 2}, {"a b", 1},
        {"atan2(1)", 8}, {"atan2(1,2,3)", 10}, {"pi(1)", 4}, {"(1", 2}, {"1@", 2}, {"\xc3\xa9", 1},
    };
    for (const SCase& c : cases)
    {
        int error = 0;
        EXPECT_TRUE(std::isnan(interp(c.text, &error))) << c.text;
        EXPECT_EQ(error, c.position) << c.text;
    }
    EXPECT_TRUE(std::isnan(te_eval(nullptr)));
}

TEST(ExpressionEvaluatorTest, DeepNestingFailsCleanly)
{
    // Deeper than the limit: an error, not a stack overflow.
    const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
    int error = 0;
    EXPECT_EQ(te_compile(deep.c_str(), nullptr, 0, &error), nullptr);
    // The first te_max_depth parentheses are accepted, so the error falls on the next one.
    EXPECT_EQ(error, te_max_depth + 1);
    const std::string chain(100000, 's');
    std::string sqrts;
    for (int n = 0; n < 20000; ++n)
        sqrts += "sqrt ";
    EXPECT_EQ(te_compile((sqrts + "4").c_str(), nullptr, 0, &error), nullptr);
    EXPECT_GT(error, 0);
    // A long operator chain grows a tall tree without nesting; it is bounded too.
    std::string sum = "1";
    // Sums group from the left, so each further term puts one more level above the tree built so
    // far.
    for (int n = 0; n < 20000; ++n)
        sum += "+1";
    EXPECT_EQ(te_compile(sum.c_str(), nullptr, 0, &error), nullptr);
    EXPECT_GT(error, 0);

    // Within the limits everything compiles.
    const std::string fine = std::string(te_max_depth - 1, '(') + "2" + std::string(te_max_depth - 1, ')');
    // One parenthesis fewer than the limit still compiles, which guards against a bound that is
    // too strict.
    EXPECT_EQ(interp(fine.c_str()), 2.0);
    std::string longSum = "1";
    for (int n = 0; n < 1000; ++n)
        longSum += "+1";
    EXPECT_EQ(interp(longSum.c_str()), 1001.0);
}

TEST(ExpressionEvaluatorTest, BindingsAreReadAtEvaluation)
{
    double x = 3.0;
    double e = 10.0;
    const te_binding bindings[] = {{"x", &x, TE_VARIABLE, nullptr}, {"e", &e, TE_VARIABLE, nullptr}};
    int error = -1;
    te_node* tree = te_compile("x*2 + e", bindings, 2, &error);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(error, 0);
    // A binding named like a built-in wins.
    EXPECT_EQ(te_eval(tree), 16.0);
    // The tree holds the address of x, not its value, so the same tree now gives 5 * 2 + 10 = 20
    // without compiling again.
    x = 5.0;
    EXPECT_EQ(te_eval(tree), 20.0);
    te_free(tree);

    // Only exact names match: "xx" is not "x".
    EXPECT_EQ(te_compile("xx", bindings, 2, &error), nullptr);
}

TEST(ExpressionEvaluatorTest, ClosuresReceiveTheirContext)
{
    struct SContext
    {
        double scale;
    } context{3.0};
    auto scaled = [](void* c, double a) { return static_cast<SContext*>(c)->scale * a; };
    // A lambda without captures converts to a plain function pointer, which the cast to const
    // void* below needs. The cast drops the signature, so TE_CLOSURE1 must match it: the context
    // plus one argument.
    double (*function)(void*, double) = scaled;
    const te_binding bindings[] = {{"scaled", reinterpret_cast<const void*>(function), TE_CLOSURE1, &context}};
    te_node* tree = te_compile("scaled 2 + 1", bindings, 1, nullptr);
    ASSERT_NE(tree, nullptr);
    // The function takes only the 2 as its argument: 3 * 2 + 1 = 7, whereas scaling the whole sum
    // would give 9.
    EXPECT_EQ(te_eval(tree), 7.0);
    te_free_parameters(tree);
    te_free(tree);
}

TEST(ExpressionEvaluatorTest, PrintsOneNodeALine)
{
    te_node* tree = te_compile("1+2", nullptr, 0, nullptr);
    ASSERT_NE(tree, nullptr);
    testing::internal::CaptureStdout();
    te_print(tree);
    const std::string out = testing::internal::GetCapturedStdout();
    te_free(tree);
    const QList<QByteArray> lines = QByteArray::fromStdString(out).split('\n');
    // Three nodes make three lines, and the newline after the last one adds an empty fourth piece.
    // Operands are indented by one space below their operator.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("f2 "));
    EXPECT_EQ(lines[1], " 1.000000");
    EXPECT_EQ(lines[2], " 2.000000");
}

TEST(ExpressionEvaluatorTest, ProgramsGiveTheTreesValuesBitForBit)
{
    // Calls of f are logged, so that their order is compared too.
    std::vector<double> log;
    // Weighting a by 10 makes the result depend on argument order as well: f(1,2) is 12 but f(2,1)
    // is 21.
    auto logged = [](void* c, double a, double b) {
        auto* calls = static_cast<std::vector<double>*>(c);
        calls->push_back(a);
        calls->push_back(b);
        return a * 10.0 + b;
    };
    double (*closure)(void*, double, double) = logged;
    double bound[3] = {0.0, 0.0, 0.0};
    const te_binding bindings[] = {{"x", &bound[0], TE_VARIABLE, nullptr},
                                   {"y", &bound[1], TE_VARIABLE, nullptr},
                                   {"z", &bound[2], TE_VARIABLE, nullptr},
                                   {"f", reinterpret_cast<const void*>(closure), TE_CLOSURE2, &log}};
    // A sum nested deep enough that its stack outgrows the evaluator's own slots.
    std::string deep = "x";
    // The text so far becomes the right operand at each step, so a sine is left waiting per level
    // while the inner part is computed. The first step gives sin(x+0)+(x)*y.
    for (int n = 0; n < 40; ++n)
        deep = "sin(x+" + std::to_string(n) + ")+(" + deep + ")*y";
    const std::string formulas[] = {"x*y", "x+y*z-x/y", "-x", "x-(-y)", "sqrt(x*x+y*y)", "pow(x,y)", "x^y^z",
                                    "atan2(y,x)", "(max(x,y),min(y,z))", "(x,y,z)", "fac(x)+ncr(y,z)",
                                    "2*pi+e", "-2^2", "x%y", "f(f(x,y),f(y,z))+f(z,x)", "7", "z", deep};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double inputs[][3] = {{1.5, -2.0, 0.25}, {0.0, -0.0, 3.0}, {nan, 1.0, 2.0}, {inf, -inf, 1e308},
                                {2.0, 3.0, 4.0},   {-7.5, 0.1, 1e-300}};
    // Comparing bits tells 0 from -0 and lets a NaN match an identical NaN, neither of which ==
    // does.
    auto bits = [](double v) {
        quint64 b = 0;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    for (const std::string& text : formulas)
    {
        te_node* tree = te_compile(text.c_str(), bindings, 4, nullptr);
        ASSERT_NE(tree, nullptr) << text;
        const CFormulaProgram program(tree, bound, 3);
        EXPECT_EQ(program.inputCount(), 3);
        std::vector<double> columns[3];
        std::vector<double> expected;
        std::vector<double> treeLog;
        for (const auto& values : inputs)
        {
            // The tree reads its variables from bound, so the row is copied there before te_eval;
            // the program gets the same row as an argument.
            std::copy(values, values + 3, bound);
            log.clear();
            expected.push_back(te_eval(tree));
            treeLog.insert(treeLog.end(), log.begin(), log.end());
            log.clear();
            EXPECT_EQ(bits(program.evaluate(values)), bits(expected.back())) << text;
            // treeLog keeps growing over the rows while log holds the current one, so the
            // comparison starts log.size() entries before the end. With four calls of f per row,
            // the second row is compared from entry 8 of 16.
            for (size_t n = 0; n < log.size(); ++n)
                EXPECT_EQ(bits(log[n]), bits(treeLog[treeLog.size() - log.size() + n])) << text;
            // Inputs spaced three apart, as vector inputs come.
            const double spaced[] = {values[0], 0, 0, values[1], 0, 0, values[2], 0, 0};
            EXPECT_EQ(bits(program.evaluate(spaced, 3)), bits(expected.back())) << text;
            for (int c = 0; c < 3; ++c)
                columns[c].push_back(values[c]);
        }
        // Many points at once, across the block size the program works in.
        for (int round = 0; round < 60; ++round)
        {
            for (size_t n = 0; n < std::size(inputs); ++n)
            {
                for (int c = 0; c < 3; ++c)
                    columns[c].push_back(inputs[n][c]);
                // The first six entries are the tree's results for the six rows, so they can be
                // repeated without evaluating again. In the end there are 6 + 60 * 6 = 366 points.
                expected.push_back(expected[n]);
            }
        }
        // The column addresses are taken only now, since push_back may move a vector's data.
        const double* starts[] = {columns[0].data(), columns[1].data(), columns[2].data()};
        std::vector<double> out(expected.size());
        log.clear();
        // bound still holds the last row, so correct results for the other points can only come
        // from the columns.
        program.evaluateBlock(starts, qint64(out.size()), out.data());
        for (size_t n = 0; n < out.size(); ++n)
            EXPECT_EQ(bits(out[n]), bits(expected[n])) << text << " at " << n;
        te_free(tree);
    }
}
