#pragma once

// Compiles a formula text into a tree once and evaluates the tree as often as
// needed, reading the bound doubles at each evaluation. Names are lowercase
// identifiers; "log" is the base-10 logarithm and "ln" the natural one; a
// unary sign binds tighter than "^", which groups from the left; a
// one-argument function takes its argument without parentheses; "," yields
// its right operand. Nesting deeper than te_max_depth, or a tree taller than
// te_max_height, fails to compile.

// Node kinds: the low five bits give the kind, TE_FLAG_PURE is recorded only.
enum
{
    TE_VARIABLE = 0,
    TE_CONSTANT = 1,
    TE_FUNCTION0 = 8, TE_FUNCTION1, TE_FUNCTION2, TE_FUNCTION3, TE_FUNCTION4, TE_FUNCTION5, TE_FUNCTION6, TE_FUNCTION7,
    TE_CLOSURE0 = 16, TE_CLOSURE1, TE_CLOSURE2, TE_CLOSURE3, TE_CLOSURE4, TE_CLOSURE5, TE_CLOSURE6, TE_CLOSURE7,
    TE_FLAG_PURE = 32
};

// Deepest nesting of parentheses and function arguments a formula may have.
constexpr int te_max_depth = 256;
// Tallest tree a formula may compile to (long operator chains), so that
// evaluating and freeing stay within the stack of any thread.
constexpr int te_max_height = 10000;

// One node of a compiled tree.
struct te_node
{
    int type = TE_CONSTANT;
    union
    {
        double value;
        const double* bound;
        const void* function;
    };
    void* context = nullptr;       // closures only; not owned
    int height = 1;                // levels of the tree below and including this node
    te_node* parameters[7] = {};   // owned sub-trees, arity entries
    te_node() : value(0.0) {}
};

// The function types of bound functions (te_fun) and closures (te_clo) by arity.
using te_fun0 = double (*)();
using te_fun1 = double (*)(double);
using te_fun2 = double (*)(double, double);
using te_fun3 = double (*)(double, double, double);
using te_fun4 = double (*)(double, double, double, double);
using te_fun5 = double (*)(double, double, double, double, double);
using te_fun6 = double (*)(double, double, double, double, double, double);
using te_fun7 = double (*)(double, double, double, double, double, double, double);
using te_clo0 = double (*)(void*);
using te_clo1 = double (*)(void*, double);
using te_clo2 = double (*)(void*, double, double);
using te_clo3 = double (*)(void*, double, double, double);
using te_clo4 = double (*)(void*, double, double, double, double);
using te_clo5 = double (*)(void*, double, double, double, double, double);
using te_clo6 = double (*)(void*, double, double, double, double, double, double);
using te_clo7 = double (*)(void*, double, double, double, double, double, double, double);

// A name the caller binds: the address of a double (TE_VARIABLE) or of a function.
struct te_binding
{
    const char* name;
    const void* address;
    int type;
    void* context;
};

// Lexer and parser state.
struct te_state
{
    const char* start = nullptr;
    const char* next = nullptr;
    int type = 0;
    union
    {
        double value;
        const double* bound;
        const void* function;
    };
    void* context = nullptr;
    const te_binding* lookup = nullptr;
    int lookup_len = 0;
    int depth = 0;
    te_state() : value(0.0) {}
};

// Compiles NUL-terminated ASCII text; null on failure, with the error position
// (characters from the start, at least 1) in error, 0 on success.
te_node* te_compile(const char* expression, const te_binding* variables, int var_count, int* error);
// Evaluates a tree; NaN for null.
double te_eval(const te_node* n);
// Compiles without bindings, evaluates and frees; NaN on failure.
double te_interp(const char* expression, int* error);
// Frees a tree; null is ignored.
void te_free(te_node* n);
// Frees only the parameter sub-trees of a node.
void te_free_parameters(te_node* n);
// Writes a tree to standard output, one node a line, indented by depth.
void te_print(const te_node* n);
// Reads the next token into the state.
void next_token(te_state* s);
// The arithmetic a function of a compiled tree stands for, so that code
// evaluating the tree otherwise can compute it inline with the same result:
// '+', '-', '*', '/' (two arguments), 'n' (negation of one), ',' (the right
// one of two), or 0 for any other function.
int te_operator(const void* function);
