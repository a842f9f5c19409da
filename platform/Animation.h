// The animation layer: retained layers with timed property animations on one shared media
// clock, drawn through QGraphicsScene items. Nothing here needs a screen: tests replace the clock
// with a manual one and read each layer's presented state at chosen times.
#pragma once

#include "platform/FrameClock.h"
#include "platform/Interpolation.h"
#include "platform/Layer.h"
#include "platform/LayerScene.h"
