#pragma once

namespace grumb {

class ControllerRegistry;

// Registers every controller type that scene files may name.
void registerControllerTypes(ControllerRegistry& registry);

} // namespace grumb
