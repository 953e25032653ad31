/*
 * Computes a product and a sum in one expression, which a compiler may fuse.
 */
#include "Sums.h"

float MultiplyAdd(float a, float b, float c) { return a * b + c; }
