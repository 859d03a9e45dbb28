#include "online/global_time.h"

#include "ui/controller_context.h"

namespace grumb {

GlobalTime::GlobalTime(ControllerContext&) {}

void GlobalTime::update(float) {}

} // namespace grumb
