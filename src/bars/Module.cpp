#include "app/Modules.h"

void RegisterBarTypes() {}
