#include "platform/Exceptions.h"

#include <cmath>

// The extended type's functions are found by their argument, the others here.
using std::isnan;

namespace platform {

Extended Divide(Extended dividend, Extended divisor)
{
    if (divisor == 0) {
        if (dividend == 0 || isnan(dividend))
            throw EInvalidOp();
        throw EZeroDivide();
    }
    return dividend / divisor;
}

}  // namespace platform
