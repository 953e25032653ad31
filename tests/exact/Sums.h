#pragma once
/// A sum compiled for a CPU with fused multiply-add, as a player's -march=native build would be.
float MultiplyAdd(float a, float b, float c);
