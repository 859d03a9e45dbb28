#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace grumb {

class Node;
class Scene;
struct TextComponent;
struct ImageComponent;
struct SliderComponent;
struct ButtonComponent;

// Finds the parts of one fighter card by their paths below the card node. A missing part is a
// start-up error naming the card and the path; a stand-in keeps the card usable.
class CardParts {
public:
    CardParts(Scene& scene, Node& card, std::vector<std::string>& errors);

    Node& card() { return card_; }
    Node& node(std::string_view path);
    TextComponent& text(std::string_view path);
    ImageComponent& image(std::string_view path);
    SliderComponent& slider(std::string_view path);
    ButtonComponent& button(std::string_view path);

private:
    Node& standIn();
    void fail(std::string_view path, std::string_view reason);

    Scene& scene_;
    Node& card_;
    std::vector<std::string>& errors_;
};

} // namespace grumb
