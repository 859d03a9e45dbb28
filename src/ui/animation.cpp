/*
 * Plays keyframed clips on a node and its descendants. Starting a clip selects it and rewinds the
 * player; each advance then moves the time on, pushes the calls of the events passed to the
 * caller's list, and writes the sampled track values into the target nodes.
 */
#include "ui/animation.h"

#include "ui/node.h"

#include <algorithm>

namespace grumb {

// A clip whose name is already present replaces the earlier one.
void AnimationLibrary::add(AnimationClip clip) {
    std::string name = clip.name;
    clips_[std::move(name)] = std::move(clip);
}

const AnimationClip* AnimationLibrary::find(std::string_view name) const {
    const auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

float sampleTrack(const AnimationTrack& track, float time) {
    const auto& keys = track.keys;
    if (keys.empty()) return 0.0f;
    // Times outside the keys hold the first or last value. This also guarantees that the search
    // below finds a key with another before it, provided the keys are sorted by time.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const auto prev = next - 1;
    const float span = next->time - prev->time;
    // Between a key of 0 at 1 s and one of 10 at 3 s, time 1.5 gives t = 0.25 and a value of 2.5.
    const float t = span > 0.0f ? (time - prev->time) / span : 1.0f;
    return prev->value + (next->value - prev->value) * t;
}

void applyAnimatedValue(Node& node, AnimProperty property, float value) {
    switch (property) {
    case AnimProperty::Scale:
        node.setScale({value, value});
        break;
    case AnimProperty::ScaleX:
        // The setter takes both axes, so the one not animated is passed back as it is.
        node.setScale({value, node.rect.scale.y});
        break;
    case AnimProperty::ScaleY:
        node.setScale({node.rect.scale.x, value});
        break;
    case AnimProperty::PosX:
        node.setPosition({value, node.rect.position.y});
        break;
    case AnimProperty::PosY:
        node.setPosition({node.rect.position.x, value});
        break;
    case AnimProperty::Rotation:
        node.rect.rotation = value;
        break;
    case AnimProperty::Turn:
        node.rect.turn = value;
        break;
    case AnimProperty::Alpha:
        if (node.image) node.image->color.a = value;
        if (node.text) {
            Color c = node.text->color;
            c.a = value;
            node.text->setColor(c);
        }
        break;
    case AnimProperty::Opacity:
        node.opacity = value;
        break;
    case AnimProperty::Fill:
        if (node.image) node.image->fillAmount = value;
        break;
    case AnimProperty::Active:
        // Interpolated values become a switch at one half: a track rising from 0 to 1 turns the
        // node on midway.
        node.active = value >= 0.5f;
        break;
    }
}

// Replaying the current clip restarts it from the beginning. An unknown name returns false and
// leaves whatever is playing alone.
bool playClip(Node& node, std::string_view clipName) {
    if (!node.animation) return false;
    for (const AnimationClip* clip : node.animation->clips) {
        if (clip->name == clipName) {
            node.animation->current = clip;
            node.animation->time = 0.0f;
            node.animation->playing = true;
            return true;
        }
    }
    return false;
}

namespace {
void applyClip(Node& node, const AnimationClip& clip, float time) {
    for (const AnimationTrack& track : clip.tracks) {
        // An empty target means the node itself, and a target that is not found is skipped.
        Node* target = track.target.empty() ? &node : node.find(track.target);
        if (target) applyAnimatedValue(*target, track.property, sampleTrack(track, time));
    }
}
} // namespace

// The node must have an animation component, as it is dereferenced without a check.
void advancePlayer(Node& node, float dt, CallList& fired) {
    AnimationPlayerComponent& player = *node.animation;
    if (!player.playing || !player.current) return;
    const AnimationClip& clip = *player.current;
    const float from = player.time;
    float to = from + dt;
    // The start is normally left out because the previous step already covered it; otherwise an
    // event on the boundary would fire twice. At time zero there was no previous step, so it is
    // included.
    auto fireBetween = [&](float a, float b, bool includeStart) {
        for (const AnimationEvent& e : clip.events)
            if ((includeStart ? e.time >= a : e.time > a) && e.time <= b) fired.push(e.call);
    };
    fireBetween(from, to, from == 0.0f);
    if (to >= clip.length) {
        // With length 1, a step from 0.9 to 1.2 fires the events after 0.9, wraps to 0.2 and fires
        // those from 0 to 0.2. A longer step repeats this for each pass. The length check matters,
        // since subtracting zero would never end the loop.
        if (clip.loop && clip.length > 0.0f) {
            while (to >= clip.length) {
                to -= clip.length;
                fireBetween(0.0f, to, true);
            }
        } else {
            // Stopping exactly at the end lets the final pose be applied below before the player
            // goes idle.
            to = clip.length;
            player.playing = false;
        }
    }
    player.time = to;
    applyClip(node, clip, to);
}

} // namespace grumb
