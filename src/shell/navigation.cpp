#include "shell/navigation.h"

#include "ui/controller_context.h"

namespace grumb {

Navigation::Navigation(ControllerContext&) {}

void Navigation::update(float) {}

} // namespace grumb
