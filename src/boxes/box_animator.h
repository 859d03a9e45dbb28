#pragma once

#include <string>

namespace grumb {

class Node;

// A box model's animator: one float parameter. When it becomes 1 the opening clip starts; when it goes
// back to 0 the model returns to its idle clip.
class BoxAnimator {
public:
    BoxAnimator() = default;
    BoxAnimator(Node& model, std::string openClip, std::string idleClip);

    float get() const { return value_; }
    void set(float value);
    // While the parameter reads 1 the model plays its opening clip: when another clip has taken over (the
    // idle clip starts whenever the model is shown, also after a tap that came before it), the opening
    // clip starts again, so the box still bursts open.
    void keepOpening();

private:
    Node* model_ = nullptr;
    std::string openClip_;
    std::string idleClip_;
    float value_ = 0.0f;
};

// Starts a clip unless the node is already playing it (a request repeated every frame keeps it going).
void keepPlaying(Node& node, const std::string& clip);

// Puts a node into the first frame of a clip and leaves it stopped there.
void rewindTo(Node& node, const std::string& clip);

} // namespace grumb
