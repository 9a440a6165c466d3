// The actuator hook of the feedback controller.
#pragma once

namespace duvo {

// Has no body: the controller acts only through the options its set-up
// changes.
void control_set_act();

}  // namespace duvo
