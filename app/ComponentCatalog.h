#pragma once
// Registers every component type and asset kind of the program, so files can name them.
namespace vorro_app {

void RegisterEverything();

}  // namespace vorro_app
