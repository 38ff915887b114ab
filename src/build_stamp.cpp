// The executable's own build stamp (rebuilt with every build; nothing else includes it).
#include "build_stamp.h"

#include "engine/app/application.h"

namespace yoink {
void applyBuildStamp() { app::setBuildStamp(YOINK_BUILD_DAYS, YOINK_BUILD_REVISION); }
}  // namespace yoink
