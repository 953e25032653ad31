#pragma once
/// The meter and scroll-bar classes registered with the reflection table.
void RegisterBarTypes();
