#pragma once
/// An immediate-mode meter: an integer value between 0 and a maximum, drawn as a fill inside a frame
/// texture, horizontal or vertical, rotated about its centre, labelled while the pointer is over it. The
/// two subclasses take their maxima from the loaded scene.
#include "bars/ScrollBarBody.h"

class World;

class ScrollBarEssential : public ScrollBarBody<Component> {
public:
  using ScrollBarBody::ScrollBarBody;
  ScrollBarEssential(Rect frame, Rect fill, bool vertical, const Texture* frameTexture, const Texture* fillTexture,
                     const Texture* altFillTexture, float rotation);

  using ScrollBarBody::current_value;
  using ScrollBarBody::max_value;
  bool LevelUp = false, LevelDown = false;
  Ref<GameObject> TargetObject;
  Color color = Color(0, 1, 0, 1);  ///< 8-bit channels, as the last DrawBarRed tint
  Ref<World> TargetScript;         ///< the World on TargetObject

  virtual void DrawBarRed(float Green, float Red);
  virtual void DrawBar();
  virtual void IncrimentBar(int value) { ProcessValue(value); }
  virtual int getCurrentValue() { return current_value; }
  virtual int getMaxValue(int value) { return DetermineMaxVal(value); }
  virtual Rect getScrollBarRect() { return ScrollBarDimens; }
  virtual Rect getScrollBarTextureDimens() { return ScrollBarTextureDimens; }

  void Start() override;
  void Update() override {}

  static void Reflect(TypeBuilder<ScrollBarEssential>& t);

protected:
  virtual int DetermineMaxVal(int value) { return value; }
  virtual void ProcessValue(int value) { current_value += value; }

  const Texture* AltScrollTexture = nullptr;

private:
  void Draw(bool red, float green, float redValue);
};

class ManaSystems : public ScrollBarEssential {
public:
  using ScrollBarEssential::ScrollBarEssential;
  int cvalue = 0;

  void IncrimentBar(int value) override;
  void Mana() { current_value = cvalue; }
  void Initialize();
  void Start() override {}
  void Update() override;
  static void Reflect(TypeBuilder<ManaSystems>& t);

protected:
  int DetermineMaxVal(int value) override { return value; }
};

class VoteManaSystems : public ScrollBarEssential {
public:
  using ScrollBarEssential::ScrollBarEssential;

  void IncrimentBar(int value) override { current_value += value; }
  void Initialize();
  void HideBar() { current_value = 0; }
  void Start() override;
  void Update() override;
  static void Reflect(TypeBuilder<VoteManaSystems>& t);

protected:
  int DetermineMaxVal(int value) override { return value; }
};
