/*
 * Each controller owns its bars and keeps their layout and textures as plain fields beside them.
 * The fields must be filled in before Start, which hands them to the bars' constructors; the bar
 * pointers are null until then.
 */
#pragma once
/// Demonstrations of the bar family: health, experience and mana bars (and a globe bar, with buttons that
/// raise and lower each bar, in the second).
#include <memory>

#include "bars/ScrollBarEssentials.h"
#include "platform/Describe.h"

class GUIController : public Component {
public:
  std::unique_ptr<ExperienceSystem> exp_bar;
  // Highest level seen so far; it never falls below its starting value through TrackLevel.
  int last_level = 1;
  std::unique_ptr<HealthSystem> health_bar;
  std::unique_ptr<ManaSystem> mana_bar;

  // Constructor arguments for the bars, read in BuildBars. Textures are borrowed pointers that the
  // controller does not delete.
  Rect HealthBarDimens;
  bool VerticleHealthBar = false;
  const Texture* HealthBubbleTexture = nullptr;
  const Texture* HealthTexture = nullptr;
  float HealthBubbleTextureRotation = 0;
  Rect ExpBarDimens;
  bool VerticleExpBar = false;
  const Texture* ExpBubbleTexture = nullptr;
  const Texture* ExperienceTexture = nullptr;
  float ExpTextureRotation = 0;
  Rect ManaBarDimens;
  Rect ManaBarScrollerDimens;
  bool VerticleManaBar = false;
  const Texture* ManaBubbleTexture = nullptr;
  const Texture* ManaTexture = nullptr;
  float ManaBubbleTextureRotation = 0;

  void Start() override;
  void Update() override;
  void OnGUI() override;
  static void Reflect(TypeBuilder<GUIController>& t);

protected:
  // For the Start methods of this class and its subclass; must precede TrackLevel.
  void BuildBars();
  void TrackLevel();
};

class ExampleGUIAspectsController : public GUIController {
public:
  std::unique_ptr<GlobeBarSystem> globe_test_bar;

  Rect GlobeBarDimens;
  bool VerticleGlobeBar = false;
  const Texture* GlobeBubbleTexture = nullptr;
  const Texture* GlobeTexture = nullptr;
  float GlobeBubbleTextureRotation = 0;

  void Start() override;
  void Update() override;
  void OnGUI() override;
  static void Reflect(TypeBuilder<ExampleGUIAspectsController>& t);
};
