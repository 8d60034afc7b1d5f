// Formula texts through the expression compiler: compiled with three bound
// variables and a closure, evaluated and freed; and interpreted without
// bindings.

#include "FuzzSupport.h"

#include "data/variable/ExpressionEvaluator.h"

#include <string>

namespace
{
double scaled(void* context, double a)
{
    return *static_cast<double*>(context) * a;
}
}

TAVLO_FUZZ_TARGET(expression)
{
    Fuzz::setUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    double x = 1.5;
    double y = -2.0;
    double z = 0.0;
    double factor = 3.0;
    const te_binding bindings[] = {{"x", &x, TE_VARIABLE, nullptr},
                                   {"y", &y, TE_VARIABLE, nullptr},
                                   {"z", &z, TE_VARIABLE, nullptr},
                                   {"scaled", reinterpret_cast<const void*>(scaled), TE_CLOSURE1, &factor}};
    int error = 0;
    te_node* tree = te_compile(text.c_str(), bindings, 4, &error);
    if ((tree == nullptr) != (error != 0))
        Fuzz::fail("a compile result and error position that disagree");
    te_eval(tree);
    te_free(tree);
    te_interp(text.c_str(), &error);
    return 0;
}
