// Operations the map editor calls on every model, and spare ones beside them; a model
// has nothing to do for any of them.
#include "render/Model.h"

void Model::VisitObjects() {}
void Model::EmptyHook() {}
void Model::EmptyHookWithArg(int) {}
void Model::SpareHook() {}
void Model::SpareHookOther() {}
void Model::SpareHookWithArg(int) {}
