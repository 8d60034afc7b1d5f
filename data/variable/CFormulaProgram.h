#pragma once

#include <QtGlobal>

#include <vector>

struct te_node;

// A compiled formula tree flattened into a sequence of operations that reads
// its inputs from the caller's array instead of the bound doubles, so that
// one program serves any number of threads at once. It is never changed
// after construction. Every function of the tree is called with the same
// arguments in the same order as evaluating the tree would, and the four
// arithmetic operators and the negation are computed inline with the same
// result, so that values are identical to the tree's.
class CFormulaProgram
{
public:
    // Flattens a tree whose variables are bound to elements of bound[0 .. count).
    CFormulaProgram(const te_node* tree, const double* bound, int count);

    // A program of one inline operation on inputs and constants: the
    // operation ('+', '-', '*', '/', 'n' for the negation, ',' for the right
    // operand) and its operands, inputs (index 0 and up) or constants (index -1).
    struct SSingle
    {
        char code = 0;
        int a = -1;
        double aValue = 0.0;
        int b = -1;
        double bValue = 0.0;
    };

    // The number of inputs (the bound doubles of the tree).
    int inputCount() const { return m_nInputCount; }
    // Whether the program is one inline operation on inputs and constants, and which.
    bool single(SSingle& out) const;
    // Whether two programs compute the same way.
    bool operator==(const CFormulaProgram& other) const;

    // The value for input j at values[j * stride], j below inputCount().
    double evaluate(const double* values, qint64 stride = 1) const
    {
        if (!m_bSingle)
            return run(values, stride);
        // One inline operation on inputs and constants, the commonest formulas.
        const SOperation& op = m_Single;
        const double a = read(op.a, values, stride);
        if (op.code == Negate)
            return -a;
        const double b = read(op.b, values, stride);
        switch (op.code) {
        case Add: return a + b;
        case Sub: return a - b;
        case Mul: return a * b;
        case Div: return a / b;
        default: return b;
        }
    }
    // The values of n points: input j of point p is columns[j][p]; writes out[p].
    void evaluateBlock(const double* const* columns, qint64 n, double* out) const;

private:
    enum Kind : int { Stack, Input, Constant, External };
    // Where an operand comes from: popped from the stack, an input, a constant
    // or a double bound outside the inputs.
    struct SOperand
    {
        Kind kind = Stack;
        int index = 0;
        double value = 0.0;
        const double* external = nullptr;
        bool operator==(const SOperand& other) const;
    };
    enum Code : int { Push, Add, Sub, Mul, Div, Negate, Comma, Call, Closure };
    struct SOperation
    {
        Code code = Push;
        int arity = 0;
        SOperand a;
        SOperand b;
        const void* function = nullptr;
        void* context = nullptr;
        bool operator==(const SOperation& other) const;
    };

    // An operand that is not on the stack.
    static double read(const SOperand& o, const double* values, qint64 stride)
    {
        return o.kind == Input ? values[o.index * stride] : (o.kind == Constant ? o.value : *o.external);
    }
    // Runs the operations.
    double run(const double* values, qint64 stride) const;
    // Appends the operations of a sub-tree; gives where its value is.
    SOperand flatten(const te_node* node, const double* bound, int count);
    // Makes sure an operand's value is on the stack.
    void push(const SOperand& operand);
    // The value of a call with the arguments args[0 .. arity).
    static double call(const SOperation& operation, const double* args);

    std::vector<SOperation> m_Operations;
    int m_nInputCount = 0;
    int m_nDepth = 0;  // deepest stack the operations reach
    int m_nHeight = 0; // stack height while flattening
    bool m_bSingle = false; // one inline operation whose operands are inputs or constants:
    SOperation m_Single;    // that operation
};
