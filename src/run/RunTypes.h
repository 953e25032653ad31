#pragma once
/// The run core's classes register in two groups: the run controller with the chase, and the hints and
/// other vehicles' behaviours.
void RegisterWorldTypes();
void RegisterHintAndTrafficTypes();
