#pragma once
/// Shared cartoon drawing for the UI pictures: chunky outlined shapes, icons and side views of vehicles.
#include "art/Canvas.h"
#include "art/Palette.h"

namespace art::ui {

/// Outlined, shaded, glossy treatment of a shape coloured `base`, spanning y0 … y1.
Style Cartoon(Color base, float y0, float y1, float outline = 5.f);
/// White lettering with a dark outline and a drop shadow.
Style Lettering(float y, float height, Color top = Color::White(), Color bottom = pal::Hex(0xFFF0B0),
                Color outline = pal::Hex(0x2B1B12));

/// Pill-shaped button filling a 256 × 128 canvas with its word.
void WordButton(Canvas& c, Color base, const char* word);
/// Round button filling a 128 × 128 canvas; returns the centre and radius of its face for the icon.
void RoundButton(Canvas& c, Color base);

// Icons centred on (cx, cy) fitting a square of side s.
void CoinIcon(Canvas& c, float cx, float cy, float s);
void VoteIcon(Canvas& c, float cx, float cy, float s);
void FuelIcon(Canvas& c, float cx, float cy, float s);
void DistanceIcon(Canvas& c, float cx, float cy, float s);
void StarBadge(Canvas& c, float cx, float cy, float s, bool lit);
void Tick(Canvas& c, float cx, float cy, float s, Color col, Color outline);
void Cross(Canvas& c, float cx, float cy, float s, Color col, Color outline);

/// A sunny landscape with the road running to the horizon at `horizon` (fraction of the height).
void RoadScene(Canvas& c, float horizon, Color skyTop, Color skyBottom, bool night = false);
/// Rays of two colours fanning out from (cx, cy).
void Sunburst(Canvas& c, float cx, float cy, Color a, Color b, int rays);

enum class Vehicle { Rickshaw, Taxi, Politician, Ambulance, Police };
/// Side view of a vehicle facing right, wheels on `ground`, about `length` pixels long.
void VehicleSide(Canvas& c, Vehicle v, float x, float ground, float length);

}  // namespace art::ui
