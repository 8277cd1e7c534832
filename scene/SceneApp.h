#pragma once
// The product class of the screensaver: the night town. It derives from SaverApp and
// fills the hooks with the scene, its sound and its own option; until the scene is
// built it keeps every base hook, so the saver runs the base frame.

#include "frame/SaverApp.h"

class SceneApp : public SaverApp {};

// The one application object.
extern SceneApp g_App;
