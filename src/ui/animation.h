#pragma once

#include "ui/components.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace grumb {

class Node;

enum class AnimProperty { Scale, ScaleX, ScaleY, PosX, PosY, Rotation, Turn, Alpha, Opacity, Fill, Active };

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

// One animated property of the player's node or of a node below it ("" = the player's node).
struct AnimationTrack {
    std::string target;
    AnimProperty property = AnimProperty::Scale;
    std::vector<Keyframe> keys; // sorted by time
};

struct AnimationEvent {
    float time = 0.0f;
    MethodCall call;
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events; // sorted by time
};

// All clips of the scene by name.
class AnimationLibrary {
public:
    void add(AnimationClip clip);
    const AnimationClip* find(std::string_view name) const;
    const std::map<std::string, AnimationClip, std::less<>>& all() const { return clips_; }

private:
    std::map<std::string, AnimationClip, std::less<>> clips_;
};

// Value of a track at a time (linear between keys, held before the first and after the last).
float sampleTrack(const AnimationTrack& track, float time);

// Applies a sampled value to a node.
void applyAnimatedValue(Node& node, AnimProperty property, float value);

// Starts the named clip on a node's animation player from the beginning; false if the node has no
// such clip.
bool playClip(Node& node, std::string_view clipName);

// Advances one player by dt: applies its tracks and appends the events it passed to `fired`.
void advancePlayer(Node& node, float dt, CallList& fired);

} // namespace grumb
