#include "platform/web/WebStorage.h"

#include <emscripten.h>

namespace platform::web {

namespace {
// The page's broadsidePersist (broadside-page.js) runs FS.syncfs, one at a time.
EM_JS(void, broadside_persist, (), {
    if (Module.broadsidePersist) Module.broadsidePersist();
});
}  // namespace

void PersistData() { broadside_persist(); }

}  // namespace platform::web
