/*
 * Holds the parking node; after a purge, the next CCoordinates::Dispose allocates a new one.
 */
#include "scene/disposal.h"

CSceneObject* disposal = nullptr;

void PurgeDisposal() {
  if (!disposal) return;
  delete disposal;
  disposal = nullptr;
}
