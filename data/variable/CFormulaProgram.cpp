/*
 * Flattens a te_node tree into a list of stack operations and replays it over the caller's arrays.
 * The constructor walks the tree with flatten, which emits operands before the operation using
 * them and hands leaves back as operands instead of emitting them. m_nHeight follows the stack
 * during that walk and m_nDepth keeps its peak, from which run and evaluateBlock size their
 * stacks. Both replay the same list under the same popping rules, run for one point and
 * evaluateBlock for chunks of points, so a change to an operation belongs in both, and in the
 * inline evaluate for one-operation programs.
 */
#include "data/variable/CFormulaProgram.h"

#include "data/variable/ExpressionEvaluator.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace
{
// F must be the exact signature behind the pointer; call picks it by arity and by whether a
// context is passed.
template <class F> F as(const void* f)
{
    return reinterpret_cast<F>(const_cast<void*>(f));
}

// Points evaluated together by evaluateBlock.
constexpr qint64 g_nChunk = 256;

// Stack slots held on the machine stack by evaluate; deeper programs use the heap.
constexpr int g_nLocalDepth = 32;
} // namespace

// Compares just the field its kind uses; the others keep their defaults.
bool CFormulaProgram::SOperand::operator==(const SOperand& other) const
{
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Input: return index == other.index;
    // NaN differs from itself, so two NaN constants are matched explicitly. Otherwise a program
    // containing one would never equal its twin, and setFormula would store another copy at each
    // switch.
    case Constant: return value == other.value || (value != value && other.value != other.value);
    case External: return external == other.external;
    default: return true;
    }
}

bool CFormulaProgram::SOperation::operator==(const SOperation& other) const
{
    // Functions and contexts are compared by address.
    return code == other.code && arity == other.arity && a == other.a && b == other.b &&
           function == other.function && context == other.context;
}

CFormulaProgram::CFormulaProgram(const te_node* tree, const double* bound, int count) : m_nInputCount(count)
{
    // A tree that is a single leaf, such as "<P>", emits nothing in flatten; the push gives it one
    // operation, so a result is left on the stack in every case.
    push(flatten(tree, bound, count));
    // "<P>*2" is one Mul and qualifies, while a function of one input needs a Push and a Call. A
    // negation leaves b at its default kind, Stack, so b is checked for two-operand codes only.
    if (m_Operations.size() == 1) {
        const SOperation& op = m_Operations.front();
        const bool binary = op.code == Add || op.code == Sub || op.code == Mul || op.code == Div || op.code == Comma;
        m_bSingle = (binary || op.code == Negate) && op.a.kind != Stack && (!binary || op.b.kind != Stack);
        m_Single = op;
    }
}

bool CFormulaProgram::single(SSingle& out) const
{
    // SSingle has no place for an outside address, so such operands are refused; out is then left
    // untouched.
    if (!m_bSingle || m_Single.a.kind == External || m_Single.b.kind == External)
        return false;
    // Indexed by Code, so the characters must follow the order of the enum from Push to Comma.
    // Call and Closure lie beyond the end but never set m_bSingle.
    const char codes[] = {0, '+', '-', '*', '/', 'n', ','};
    out.code = codes[m_Single.code];
    // "<P>*2" gives code '*', a 0, b -1 and bValue 2. For a negation b stays -1 with the value 0.
    out.a = m_Single.a.kind == Input ? m_Single.a.index : -1;
    out.aValue = m_Single.a.value;
    out.b = m_Single.b.kind == Input ? m_Single.b.index : -1;
    out.bValue = m_Single.b.value;
    return true;
}

bool CFormulaProgram::operator==(const CFormulaProgram& other) const
{
    // Depth and the single operation follow from the list and need no comparison. The input count
    // doesn't, since an input may go unread.
    return m_nInputCount == other.m_nInputCount && m_Operations == other.m_Operations;
}

// A Stack operand was already left there by its own operation, so pushing it again would duplicate
// it.
void CFormulaProgram::push(const SOperand& operand)
{
    if (operand.kind == Stack)
        return;
    SOperation operation;
    operation.code = Push;
    operation.a = operand;
    m_Operations.push_back(operation);
    m_nDepth = std::max(m_nDepth, ++m_nHeight);
}

