#pragma once
// The handler table: command code c runs handler c with the variant the enable function gave. Each
// handler is the operation of the subsystem that owns the command (constructions, transformations,
// marks, undo, deleting, hiding, selecting, merging and splitting, ...); the commands of the
// window layer (files, dialogs, palettes) go to the environment's host. A code whose subsystem this
// version does not have yet has no handler: its items stay disabled and running it gives
// kErrCommandNotBuilt.
//
// Like the registry of the object tables, this unit sits above the operations its rows point at;
// no operation includes it.

#include <array>
#include <cstdint>

#include "core/result.h"
#include "display/command_environment.h"

namespace plinthora {

using HandlerFn = Result (*)(CommandEnvironment& environment, std::uint32_t variant);
// Whether the handler can run this variant now (null: whenever it has a run routine).
using HandlerOffersFn = bool (*)(const CommandEnvironment& environment, std::uint32_t variant);

enum class HandlerKind : std::uint8_t {
  kNotBuilt,  // the owning subsystem is not there yet
  kSketch,    // an engine operation on the active page
  kHost,      // the window layer performs it
};

struct CommandHandler {
  HandlerKind kind = HandlerKind::kNotBuilt;
  HandlerFn run = nullptr;
  HandlerOffersFn offers = nullptr;
};

extern const std::array<CommandHandler, kCommandCodeCount> kCommandHandlers;

// Whether the command code with this variant can run in the environment: a sketch operation needs
// an open page (and, for construct scripts, constructions this version computes); a host command
// needs a host that performs it.
[[nodiscard]] bool HandlerOffers(CommandCode code, const CommandEnvironment& environment, std::uint32_t variant);

// Runs handler `code` with `variant` on the environment's page (made the current sketch first).
// kErrCommandNotBuilt when nothing can run it; out of memory is caught and reported as 100.
[[nodiscard]] Result RunHandler(CommandCode code, CommandEnvironment& environment, std::uint32_t variant);

}  // namespace plinthora
