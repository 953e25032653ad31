// libFuzzer entry point; the work is fuzz::FuzzPrefs in Harness.h.
#include "Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz::FuzzPrefs(data, size); }
