#include "app/Modules.h"

void RegisterUiTypes() {}
void InstallUi(Engine&) {}
