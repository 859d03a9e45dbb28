#pragma once

#include "ui/controller.h"
#include "ui/text_table.h"

#include <string>
#include <vector>

namespace grumb {

class ControllerContext;
class GlobalLocal;
class Node;
class SimulatedAdService;
struct ImageComponent;
struct TextComponent;

// The game's own advertisements on the desktop: a full-screen panel over everything while the simulated
// advertising service shows one, with a poster of a game we made up, its countdown and a close button.
// Closing before the countdown ends skips the advertisement. With any other advertising service the
// panel stays hidden.
class AdvertPanel : public Controller {
public:
    explicit AdvertPanel(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float dt) override;

    // The close button.
    void Close();

    GlobalLocal* Loc = nullptr;

private:
    struct Advert {
        std::string poster;
        TextId headline;
        TextId tagline;
    };
    void showAdvert();
    void showCountdown();

    SimulatedAdService* service_;
    const TextTable& texts_;
    Node* Panel;
    ImageComponent* Poster;
    TextComponent* Headline;
    TextComponent* Tagline;
    TextComponent* Label;
    TextComponent* Countdown;
    ImageComponent* CloseLook;
    std::vector<Advert> adverts_;
    TextId labelText_;
    TextId rewardInText_;
    TextId closeInText_;
    TextId earnedText_;
    TextId closeNowText_;
    std::string closedPicture_;
    std::string readyPicture_;
    int shownShow_ = 0;
    int shownLanguage_ = 0;
    int shownSeconds_ = -1;
    std::string countdown_;
};

} // namespace grumb
