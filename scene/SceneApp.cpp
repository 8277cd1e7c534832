#include "scene/SceneApp.h"

SceneApp g_App;
