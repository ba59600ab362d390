// make_bank LINES OUT: writes a generated bank of LINES lines (GBK, CR LF) to OUT.
#include "bank/embedded_banks.h"
#include "bench/support/bank_generator.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_bank LINES OUT\n");
        return 2;
    }
    const auto lines = static_cast<std::size_t>(std::strtoull(argv[1], nullptr, 10));
    const zhidu::GbkText bank =
        zhidu::bench::JoinBank(zhidu::bench::GenerateBank(zhidu::DefaultBank(), lines));
    std::ofstream(argv[2], std::ios::binary).write(bank.data(), static_cast<std::streamsize>(bank.size()));
    return 0;
}
