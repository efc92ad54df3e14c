#include "platform/Exceptions.h"

#include <cmath>

namespace platform {

long double Divide(long double dividend, long double divisor)
{
    if (divisor == 0) {
        if (dividend == 0 || std::isnan(dividend))
            throw EInvalidOp();
        throw EZeroDivide();
    }
    return dividend / divisor;
}

}  // namespace platform
