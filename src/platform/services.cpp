/*
 * Holds the one Services object, built on the first call and shared by all callers.
 */
#include "platform/services.h"

namespace yoink::platform {

Services& services() {
    static Services s;
    return s;
}

}  // namespace yoink::platform
