#include "app/Modules.h"

void DeclareArt() {}
