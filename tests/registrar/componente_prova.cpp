// A component for the registration tests: its entry points append a line to the file
// named by VORDAN_PROVA_MARCA, so the test sees that (and how often) they ran.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
std::int32_t marca(const char* testo) {
  const char* file = std::getenv("VORDAN_PROVA_MARCA");
  if (!file) return 1;
  std::FILE* f = std::fopen(file, "a");
  if (!f) return 1;
  std::fputs(testo, f);
  std::fclose(f);
  return 0;
}
}  // namespace

extern "C" std::int32_t DllRegisterServer() { return marca("registrato\n"); }
extern "C" std::int32_t DllUnregisterServer() { return marca("deregistrato\n"); }
