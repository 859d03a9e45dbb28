#pragma once

#include "ui/node.h"

namespace grumb {

// A placement written out in one line, for trees built in code.
inline RectTransform placed(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size, Vec2 scale = {1, 1}) {
    RectTransform rt;
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.position = position;
    rt.size = size;
    rt.scale = scale;
    return rt;
}

} // namespace grumb
