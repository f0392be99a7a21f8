// What the stand-in does when a thread faults on Windows: it prints the fault and the faulting
// thread's frames, each as a module and offset (for addr2line), and ends the process with
// status 3. Without it the system starts its debugger on the fault, which waits for a person:
// a crash of a module under test would hang its test instead of failing it.
//
// The report is made with the fault's own thread stopped where it faulted, possibly holding the
// process heap's lock, so it allocates nothing: text is formatted on the stack and written
// straight to the standard error handle.
#include "crash_report.h"

#if defined(_WIN32)

#include <windows.h>
#include <psapi.h>

#include <cstdarg>
#include <cstdio>

namespace simhost {
namespace {

void Write(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (n <= 0) return;
  DWORD written = 0;
  const DWORD length = n < static_cast<int>(sizeof text) ? static_cast<DWORD>(n) : sizeof text - 1;
  ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), text, length, &written, nullptr);
}

// "module+0xOFFSET" for an address inside a mapped module's executable pages; false elsewhere.
// Asks only the memory manager: the loader's lock may be held by a thread the fault stopped.
bool WriteCodeAddress(const char* prefix, uintptr_t address) {
  MEMORY_BASIC_INFORMATION region;
  if (::VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof region) == 0 ||
      region.Type != MEM_IMAGE || region.State != MEM_COMMIT ||
      (region.Protect & (PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE |
                         PAGE_EXECUTE_WRITECOPY)) == 0) {
    return false;
  }
  char path[MAX_PATH] = "?";
  ::GetMappedFileNameA(::GetCurrentProcess(), region.AllocationBase, path, sizeof path);
  const char* name = path;
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '\\' || *p == '/') name = p + 1;
  }
  Write("%s%s+0x%llx\n", prefix, name,
        static_cast<unsigned long long>(address -
                                        reinterpret_cast<uintptr_t>(region.AllocationBase)));
  return true;
}

LONG WINAPI Report(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD* record = info->ExceptionRecord;
  Write("simhost: fault 0x%08lx at 0x%llx in thread %lu", record->ExceptionCode,
        static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(record->ExceptionAddress)),
        ::GetCurrentThreadId());
  if (record->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2) {
    Write(" (%s 0x%llx)", record->ExceptionInformation[0] == 0 ? "reading" : "writing",
          static_cast<unsigned long long>(record->ExceptionInformation[1]));
  }
  Write("\n");
  // The fault's place, then every word on the thread's stack that points into a module's code:
  // the return addresses among them are its callers (with some stale ones between).
  if (!WriteCodeAddress("  at ", reinterpret_cast<uintptr_t>(record->ExceptionAddress))) {
    Write("  at an address outside every module\n");
  }
#if defined(_M_X64) || defined(__x86_64__)
  const uintptr_t top = static_cast<uintptr_t>(info->ContextRecord->Rsp);
#else
  const uintptr_t top = static_cast<uintptr_t>(info->ContextRecord->Esp);
#endif
  MEMORY_BASIC_INFORMATION stack;
  if (::VirtualQuery(reinterpret_cast<const void*>(top), &stack, sizeof stack) != 0) {
    const uintptr_t end = reinterpret_cast<uintptr_t>(stack.BaseAddress) + stack.RegionSize;
    int shown = 0;
    for (uintptr_t p = top & ~(sizeof(uintptr_t) - 1); p + sizeof(uintptr_t) <= end && shown < 64;
         p += sizeof(uintptr_t)) {
      if (WriteCodeAddress("  ", *reinterpret_cast<const uintptr_t*>(p))) ++shown;
    }
  }
  ::TerminateProcess(::GetCurrentProcess(), 3);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void InstallCrashReport() {
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  ::SetUnhandledExceptionFilter(&Report);
}

}  // namespace simhost

#else

namespace simhost {
// Elsewhere a fault ends the process by its signal, which the test runner reports.
void InstallCrashReport() {}
}  // namespace simhost

#endif
