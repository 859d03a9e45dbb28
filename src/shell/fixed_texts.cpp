/*
 * Resolves text elements and text ids into two parallel lists while the scene is built, then fills
 * the elements from the text table whenever the number in the linked GlobalLocal changes to
 * another known language.
 */
#include "shell/fixed_texts.h"

#include "base/ids.h"
#include "shell/global_local.h"
#include "ui/controller_context.h"
#include "ui/node.h"
#include "ui/scene.h"

#include <fmt/format.h>

namespace grumb {

FixedTexts::FixedTexts(ControllerContext& context) : texts_(context.texts()) {
    const std::vector<Node*> nodes = context.nodeList("Texts");
    const std::vector<std::string> ids = context.stringList("Ids");
    if (nodes.size() != ids.size()) context.error("values Ids: one text id for each element of Texts");
    for (size_t i = 0; i < nodes.size() && i < ids.size(); ++i) {
        // A node without text is left out of both lists, which keeps targets_[i] and ids_[i] a
        // pair.
        if (!nodes[i]->text) {
            context.error(fmt::format("field Texts: node \"{}\" has no text", nodes[i]->path()));
            continue;
        }
        targets_.push_back(nodes[i]->text.get());
        ids_.push_back(context.textId(ids[i]));
    }
}

void FixedTexts::link(Scene& scene, std::vector<std::string>& errors) {
    Loc = scene.require<GlobalLocal>(errors, *this);
}

void FixedTexts::update(float) {
    const int language = Loc->GlobLoc;
    // An unknown number is not remembered, so the captions stay until a known one arrives.
    if (!isKnownLanguage(language) || language == shownLanguage_) return;
    shownLanguage_ = language;
    for (size_t i = 0; i < targets_.size(); ++i) targets_[i]->set(texts_.get(ids_[i], language));
}

} // namespace grumb
