// libFuzzer entry point; the work is fuzz::FuzzReplay in Harness.h.
#include "Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::FuzzReplay(data, size); }
