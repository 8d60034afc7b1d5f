/*
 * Compiles a formula text into a tree of nodes and evaluates that tree as often as wanted.
 * next_token cuts the text into tokens kept in te_state, and a recursive descent with one function
 * per precedence level (list, expr, term, factor, power, base) turns them into nodes. An error is
 * a token kind that no level reads past, so it travels up to te_compile, which frees the partial
 * tree. Variables are bound by address, so a compiled tree sees their current values at each
 * evaluation, and the caller releases it with te_free.
 */
#include "data/variable/ExpressionEvaluator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace
{
// Token kinds above every node kind with its pure flag; a function token
// carries its binding's kind.
enum
{
    // The parser checks that a type lies below TOK_NULL before it reads it as a function, because
    // kindOf drops the upper bits and a token value could otherwise pass for a function kind.
    TOK_NULL = 2 * TE_FLAG_PURE,
    TOK_ERROR,
    TOK_END,
    TOK_SEP,
    TOK_OPEN,
    TOK_CLOSE,
    TOK_NUMBER,
    TOK_VARIABLE,
    TOK_INFIX
};

// NaN stands for an undefined result or a failed parse, infinity for a count too large to hold.
const double g_dNaN = std::numeric_limits<double>::quiet_NaN();
const double g_dInf = std::numeric_limits<double>::infinity();

// Erases the signature so that one field can hold a function of any arity; the parser also
// compares these addresses to tell operators apart.
template <class F> const void* address(F f)
{
    return reinterpret_cast<const void*>(f);
}

// F must be the very signature the function was defined with, as calling through another one is
// undefined behaviour. te_eval picks it from the node's kind.
template <class F> F call(const void* f)
{
    return reinterpret_cast<F>(const_cast<void*>(f));
}

// Strips the purity flag. Applying it twice changes nothing, so the tests below take a full type
// as well as a bare kind.
int kindOf(int type)
{
    return type & 0x1F;
}

bool isFunction(int type)
{
    return kindOf(type) >= TE_FUNCTION0 && kindOf(type) <= TE_FUNCTION7;
}

bool isClosure(int type)
{
    return kindOf(type) >= TE_CLOSURE0 && kindOf(type) <= TE_CLOSURE7;
}

// The low three bits hold the number of arguments, 0 to 7; constants and variables have none,
// which keeps te_free_parameters away from their parameters.
int arityOf(int type)
{
    return (isFunction(type) || isClosure(type)) ? (type & 0x07) : 0;
}

double pi()
{
    return 3.14159265358979323846;
}
double e()
{
    return 2.71828182845904523536;
}
// The std functions are overloaded, so these wrappers give each a single double signature from
// which address can deduce its type.
double fabsFn(double a)
{
    return std::fabs(a);
}
double acosFn(double a)
{
    return std::acos(a);
}
double asinFn(double a)
{
    return std::asin(a);
}
double atanFn(double a)
{
    return std::atan(a);
}
double atan2Fn(double a, double b)
{
    return std::atan2(a, b);
}
double ceilFn(double a)
{
    return std::ceil(a);
}
double cosFn(double a)
{
    return std::cos(a);
}
double coshFn(double a)
{
    return std::cosh(a);
}
double expFn(double a)
{
    return std::exp(a);
}
double floorFn(double a)
{
    return std::floor(a);
}
double lnFn(double a)
{
    return std::log(a);
}
// Serves both log and log10, so log(100) is 2; the natural logarithm goes by ln.
double log10Fn(double a)
{
    return std::log10(a);
}
double powFn(double a, double b)
{
    return std::pow(a, b);
}
double roundFn(double a)
{
    return std::round(a);
}
double sinFn(double a)
{
    return std::sin(a);
}
double sinhFn(double a)
{
    return std::sinh(a);
}
double sqrtFn(double a)
{
    return std::sqrt(a);
}
double tanFn(double a)
{
    return std::tan(a);
}
double tanhFn(double a)
{
    return std::tanh(a);
}

// Fractions are cut off, so fac(4.7) is 24, and fac(0) is 1. The result is exact up to 20!, the
// largest factorial that fits 64 bits; from 21 on it is infinity.
double fac(double a)
{
    // A NaN has no integer to count to.
    if (a < 0.0 || std::isnan(a))
        return g_dNaN;
    if (a > 4294967295.0)
        return g_dInf;
    const unsigned int n = static_cast<unsigned int>(a);
    unsigned long long result = 1;
    for (unsigned long long i = 1; i <= n; ++i)
    {
        // Dividing the limit tests for overflow before the multiplication, which would otherwise
        // wrap around silently.
        if (i > std::numeric_limits<unsigned long long>::max() / result)
            return g_dInf;
        result *= i;
    }
    return double(result);
}

double ncr(double n, double r)
{
    if (n < 0.0 || r < 0.0 || n < r || std::isnan(n) || std::isnan(r))
        return g_dNaN;
    if (n > 4294967295.0 || r > 4294967295.0)
        return g_dInf;
    const unsigned long long un = static_cast<unsigned int>(n);
    unsigned long long ur = static_cast<unsigned int>(r);
    // Choosing r or n - r items gives the same count, so the smaller one keeps the loop short.
    if (ur > un / 2)
        ur = un - ur;
    if (ur == 0)
        return 1.0;
    unsigned long long result = 1;
    for (unsigned long long i = 1; i <= ur; ++i)
    {
        if (result > std::numeric_limits<unsigned long long>::max() / (un - ur + i))
            return g_dInf;
        // Multiplying before dividing keeps each division exact, since the result after step i is
        // itself a binomial coefficient. For ncr(5, 3), ur becomes 2 and the result goes 1, 4,
        // then 4 * 5 / 2 = 10.
        result *= un - ur + i;
        result /= i;
    }
    return double(result);
}

// Orders each selection of r in fac(r) ways: npr(5, 2) is 10 * 2 = 20. A NaN from ncr carries
// through the product.
double npr(double n, double r)
{
    return ncr(n, r) * fac(r);
}

// A comparison with NaN is false, so a NaN on either side makes this and minFn answer the second
// argument.
double maxFn(double a, double b)
{
    return a > b ? a : b;
}

double minFn(double a, double b)
{
    return a < b ? a : b;
}

double add(double a, double b)
{
    return a + b;
}
double sub(double a, double b)
{
    return a - b;
}
double mul(double a, double b)
{
    return a * b;
}
double divide(double a, double b)
{
    return a / b;
}
// The result takes the sign of the dividend, so -7 % 4 is -3.
double fmodFn(double a, double b)
{
    return std::fmod(a, b);
}
double negate(double a)
{
    return -a;
}
// Both sides have been evaluated by the time this runs; only the right one becomes the value.
double comma(double, double b)
{
    return b;
}

// Built-in functions, sorted by name for the bisection.
const te_binding g_Functions[] = {
    {"abs", address(fabsFn), TE_FUNCTION1 | TE_FLAG_PURE, nullptr},
    {"acos", address(acosFn), TE_FUNCTION1 | TE_FLAG_PURE, nullptr},
    {"asin", address(asinFn), TE_FUNCTION1 | TE_FLAG_PURE, nullptr},
    {"atan", address(atanFn), TE_FUNCTION1 | TE_FLAG_PURE, nullptr},
    {"atan2", address(atan2Fn), TE_FUNCTION2 | TE_FLAG_PURE, nullptr},
    {"ceil", address(ceilFn), TE_FUNCTION1 | TE_FLAG_PURE, nullptr},
    {"cos", address(cosFn), TE_FUNCTION1 | TE_FLAG_PURE, nullptr},
    {"cosh", address(coshFn), TE_FUNCTION1 | TE_FLAG_PURE, nullptr},
    {"e", address(e), TE_FUNCTION0 | TE_FLAG_PURE, nullptr},
    {"exp", address(expFn), TE_FUNCTION1 | TE_FLAG_PURE, nullptr},
    {"fac", address(fac), TE_FUNCTION1 | TE_FLAG_PURE, nullptr},
    {"floor", address(floorFn), TE_FUNCTION1 | TE_FLAG_PURE, nullptr},
    {"ln", address(lnFn), TE_FUNCTION1 | TE_FLAG_PURE, nullptr},
    {"log", address(log10Fn), TE_FUNCTION1 | TE_FLAG_PURE, nullptr},
    {"log10", address(log10Fn), TE_FUNCTION1 | TE_FLAG_PURE, nullptr},
    {"max", address(maxFn), TE_FUNCTION2 | TE_FLAG_PURE, nullptr},
    {"min", address(minFn), TE_FUNCTION2 | TE_FLAG_PURE, nullptr},
    {"ncr", address(ncr), TE_FUNCTION2 | TE_FLAG_PURE, nullptr},
    {"npr", address(npr), TE_FUNCTION2 | TE_FLAG_PURE, nullptr},
    {"pi", address(pi), TE_FUNCTION0 | TE_FLAG_PURE, nullptr},
    {"pow", address(powFn), TE_FUNCTION2 | TE_FLAG_PURE, nullptr},
    {"round", address(roundFn), TE_FUNCTION1 | TE_FLAG_PURE, nullptr},
    {"sin", address(sinFn), TE_FUNCTION1 | TE_FLAG_PURE, nullptr},
    {"sinh", address(sinhFn), TE_FUNCTION1 | TE_FLAG_PURE, nullptr},
    {"sqrt", address(sqrtFn), TE_FUNCTION1 | TE_FLAG_PURE, nullptr},
    {"tan", address(tanFn), TE_FUNCTION1 | TE_FLAG_PURE, nullptr},
    {"tanh", address(tanhFn), TE_FUNCTION1 | TE_FLAG_PURE, nullptr},
};

// Bisects the table, which works only while it stays in strncmp order with a shorter name before
// its extensions. A new function must be inserted at its sorted place.
const te_binding* findBuiltin(const char* name, int length)
{
    int low = 0;
    int high = int(sizeof(g_Functions) / sizeof(g_Functions[0])) - 1;
    while (high >= low)
    {
        const int mid = low + (high - low) / 2;
        int c = std::strncmp(name, g_Functions[mid].name, size_t(length));
        // The name in the text is not terminated, so equal first characters are not enough.
        // Looking up atan at the entry atan2 leaves '2' over, which makes c negative and moves the
        // search left to atan.
        if (c == 0)
            c = '\0' - g_Functions[mid].name[length];
        if (c == 0)
            return &g_Functions[mid];
        if (c > 0)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return nullptr;
}

// Searches in order, so the first of several bindings with one name wins. The terminator test
// keeps x from matching x1, and it reads within the name because all characters before it matched.
const te_binding* findLookup(const te_state* s, const char* name, int length)
{
    for (int n = 0; n < s->lookup_len; ++n)
    {
        const te_binding& binding = s->lookup[n];
        if (binding.name && std::strncmp(name, binding.name, size_t(length)) == 0 && binding.name[length] == '\0')
            return &binding;
    }
    return nullptr;
}

// Reads a number in the "C" locale, whatever the program's locale is.
double readNumber(const char* text, const char** end)
{
    // Created at the first call and kept for the rest of the run, so later numbers cost no new
    // locale.
    static locale_t s_CLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    char* stop = nullptr;
    // A lone "." converts nothing and leaves stop at the text. The parser then meets a second
    // number token where an operator belongs, and the parse fails.
    const double value = strtod_l(text, &stop, s_CLocale);
    *end = stop;
    return value;
}

// The new node owns a and b. The caller still has to set the value, the bound address or the
// function that the type calls for.
te_node* newNode(int type, te_node* a = nullptr, te_node* b = nullptr)
{
    te_node* n = new te_node;
    n->type = type;
    n->parameters[0] = a;
    n->parameters[1] = b;
    return n;
}

// Records the node's height; a tree grown too tall stops the parse.
te_node* measured(te_state* s, te_node* n)
{
    int height = 0;
    for (te_node* parameter : n->parameters)
    {
        if (parameter)
            height = std::max(height, parameter->height);
    }
    n->height = height + 1;
    // The depth limit in base does not catch long chains: 1+1+1 needs no nesting, yet its loop
    // builds a left-leaning tree of height 3. Evaluating, freeing and printing recurse along that
    // height, so it needs its own limit.
    if (n->height > te_max_height)
        s->type = TOK_ERROR;
    return n;
}

// Gives the levels above a real node to link, so they need no null checks and te_free can release
// the whole partial tree. No loop goes on with TOK_ERROR, so the error persists to the end of the
// parse.
te_node* errorNode(te_state* s)
{
    s->type = TOK_ERROR;
    te_node* n = newNode(TE_CONSTANT);
    n->value = g_dNaN;
    return n;
}

// Declared ahead because base calls back into these levels for parentheses and arguments.
te_node* list(te_state* s);
te_node* expr(te_state* s);
te_node* power(te_state* s);

te_node* base(te_state* s)
{
    // Each level of parentheses or function argument passes here once.
    if (++s->depth > te_max_depth)
    {
        // Every way out takes back its increment, so the depth counts only the levels that are
        // open.
        --s->depth;
        return errorNode(s);
    }
    te_node* ret = nullptr;
    const int kind = kindOf(s->type);
    if (s->type == TOK_NUMBER)
    {
        ret = newNode(TE_CONSTANT);
        ret->value = s->value;
        next_token(s);
    }
    else if (s->type == TOK_VARIABLE)
    {
        ret = newNode(TE_VARIABLE);
        ret->bound = s->bound;
        next_token(s);
    }
    else if ((s->type < TOK_NULL) && (isFunction(s->type) || isClosure(s->type)) && arityOf(s->type) == 0)
    {
        ret = newNode(s->type);
        ret->function = s->function;
        // Only closures carry a context, which is handed to the function as its first argument.
        if (isClosure(kind))
            ret->context = s->context;
        next_token(s);
        // The parentheses are optional but must be empty: pi and pi() are the same, pi(1) is an
        // error.
        if (s->type == TOK_OPEN)
        {
            next_token(s);
            if (s->type != TOK_CLOSE)
                s->type = TOK_ERROR;
            else
                next_token(s);
        }
    }
    else if ((s->type < TOK_NULL) && (isFunction(s->type) || isClosure(s->type)) && arityOf(s->type) == 1)
    {
        ret = newNode(s->type);
        ret->function = s->function;
        if (isClosure(kind))
            ret->context = s->context;
        next_token(s);
        // A single argument needs no parentheses and ends before any binary operator: sin x^2 is
        // (sin x)^2, and sin 2*x is (sin 2)*x.
        ret->parameters[0] = power(s);
    }
    else if ((s->type < TOK_NULL) && (isFunction(s->type) || isClosure(s->type)))
    {
        const int arity = arityOf(s->type);
        ret = newNode(s->type);
        ret->function = s->function;
        if (isClosure(kind))
            ret->context = s->context;
        next_token(s);
        if (s->type != TOK_OPEN)
        {
            s->type = TOK_ERROR;
        }
        else
        {
            int i = 0;
            for (; i < arity; ++i)
            {
                // Skips the opening parenthesis on the first round and the separator on later
                // ones. Arguments are read by expr, not list, so a comma ends an argument here.
                next_token(s);
                ret->parameters[i] = expr(s);
                if (s->type != TOK_SEP)
                    break;
            }
            // The loop must stop at the last argument. For max, one argument breaks off at i = 0
            // and three leave a separator after i = 2 is reached; both are errors, while two stop
            // at i = 1 on the closing parenthesis.
            if (s->type != TOK_CLOSE || i != arity - 1)
                s->type = TOK_ERROR;
            else
                next_token(s);
        }
    }
    else if (s->type == TOK_OPEN)
    {
        next_token(s);
        // Inside plain parentheses a comma is the comma operator, so (1,2) is 2.
        ret = list(s);
        if (s->type != TOK_CLOSE)
            s->type = TOK_ERROR;
        else
            next_token(s);
    }
    else
    {
        // Reached when no operand starts here, as with an empty text, a stray ")" or the second
        // operator in 2**3.
        ret = errorNode(s);
    }
    --s->depth;
    return measured(s, ret);
}

te_node* power(te_state* s)
{
    // Signs are folded into one, so --3 is 3 without extra nodes and a row of signs does not add
    // height.
    int sign = 1;
    while (s->type == TOK_INFIX && (s->function == address(add) || s->function == address(sub)))
    {
        if (s->function == address(sub))
            sign = -sign;
        next_token(s);
    }
    te_node* ret = base(s);
    // The negation wraps the operand before factor sees a "^", so -2^2 is (-2)^2 = 4.
    if (sign == -1)
    {
        te_node* negated = newNode(TE_FUNCTION1 | TE_FLAG_PURE, ret);
        negated->function = address(negate);
        ret = measured(s, negated);
    }
    return ret;
}

te_node* binary(te_state* s, const void* function, te_node* a, te_node* b)
{
    te_node* n = newNode(TE_FUNCTION2 | TE_FLAG_PURE, a, b);
    n->function = function;
    return measured(s, n);
}

te_node* factor(te_state* s)
{
    te_node* ret = power(s);
    // Powers group from the left: 2^3^2 is (2^3)^2 = 64. The exponent is read by power, which lets
    // 2^-1 carry a sign.
    while (s->type == TOK_INFIX && s->function == address(powFn))
    {
        next_token(s);
        ret = binary(s, address(powFn), ret, power(s));
    }
    return ret;
}

te_node* term(te_state* s)
{
    te_node* ret = factor(s);
    while (s->type == TOK_INFIX &&
           (s->function == address(mul) || s->function == address(divide) || s->function == address(fmodFn)))
    {
        // Kept aside because next_token and the parse of the right operand overwrite s->function.
        // Equal precedence groups from the left, so 8/4*2 is 4.
        const void* f = s->function;
        next_token(s);
        ret = binary(s, f, ret, factor(s));
    }
    return ret;
}

te_node* expr(te_state* s)
{
    te_node* ret = term(s);
    while (s->type == TOK_INFIX && (s->function == address(add) || s->function == address(sub)))
    {
        // Saved for the same reason as in term. The loop makes 10-4-3 come out as (10-4)-3 = 3.
        const void* f = s->function;
        next_token(s);
        ret = binary(s, f, ret, term(s));
    }
    return ret;
}

// The lowest level, used for the whole text and for parentheses. In 1,2,3 each comma takes the
// list so far as its left side, so the value is 3.
te_node* list(te_state* s)
{
    te_node* ret = expr(s);
    while (s->type == TOK_SEP)
    {
        next_token(s);
        ret = binary(s, address(comma), ret, expr(s));
    }
    return ret;
}

// Indents by one space per level. Variables show as addresses because the tree keeps no names, and
// operators appear as f1 or f2 like other functions.
void printNode(const te_node* n, int depth)
{
    std::printf("%*s", depth, "");
    const int kind = kindOf(n->type);
    if (kind == TE_CONSTANT)
    {
        std::printf("%f\n", n->value);
    }
    else if (kind == TE_VARIABLE)
    {
        std::printf("bound %p\n", static_cast<const void*>(n->bound));
    }
    else if (isFunction(kind) || isClosure(kind))
    {
        const int arity = arityOf(kind);
        std::printf("f%d", arity);
        for (int i = 0; i < arity; ++i)
            std::printf(" %p", static_cast<const void*>(n->parameters[i]));
        std::printf("\n");
        for (int i = 0; i < arity; ++i)
            printNode(n->parameters[i], depth + 1);
    }
}
}

void next_token(te_state* s)
{
    // Blanks leave the type at TOK_NULL, which is what makes the loop go on to the next character.
    s->type = TOK_NULL;
    do
    {
        if (!*s->next)
        {
            // The position does not move past the terminator, so asking again gives TOK_END again.
            s->type = TOK_END;
            return;
        }
        const char c = s->next[0];
        if ((c >= '0' && c <= '9') || c == '.')
        {
            s->value = readNumber(s->next, &s->next);
            s->type = TOK_NUMBER;
        }
        else if (c >= 'a' && c <= 'z')
        {
            // Names start with a lower-case letter and go on with lower-case letters, digits or
            // "_"; an upper-case letter ends in the error case below.
            const char* start = s->next;
            while ((s->next[0] >= 'a' && s->next[0] <= 'z') || (s->next[0] >= '0' && s->next[0] <= '9') ||
                   s->next[0] == '_')
                ++s->next;
            const int length = int(s->next - start);
            // The caller's bindings come before the built-in ones, so a variable named e hides the
            // constant.
            const te_binding* binding = findLookup(s, start, length);
            if (!binding)
                binding = findBuiltin(start, length);
            if (!binding)
            {
                s->type = TOK_ERROR;
            }
            else
            {
                const int kind = kindOf(binding->type);
                if (kind == TE_VARIABLE)
                {
                    s->type = TOK_VARIABLE;
                    s->bound = static_cast<const double*>(binding->address);
                }
                else if (isClosure(kind))
                {
                    s->context = binding->context;
                    s->type = binding->type;
                    s->function = binding->address;
                }
                else if (isFunction(kind))
                {
                    s->type = binding->type;
                    s->function = binding->address;
                }
                // A binding of any other kind reads as blank.
            }
        }
        else
        {
            // The character is consumed before it is judged, so after an error the position
            // already lies behind it.
            ++s->next;
            switch (c)
            {
            case '+': s->type = TOK_INFIX; s->function = address(add); break;
            case '-': s->type = TOK_INFIX; s->function = address(sub); break;
            case '*': s->type = TOK_INFIX; s->function = address(mul); break;
            case '/': s->type = TOK_INFIX; s->function = address(divide); break;
            case '^': s->type = TOK_INFIX; s->function = address(powFn); break;
            case '%': s->type = TOK_INFIX; s->function = address(fmodFn); break;
            case '(': s->type = TOK_OPEN; break;
            case ')': s->type = TOK_CLOSE; break;
            case ',': s->type = TOK_SEP; break;
            case ' ':
            case '\t':
            case '\n':
            case '\r': break;
            default: s->type = TOK_ERROR; break;
            }
        }
    } while (s->type == TOK_NULL);
}

// The tree keeps the addresses of bound variables and closure contexts, which must outlive it; the
// array of bindings and the text are needed only during this call.
te_node* te_compile(const char* expression, const te_binding* variables, int var_count, int* error)
{
    te_state s;
    s.start = s.next = expression ? expression : "";
    s.lookup = variables;
    s.lookup_len = var_count;
    next_token(&s);
    te_node* root = list(&s);
    // A complete list can still leave something over, as in "1 2" or "1)", so only the end of the
    // text counts as success.
    if (s.type != TOK_END)
    {
        te_free(root);
        if (error)
        {
            *error = int(s.next - s.start);
            // The position counts the characters read, including the offending token: 3 for "1+*".
            // An empty text fails at 0, which is raised to 1 because 0 means success.
            if (*error == 0)
                *error = 1;
        }
        return nullptr;
    }
    if (error)
        *error = 0;
    return root;
}

// Walks the tree bottom up without changing it, so it can be repeated after the bound variables
// change.
double te_eval(const te_node* n)
{
    if (!n)
        return g_dNaN;
    const int kind = kindOf(n->type);
    if (kind == TE_CONSTANT)
        return n->value;
    if (kind == TE_VARIABLE)
        return *n->bound;
    auto p = [n](int i) { return te_eval(n->parameters[i]); };
    switch (kind)
    {
    case TE_FUNCTION0: return call<te_fun0>(n->function)();
    case TE_FUNCTION1: return call<te_fun1>(n->function)(p(0));
    // C++ leaves the order of call arguments open, so all but the last are stored first. That
    // fixes left-to-right evaluation, which matters when closures have side effects.
    case TE_FUNCTION2: { const double a = p(0); return call<te_fun2>(n->function)(a, p(1)); }
    case TE_FUNCTION3: { const double a = p(0), b = p(1); return call<te_fun3>(n->function)(a, b, p(2)); }
    case TE_FUNCTION4: { const double a = p(0), b = p(1), c = p(2); return call<te_fun4>(n->function)(a, b, c, p(3)); }
    case TE_FUNCTION5: { const double a = p(0), b = p(1), c = p(2), d = p(3); return call<te_fun5>(n->function)(a, b, c, d, p(4)); }
    case TE_FUNCTION6: { const double a = p(0), b = p(1), c = p(2), d = p(3), e = p(4); return call<te_fun6>(n->function)(a, b, c, d, e, p(5)); }
    case TE_FUNCTION7: { const double a = p(0), b = p(1), c = p(2), d = p(3), e = p(4), f = p(5); return call<te_fun7>(n->function)(a, b, c, d, e, f, p(6)); }
    case TE_CLOSURE0: return call<te_clo0>(n->function)(n->context);
    case TE_CLOSURE1: return call<te_clo1>(n->function)(n->context, p(0));
    case TE_CLOSURE2: { const double a = p(0); return call<te_clo2>(n->function)(n->context, a, p(1)); }
    case TE_CLOSURE3: { const double a = p(0), b = p(1); return call<te_clo3>(n->function)(n->context, a, b, p(2)); }
    case TE_CLOSURE4: { const double a = p(0), b = p(1), c = p(2); return call<te_clo4>(n->function)(n->context, a, b, c, p(3)); }
    case TE_CLOSURE5: { const double a = p(0), b = p(1), c = p(2), d = p(3); return call<te_clo5>(n->function)(n->context, a, b, c, d, p(4)); }
    case TE_CLOSURE6: { const double a = p(0), b = p(1), c = p(2), d = p(3), e = p(4); return call<te_clo6>(n->function)(n->context, a, b, c, d, e, p(5)); }
    case TE_CLOSURE7: { const double a = p(0), b = p(1), c = p(2), d = p(3), e = p(4), f = p(5); return call<te_clo7>(n->function)(n->context, a, b, c, d, e, f, p(6)); }
    default: return g_dNaN;
    }
}

// Knows no variables, only the built-in functions. A valid text such as 0/0 also gives NaN, so the
// error value is what tells a failed parse from a NaN result.
double te_interp(const char* expression, int* error)
{
    te_node* n = te_compile(expression, nullptr, 0, error);
    if (!n)
        return g_dNaN;
    const double value = te_eval(n);
    te_free(n);
    return value;
}

// Releases the children but keeps the node itself. Clearing each pointer lets the node be freed
// later without freeing a child twice.
void te_free_parameters(te_node* n)
{
    if (!n)
        return;
    for (int i = arityOf(n->type) - 1; i >= 0; --i)
    {
        te_free(n->parameters[i]);
        n->parameters[i] = nullptr;
    }
}

// Frees the whole subtree, so a node must have one parent only and no pointer into the tree may be
// used afterwards.
void te_free(te_node* n)
{
    if (!n)
        return;
    te_free_parameters(n);
    delete n;
}

// The operator functions are local to this unit, so a caller that walks a tree can recognise them
// only through this mapping. Negation is 'n' to differ from subtraction; other functions,
// including those of "^" and "%", give 0.
int te_operator(const void* function)
{
    if (function == address(add))
        return '+';
    if (function == address(sub))
        return '-';
    if (function == address(mul))
        return '*';
    if (function == address(divide))
        return '/';
    if (function == address(negate))
        return 'n';
    if (function == address(comma))
        return ',';
    return 0;
}

void te_print(const te_node* n)
{
    if (n)
        printNode(n, 0);
}
