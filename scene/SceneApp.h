#pragma once
// The product class of the screensaver: the night town. It derives from SaverApp and
// fills the hooks with the scene, its sound and its own option.

#include "frame/SaverApp.h"

class SceneApp : public SaverApp {
public:
    SceneApp();
};

// The one application object.
extern SceneApp g_App;
