// The executable's third-party notices (packaging/notices.py writes the header at build time).
#include "third_party_notices.h"

#include "engine/app/application.h"

namespace yoink {
void applyThirdPartyNotices() { app::setThirdPartyNotices(kThirdPartyNotices); }
}  // namespace yoink
