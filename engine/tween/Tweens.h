#pragma once
// Everything a caller needs to tween: handles, sequences, eases and the Do... functions.
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTweens.h"