// Returns a leaf as an operand without emitting it; for anything else it appends the operations
// and returns kind Stack, meaning the value is on top.
CFormulaProgram::SOperand CFormulaProgram::flatten(const te_node* node, const double* bound, int count)
{
    SOperand result;
    if (!node) {
        // A missing node becomes NaN, which carries through arithmetic into the result.
        result.kind = Constant;
        result.value = std::numeric_limits<double>::quiet_NaN();
        return result;
    }
    // The bits above the low five are flags and don't affect the kind.
    const int kind = node->type & 0x1F;
    if (kind == TE_CONSTANT) {
        result.kind = Constant;
        result.value = node->value;
        return result;
    }
    if (kind == TE_VARIABLE) {
        // The address gives the input number: a variable bound to bound[2] is input 2. Addresses
        // outside the array are kept and read at each evaluation.
        const qint64 index = node->bound - bound;
        if (index >= 0 && index < count) {
            result.kind = Input;
            result.index = int(index);
        } else {
            result.kind = External;
            result.external = node->bound;
        }
        return result;
    }
    const bool function = kind >= TE_FUNCTION0 && kind <= TE_FUNCTION7;
    const bool closure = kind >= TE_CLOSURE0 && kind <= TE_CLOSURE7;
    if (!function && !closure) {
        result.kind = Constant;
        result.value = std::numeric_limits<double>::quiet_NaN();
        return result;
    }
    // The low three bits of a function or closure kind are its argument count.
    const int arity = kind & 0x07;
    SOperation operation;
    operation.arity = arity;
    const int op = function ? te_operator(node->function) : 0;
    if (arity == 2 && op != 0 && op != 'n') {
        // Operands that are inputs or constants are read by the operation itself;
        // reading them has no effect, so the order of calls stays the tree's.
        operation.code = op == '+' ? Add : op == '-' ? Sub : op == '*' ? Mul : op == '/' ? Div : Comma;
        // The left operand goes first, so when both end up on the stack the right one is on top;
        // run and evaluateBlock pop in that order.
        operation.a = flatten(node->parameters[0], bound, count);
        operation.b = flatten(node->parameters[1], bound, count);
        // Takes off what the operation pops; its result is added back below. In "(<P>+1)*(<Q>-2)"
        // the height goes 1, 2, then 0 and 1 for the product, so the depth is 2.
        m_nHeight -= (operation.a.kind == Stack) + (operation.b.kind == Stack);
    } else if (arity == 1 && op == 'n') {
        operation.code = Negate;
        operation.a = flatten(node->parameters[0], bound, count);
        m_nHeight -= operation.a.kind == Stack;
    } else {
        operation.code = function ? Call : Closure;
        operation.function = node->function;
        operation.context = node->context;
        // Arguments are all pushed, even leaves, so that they lie side by side in order and call
        // can take them as an array.
        for (int p = 0; p < arity; ++p)
            push(flatten(node->parameters[p], bound, count));
        m_nHeight -= arity;
    }
    m_Operations.push_back(operation);
    m_nDepth = std::max(m_nDepth, ++m_nHeight);
    return result;
}

