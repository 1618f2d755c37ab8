#include <cstdlib>

// What ENGINE_MODULE expands to in a build of another interface.
extern "C" const int engineModuleInterface = 0;
extern "C" void EngineModuleMain() { std::abort(); }
