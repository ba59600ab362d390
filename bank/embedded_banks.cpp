/*
 * Returns the two built-in banks as string views over linked byte arrays of given sizes, reading
 * the unsigned bytes as chars without copying them.
 */
#include "bank/embedded_banks.h"

#include <cstddef>

namespace zhidu::embedded {
// Each size is the view's length, so the data needs no terminating NUL.
extern const unsigned char default_bank_data[];
extern const std::size_t default_bank_size;
extern const unsigned char second_bank_data[];
extern const std::size_t second_bank_size;
} // namespace zhidu::embedded

namespace zhidu {

std::string_view DefaultBank() {
    return {reinterpret_cast<const char*>(embedded::default_bank_data), embedded::default_bank_size};
}

std::string_view SecondBank() {
    return {reinterpret_cast<const char*>(embedded::second_bank_data), embedded::second_bank_size};
}

} // namespace zhidu
