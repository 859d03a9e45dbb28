#include "boxes/open_box.h"

#include "ui/controller_context.h"

namespace grumb {

OpenBox::OpenBox(ControllerContext&) {}

void OpenBox::update(float) {}

} // namespace grumb
