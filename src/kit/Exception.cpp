#include "kit/Exception.h"

#include <algorithm>

namespace Kit {

const std::exception& ExceptionOf(const std::exception_ptr& error) {
    static const Exception unknown("Unknown failure.");
    if (!error) {
        return unknown;
    }
    // Rethrowing does not copy on this ABI, so the reference lives as long as `error`.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception;
    } catch (...) {
        return unknown;
    }
}

std::string TypeNameOf(const std::exception& exception) {
    return SimpleNameOf(DottedNameOf(typeid(exception)));
}

std::vector<const std::exception*> ChainOf(const std::exception& exception) {
    std::vector<const std::exception*> chain{&exception};
    while (true) {
        const auto* outer = dynamic_cast<const Exception*>(chain.back());
        if (!outer || !outer->GetInnerException()) {
            return chain;
        }
        chain.push_back(&ExceptionOf(outer->GetInnerException()));
    }
}

std::string FullTextOf(const std::exception& exception) {
    std::string text;
    for (const std::exception* link : ChainOf(exception)) {
        text += (text.empty() ? "" : " ---> ") + TypeNameOf(*link) + ": " + link->what();
    }
    return text;
}

std::string CauseFirstTextOf(const std::exception& exception) {
    const std::vector<const std::exception*> chain = ChainOf(exception);
    std::vector<std::string_view> given;
    std::string text;
    for (auto link = chain.rbegin(); link != chain.rend(); ++link) {
        const std::string_view message = (*link)->what();
        const bool repeats = std::ranges::any_of(
            given, [&](std::string_view inner) { return message.find(inner) != std::string_view::npos; });
        if (message.empty() || repeats) {
            continue;
        }
        text += (text.empty() ? "" : "\n") + std::string(message);
        given.push_back(message);
    }
    return text;
}

void CheckIndex(int64_t index, size_t count) {
    if (index < 0 || static_cast<size_t>(index) >= count) {
        throw ArgumentOutOfRangeException("Index " + std::to_string(index) + " is out of range; the count is " +
                                          std::to_string(count) + ".");
    }
}

} // namespace Kit
