#include "action/hit_passes.h"

// TODO(owner: contacts) the shot, blade-object, bullet and wall passes.
void hit_shot() {}
void hit_blade() {}
void hit_bullet() {}
void hit_wall() {}
