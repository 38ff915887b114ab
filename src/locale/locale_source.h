#pragma once
// Where components reach the run's locale manager. The game manager owns it but sits above
// this library, so it installs a source at its creation; the source answers null while there
// is no game manager or it has no locale manager.
#include <functional>

namespace yoink {

class LocaleManager;

using LocaleManagerSource = std::function<LocaleManager*()>;
// An empty source (the default) answers null.
void setLocaleManagerSource(LocaleManagerSource source);
LocaleManager* currentLocaleManager();

}  // namespace yoink
