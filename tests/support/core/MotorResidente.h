#pragma once
// Under ThreadSanitizer the embedded engine must stay loaded until the test
// process ends: the client library unloads it at exit, and the runtime aborts
// when a library named in a suppression is unloaded. Elsewhere this does nothing.

#if defined(__SANITIZE_THREAD__)
#include <dlfcn.h>
#endif

inline void ManterMotorCarregado()
{
#if defined(__SANITIZE_THREAD__)
    dlopen(RUVO_FIREBIRD_ENGINE, RTLD_NOW | RTLD_NODELETE);
#endif
}
