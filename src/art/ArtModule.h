#pragma once
/// Declares every procedural mesh, texture, sprite and sound clip to the asset library.
void DeclareArt();
