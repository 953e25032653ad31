#include "run/RunTypes.h"

void RegisterHintAndTrafficTypes() {}
