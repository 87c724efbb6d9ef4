// One libFuzzer program per target; FUZZ_TARGET names the entry at compile time.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzzing::Entry entry = fuzzing::FindTarget(FUZZ_TARGET);
    return entry(data, size);
}
