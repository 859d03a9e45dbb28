#include "fighters/card_parts.h"

#include "ui/node.h"
#include "ui/scene.h"

#include <fmt/format.h>

#include <memory>

namespace grumb {

CardParts::CardParts(Scene& scene, Node& card, std::vector<std::string>& errors)
    : scene_(scene), card_(card), errors_(errors) {}

void CardParts::fail(std::string_view path, std::string_view reason) {
    errors_.push_back(fmt::format("fighter card {}: {}: {}", card_.path(), path, reason));
}

// Makes a fresh node with all the component kinds the typed look-ups ask for; the scene keeps it,
// so the reference outlives this object.
Node& CardParts::standIn() {
    Node& n = scene_.keepStandIn(std::make_unique<Node>("(missing)"));
    n.image = std::make_unique<ImageComponent>();
    n.text = std::make_unique<TextComponent>();
    n.button = std::make_unique<ButtonComponent>();
    n.slider = std::make_unique<SliderComponent>();
    return n;
}

Node& CardParts::node(std::string_view path) {
    if (Node* found = card_.find(path)) return *found;
    fail(path, "no such node");
    return standIn();
}

TextComponent& CardParts::text(std::string_view path) {
    Node& n = node(path);
    if (n.text) return *n.text;
    fail(path, "has no text");
    return *standIn().text;
}

ImageComponent& CardParts::image(std::string_view path) {
    Node& n = node(path);
    if (n.image) return *n.image;
    fail(path, "has no image");
    return *standIn().image;
}

SliderComponent& CardParts::slider(std::string_view path) {
    Node& n = node(path);
    if (n.slider) return *n.slider;
    fail(path, "has no slider");
    return *standIn().slider;
}

ButtonComponent& CardParts::button(std::string_view path) {
    Node& n = node(path);
    if (n.button) return *n.button;
    fail(path, "has no button");
    return *standIn().button;
}

} // namespace grumb
