// The walk guard over stat and realpath.
#include "platform/walk_guard.h"

#include <stdlib.h>
#include <sys/stat.h>

#include "platform/drives_host.h"
#include "platform/host_io.h"

using namespace weft_host;

namespace {

// Whether a link (its host path) leads out of the tree to a folder that is
// not its own ancestor.
bool LeadsOutward(const std::string& host, const std::string& startReal) {
  std::string target = RealHostPath(host);
  if (target.empty() || startReal.empty()) return false;
  if (IsWithinHostFolder(target, startReal)) return false;
  std::string where = RealHostPath(HostParent(host));
  return !where.empty() && !IsWithinHostFolder(where, target);
}

}  // namespace

WalkGuard::WalkGuard(const char* start) {
  std::string host;
  struct stat st;
  if (!HostOfPath(start, &host)) return;
  startReal_ = RealHostPath(host);
  if (stat(host.empty() ? "/" : host.c_str(), &st) == 0) entered_.insert({st.st_dev, st.st_ino});
}

bool WalkGuard::Enter(const char* path, uint32_t attributes) {
  std::string host;
  struct stat st;
  if (!HostOfPath(path, &host) || stat(host.empty() ? "/" : host.c_str(), &st) != 0 ||
      !S_ISDIR(st.st_mode)) {
    return false;
  }
  if ((attributes & kAttrReparsePoint) && !LeadsOutward(host, startReal_)) return false;
  if (entered_.insert({st.st_dev, st.st_ino}).second) return true;
  ++metAgain_;
  return false;
}
