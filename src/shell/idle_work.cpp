#include "shell/idle_work.h"

namespace plinthora {

// No motion exists yet: pages redraw through their windows' dirty rectangles, so an idle turn has
// nothing to do.
bool EngineIdleWork() { return false; }

}  // namespace plinthora
