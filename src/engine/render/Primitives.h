#pragma once
/// The engine's built-in assets, there for scenes and tests that need a shape without art: meshes "Cube",
/// "Plane" (10 × 10, facing up), "Quad" (1 × 1, facing −z), "Sphere", "Cylinder"; textures
/// "Default-Checker" and "Default-Studs" (a normal map); the sky material "Default-Skybox".
void DeclarePrimitives();
