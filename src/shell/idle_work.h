#pragma once
// The engine's idle work: what runs in the shell's idle turns and on its 20 ms timer while a
// menu or a dialog is open (motion steps and deferred redraws). The shell calls it again and
// again while it reports more to do.

namespace plinthora {

// One idle step; true when more work is waiting.
[[nodiscard]] bool EngineIdleWork();

}  // namespace plinthora