// Closures receive their context before the arguments. Arity comes from three bits, so the default
// stands for 7.
double CFormulaProgram::call(const SOperation& operation, const double* a)
{
    const void* f = operation.function;
    void* c = operation.context;
    if (operation.code == Call) {
        switch (operation.arity) {
        case 0: return as<te_fun0>(f)();
        case 1: return as<te_fun1>(f)(a[0]);
        case 2: return as<te_fun2>(f)(a[0], a[1]);
        case 3: return as<te_fun3>(f)(a[0], a[1], a[2]);
        case 4: return as<te_fun4>(f)(a[0], a[1], a[2], a[3]);
        case 5: return as<te_fun5>(f)(a[0], a[1], a[2], a[3], a[4]);
        case 6: return as<te_fun6>(f)(a[0], a[1], a[2], a[3], a[4], a[5]);
        default: return as<te_fun7>(f)(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
        }
    }
    switch (operation.arity) {
    case 0: return as<te_clo0>(f)(c);
    case 1: return as<te_clo1>(f)(c, a[0]);
    case 2: return as<te_clo2>(f)(c, a[0], a[1]);
    case 3: return as<te_clo3>(f)(c, a[0], a[1], a[2]);
    case 4: return as<te_clo4>(f)(c, a[0], a[1], a[2], a[3]);
    case 5: return as<te_clo5>(f)(c, a[0], a[1], a[2], a[3], a[4]);
    case 6: return as<te_clo6>(f)(c, a[0], a[1], a[2], a[3], a[4], a[5]);
    default: return as<te_clo7>(f)(c, a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
    }
}

double CFormulaProgram::run(const double* values, qint64 stride) const
{
    double local[g_nLocalDepth];
    std::unique_ptr<double[]> heap;
    double* stack = local;
    // m_nDepth is the exact peak, so the pushes below need no bounds check.
    if (m_nDepth > g_nLocalDepth) {
        heap.reset(new double[size_t(m_nDepth)]);
        stack = heap.get();
    }
    int top = 0;
    // The second operand is taken first: when both are on the stack it is the upper one.
    auto fetch = [&](const SOperand& o) {
        switch (o.kind) {
        case Stack: return stack[--top];
        case Input: return values[o.index * stride];
        case Constant: return o.value;
        default: return *o.external;
        }
    };
    for (const SOperation& op : m_Operations) {
        switch (op.code) {
        case Push: stack[top++] = fetch(op.a); break;
        case Add: { const double b = fetch(op.b); const double a = fetch(op.a); stack[top++] = a + b; break; }
        case Sub: { const double b = fetch(op.b); const double a = fetch(op.a); stack[top++] = a - b; break; }
        case Mul: { const double b = fetch(op.b); const double a = fetch(op.a); stack[top++] = a * b; break; }
        case Div: { const double b = fetch(op.b); const double a = fetch(op.a); stack[top++] = a / b; break; }
        // The left value is dropped, but it must still be fetched, since that pops it when it is
        // on the stack.
        case Comma: { const double b = fetch(op.b); fetch(op.a); stack[top++] = b; break; }
        case Negate: { const double a = fetch(op.a); stack[top++] = -a; break; }
        default: {
            // The arguments start at the new top, and the result replaces the first of them;
            // without arguments it takes a fresh slot.
            top -= op.arity;
            stack[top] = call(op, stack + top);
            ++top;
            break;
        }
        }
    }
    return stack[0];
}

// Runs each operation over a whole chunk before the next one, so a function is called for up to
// 256 points in a row. Results go to out after a chunk is computed.
void CFormulaProgram::evaluateBlock(const double* const* columns, qint64 n, double* out) const
{
    // One column of g_nChunk values per stack slot, and one for constants.
    std::vector<double> scratch(size_t(m_nDepth + 1) * g_nChunk);
    // This column lies behind the last stack slot, so filling it overwrites no pending value.
    double* constant = scratch.data() + size_t(m_nDepth) * g_nChunk;
    auto slot = [&](int level) { return scratch.data() + size_t(level) * g_nChunk; };
    for (qint64 first = 0; first < n; first += g_nChunk) {
        // 600 points are done as 256, 256 and 88; with n 0 nothing is written.
        const qint64 m = std::min(g_nChunk, n - first);
        int top = 0;
        // A column of the operand's values, or null with the value in scalar.
        auto fetch = [&](const SOperand& o, double& scalar) -> const double* {
            switch (o.kind) {
            case Stack: return slot(--top);
            case Input: return columns[o.index] + first;
            case Constant: scalar = o.value; return nullptr;
            default: scalar = *o.external; return nullptr;
            }
        };
        for (const SOperation& op : m_Operations) {
            if (op.code == Call || op.code == Closure) {
                top -= op.arity;
                double* result = slot(top);
                double args[7];
                // The result column is also that of the first argument, so a point's arguments are
                // gathered before its result is stored.
                for (qint64 p = 0; p < m; ++p) {
                    for (int a = 0; a < op.arity; ++a)
                        args[a] = slot(top + a)[p];
                    result[p] = call(op, args);
                }
                ++top;
                continue;
            }
            double bs = 0.0;
            double scalar = 0.0;
            // Push and Negate have no second operand; fetching their default b would pop a value
            // that belongs to another operation.
            const double* b = op.code == Push || op.code == Negate ? nullptr : fetch(op.b, bs);
            const double* a = fetch(op.a, scalar);
            // r can be the same column as a or b. The loops below read point p before writing it,
            // so this does no harm.
            double* r = slot(top++);
            // A scalar left operand gets a column of its own rather than r: in "2-(<P>+1)" r
            // already holds the right operand. A scalar right operand stays in bs and has separate
            // loops.
            if (!a) {
                std::fill(constant, constant + m, scalar);
                a = constant;
            }
            switch (op.code) {
            case Push:
                if (a != r)
                    std::copy(a, a + m, r);
                break;
            case Negate:
                for (qint64 p = 0; p < m; ++p)
                    r[p] = -a[p];
                break;
            case Comma:
                if (b) {
                    // The right operand is already in place when the left one wasn't on the stack.
                    if (b != r)
                        std::copy(b, b + m, r);
                } else {
                    std::fill(r, r + m, bs);
                }
                break;
            default:
                if (b) {
                    switch (op.code) {
                    case Add: for (qint64 p = 0; p < m; ++p) r[p] = a[p] + b[p]; break;
                    case Sub: for (qint64 p = 0; p < m; ++p) r[p] = a[p] - b[p]; break;
                    case Mul: for (qint64 p = 0; p < m; ++p) r[p] = a[p] * b[p]; break;
                    default: for (qint64 p = 0; p < m; ++p) r[p] = a[p] / b[p]; break;
                    }
                } else {
                    switch (op.code) {
                    case Add: for (qint64 p = 0; p < m; ++p) r[p] = a[p] + bs; break;
                    case Sub: for (qint64 p = 0; p < m; ++p) r[p] = a[p] - bs; break;
                    case Mul: for (qint64 p = 0; p < m; ++p) r[p] = a[p] * bs; break;
                    default: for (qint64 p = 0; p < m; ++p) r[p] = a[p] / bs; break;
                    }
                }
                break;
            }
        }
        // As in run, the one value left is in the bottom slot.
        std::copy(slot(0), slot(0) + m, out + first);
    }
}
