// Linked into every fuzz target: the inputs are broken on purpose, so their errors stay unprinted.
#include "engine/core/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    yoink::log::setStderr(false);
    return 0;
}
