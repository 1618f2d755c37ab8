/*
 * Logs one line when its module is entered, and registers nothing.
 */
#include "engine/loop/console.h"
#include "engine/platform/modules.h"

ENGINE_MODULE() { engine::Console::Log("the second module runs"); }
