// The unit tests' entry point. The engine's font rasteriser is installed first, as the game does at start-up,
// so that a test of text sees the real faces whether or not it registers the game's classes.
#include <gtest/gtest.h>

#include "engine/text/FreeTypeFace.h"

int main(int argc, char** argv) {
  FontFace::SetOpener(OpenFreeTypeFace);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
