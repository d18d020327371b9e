/*
 * Holds the single process-wide counter behind SamplingRunning and SamplingScope.
 */
#include "core/sampling.h"

namespace plinthora {

int& SamplingNesting() {
  static int nesting = 0;
  return nesting;
}

}  // namespace plinthora
