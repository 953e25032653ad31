#pragma once
/// A progress bar whose fill texture is repainted from a colour gradient: colours run along the bar, the part
/// beyond the value fades out, and a mask decides which pixels belong to the bar.
#include <memory>
#include <string>
#include <vector>

#include "platform/Describe.h"
#include "platform/Gui.h"

struct GradientColorKey {
  Color color = Color::White();
  float time = 0;
  static void Reflect(TypeBuilder<GradientColorKey>& t);
};
struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
  static void Reflect(TypeBuilder<GradientAlphaKey>& t);
};

template <>
struct FieldTraits<GradientColorKey> : PlainFieldTraits<GradientColorKey> {};
template <>
struct FieldTraits<GradientAlphaKey> : PlainFieldTraits<GradientAlphaKey> {};

/// Colour and alpha keys blended linearly; key times are taken within 0 … 1; no colour keys read as white
/// and no alpha keys as opaque.
class Gradient {
public:
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  Color Evaluate(float time) const;
  const std::vector<GradientColorKey>& colorKeys() const { return colors_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphas_; }
  static void Reflect(TypeBuilder<Gradient>& t);

private:
  std::vector<GradientColorKey> colors_;
  std::vector<GradientAlphaKey> alphas_;
};

class GUIBar : public Component {
public:
  float Value = 0;
  float FadeFactor = 6;
  Vector2 Position{0};
  float ScaleSize = 0;
  bool DisplayText = true;
  std::string TextString;
  Color TextColor = Color::White();
  bool OverRideTextColorWithGradient = false;
  const Font* TextFont = nullptr;
  float TextSize = 0;
  Vector2 TextOffset{0};
  const Texture* Background = nullptr;
  const Texture* Mask = nullptr;
  /// Repainted pixel by pixel. The bar paints a copy of its own, so that a picture shared with other
  /// objects and later scenes stays as the art made it.
  const Texture* ValueBar = nullptr;
  const Texture* Foreground = nullptr;
  std::vector<Color> GradientColors;

  GUIBar();
  void Start() override;
  void OnGUI() override;
  virtual void UpdateBar();
  virtual void UpdateGradient();
  /// Times the bar has been repainted (a repaint touches every pixel, so it must stay rare).
  int repaints() const { return repaints_; }

  static void Reflect(TypeBuilder<GUIBar>& t);

private:
  float CurrentValue = 0;
  float FadeValue = 0;
  std::unique_ptr<Gradient> g;
  std::vector<GradientColorKey> gck;
  std::vector<GradientAlphaKey> gak;
  std::vector<Color> MaskPixels;
  std::unique_ptr<Texture> ownValueBar_;
  int repaints_ = 0;
};
