#include "services/ServiceTypes.h"

void RegisterAdManagerTypes() {}
