#pragma once
// The other platform's bridge: every request does nothing.
#include "flow/PhoneInterface.h"

class IphoneInterface : public PhoneInterface {
    BROADSIDE_NO_HANDLERS(IphoneInterface, PhoneInterface)
};
