// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two pictures on paper, a page each after the table's: the sun's path for the chosen day,
// then the year at a glance, drawn by the screen's own routines as vector drawing.

#include "sky/sky_scene.h"
#include "ui/following_pages.h"

namespace solmira {

// The pictures keep to about the shape of their views; on a tall page they take its top.
FollowingPages picture_pages(const SkyScene& scene, const YearChart& chart);

}  // namespace solmira
