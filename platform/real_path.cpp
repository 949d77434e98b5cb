// Real paths over realpath.
#include "platform/real_path.h"

#include "platform/drives.h"
#include "platform/host_io.h"

namespace {

// The real host path of a Windows path; empty when it has none.
std::string RealHost(const char* path) {
  std::string host;
  if (!path || !HostPath(path, &host)) return "";
  return weft_host::RealHostPath(host);
}

}  // namespace

std::string GetRealPath(const char* path) {
  std::string real = RealHost(path);
  std::string shown;
  if (real.empty() || !WindowsPath(real.c_str(), &shown)) return "";
  return shown;
}

bool LiesInsideFolder(const char* path, const char* folder) {
  std::string real = RealHost(path);
  std::string realFolder = RealHost(folder);
  return !real.empty() && !realFolder.empty() && real != realFolder &&
         weft_host::IsWithinHostFolder(real, realFolder);
}
