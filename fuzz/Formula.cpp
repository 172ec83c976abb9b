#include "foundation/formula/Formula.h"

// Compiling never throws, and evaluating throws nothing but the kit's exceptions.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
    const Zemra::Zarar::Formulas::Formula formula{std::string_view(data, size)};
    try {
        formula.Evaluate();
    } catch (const Exception&) {
    }
    return 0;
}
