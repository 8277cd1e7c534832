// The model's animation clock: one current animation and one time in milliseconds, wrapped
// into the animation's length; any change marks the skin for the next draw.
#include <cmath>

#include "render/Model.h"

void Model::SetAnimTime(float t) {
    animTime = t;
    AdvanceAnimTime(0.0f);
}

void Model::AdvanceAnimTime(float dt) {
    if (boneCount == 0 || animationCount == 0) return;
    animTime += dt;
    const float length = GetAnimLength();
    if (length <= 0.0f) {
        // An animation without length has one pose, the one at time 0; wrapping into it
        // would never end.
        animTime = 0.0f;
    } else if (animTime > length) {
        // Whole lengths off at once, so a huge time cannot stall the loop of repeated
        // subtractions; a time that lands on a multiple stays at the length, not 0.
        animTime = std::fmod(animTime, length);
        if (animTime == 0.0f) animTime = length;
    }
    skinDirty = 1;
}

float Model::GetAnimLength() const { return GetAnimLengthAt(currentAnimation); }

float Model::GetAnimKeyStep() const { return GetAnimKeyStepAt(currentAnimation); }

void Model::SelectAnimation(int i) {
    if (i < 0 || i >= animationCount) return;
    currentAnimation = i;
    animTime = 0.0f;
}

float Model::GetAnimLengthAt(int i) const {
    if (i < 0 || i >= animationCount || i >= static_cast<int>(animations.size())) return 0.0f;
    return static_cast<float>(animations[i].length);
}

float Model::GetAnimKeyStepAt(int i) const {
    if (i < 0 || i >= animationCount || i >= static_cast<int>(animations.size())) return 0.0f;
    return static_cast<float>(animations[i].keyStep);
}
