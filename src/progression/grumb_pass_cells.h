#pragma once

#include "fighters/fighter_names.h"
#include "progression/grumb_pass_point.h"
#include "progression/pass_cell_keys.h"
#include "progression/pass_tables.h"
#include "ui/controller.h"

#include <vector>

namespace grumb {

class ControllerContext;
class GrumbPassLocal;

// Builds the pass ladder from one cell template: a cell per level of the reward table ("Пункт (0)" ..
// "Пункт (71)", 300 units apart from the top of the scrolled content) and the season-advance cell below
// them, each with its `GrumbPassPoint` and its reward names. It runs no step of its own.
class GrumbPassCells : public Controller {
public:
    explicit GrumbPassCells(ControllerContext& context);
    void link(Scene& scene, std::vector<std::string>& errors) override;
    void update(float) override {}

    const std::vector<GrumbPassPoint*>& cells() const { return cells_; }
    const std::vector<PassLevelRewards>& rewards() const { return rewards_; }

private:
    void addCell(ControllerContext& context, Node& content, const Node& cellTemplate, int index, int level,
                 const PassLevelRewards& rewards, bool seasonAdvance, std::vector<std::string>& errors);

    PassCellLook look_;
    // The pass keys every cell reads, read once a frame for all of them.
    PassCellKeys keys_;
    // What the resting cells and their names wait for: the pass keys, the language, the calendar.
    WakeAlarm& alarm_;
    // The season fighters' names for the cells of the season's fighter.
    FighterTexts fighterTexts_;
    std::vector<PassLevelRewards> rewards_;
    std::vector<GrumbPassPoint*> cells_;
    std::vector<float> contentY_;
    std::vector<GrumbPassLocal*> names_;
    float firstY_ = 400.0f;
    float spacing_ = 300.0f;
};

} // namespace grumb
