#include "app/Modules.h"

void RegisterRunTypes() {}
