#include "platform/backend/sdl_gl/KeepLibrariesLoaded.h"

#include <dlfcn.h>
#include <link.h>

namespace rl {

void KeepLibrariesLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // Opening a loaded library again with RTLD_NODELETE only marks it; RTLD_NOLOAD loads nothing.
            if (info->dlpi_name && *info->dlpi_name)
                if (void* handle = dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
                    dlclose(handle);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace rl
