#pragma once
/// A family of immediate-mode bars that are plain objects (not components), drawn in raw screen pixels, and
/// the kinds that the demonstration components build: health, mana, experience (with levels) and a globe
/// whose fill is revealed rather than stretched.
#include "bars/ScrollBarBody.h"

class ScrollBarEssentials : public ScrollBarBody<PlainObject> {
public:
  using ScrollBarBody::ScrollBarBody;
  virtual ~ScrollBarEssentials() = default;

  virtual void DrawBar();
  virtual void IncrimentBar(int value) { current_value += value; }
  void ProcessValue(int value) { current_value += value; }
  int getCurrentValue() const { return current_value; }
  int getMaxValue(int value) { return DetermineMaxVal(value); }
  Rect getScrollBarRect() const { return ScrollBarDimens; }
  Rect getScrollBarTextureDimens() const { return ScrollBarTextureDimens; }

  static void Reflect(TypeBuilder<ScrollBarEssentials>& t);

protected:
  virtual int DetermineMaxVal(int value) { return value; }

  friend class GUIController;
  friend class ExampleGUIAspectsController;
};

class HealthSystem : public ScrollBarEssentials {
public:
  using ScrollBarEssentials::ScrollBarEssentials;
  void Initialize() { max_value = 200; }
  void Update();
  static void Reflect(TypeBuilder<HealthSystem>& t);
};

class ManaSystem : public ScrollBarEssentials {
public:
  using ScrollBarEssentials::ScrollBarEssentials;
  void Initialize() { max_value = 400; }
  void Update();
  static void Reflect(TypeBuilder<ManaSystem>& t);
};

class ExperienceSystem : public ScrollBarEssentials {
public:
  using ScrollBarEssentials::ScrollBarEssentials;
  void Initialize() { max_value = DetermineMaxVal(level); }
  /// Level changes: a negative value drops a level (never below 1), a value at the level's maximum rises one.
  void Update();
  int getLevel() const { return level; }
  void DrawExperienceBar() { DrawBar(); }
  /// e^(level^0.333) × level × ln(level^0.333) + 100 × level, in single precision, truncated.
  int DetermineMaxVal(int value) override;
  static void Reflect(TypeBuilder<ExperienceSystem>& t);

private:
  int level = 1;
};

class GlobeBarSystem : public ScrollBarEssentials {
public:
  using ScrollBarEssentials::ScrollBarEssentials;
  void Initialize() {
    max_value = 200;
    current_value = 100;
  }
  void Update();
  void DrawBar() override;
  static void Reflect(TypeBuilder<GlobeBarSystem>& t);
};
