// The program-wide disposal node: the nodes CCoordinates::Dispose parks until the
// motionless transform's next step destroys it, and them with it, through its virtual
// destructor. Below the node and the transforms, so that both reach it.
#pragma once

#include "scene/scene_object.h"

// Null when nothing is parked.
extern CSceneObject* disposal;

// Destroys the disposal node, if any, and clears the pointer.
void PurgeDisposal();
