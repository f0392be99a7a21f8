// Marks a gauge module's own namespace in its headers (namespace VK_MODULE_LOCAL navcomplex {):
// everything declared there is defined in the module itself, whose symbols are hidden (see
// vk_module_code). Told so at the declaration, the compiler reaches the module's variables
// directly; otherwise a variable defined in another source file of the module is reached through
// its GOT entry natively, one instruction more at each use. The Windows compilers reach a DLL's
// own variables directly anyway.
#pragma once

#if defined(__ELF__)
#define VK_MODULE_LOCAL [[gnu::visibility("hidden")]]
#else
#define VK_MODULE_LOCAL
#endif
