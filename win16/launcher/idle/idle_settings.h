// What the desktop's idle timer reads from WIN.INI: [windows] ScreenSaveActive and
// ScreenSaveTimeOut (seconds), and a watch on the Windows directory that tells when
// the file was written, replaced or removed, also when the folder itself goes and
// comes back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace win16::launcher {

struct IdleSettings {
  bool active = true;
  uint32_t timeoutSeconds = 0;
  bool operator==(const IdleSettings&) const = default;
};

// Read afresh from the disk (the profile cache forgets what it held).
IdleSettings ReadIdleSettings();

class ProfileWatch {
 public:
  ProfileWatch() = default;
  ~ProfileWatch();
  ProfileWatch(const ProfileWatch&) = delete;
  ProfileWatch& operator=(const ProfileWatch&) = delete;

  // Watches the Windows directory (also while it is missing); false with the reason.
  bool Open(std::string* error);
  int Descriptor() const { return fd_; }
  // Reads the pending notices; true when one was about WIN.INI.
  bool ProfileChanged();

 private:
  bool Arm();

  int fd_ = -1;
  std::string directory_;
  int folderWatch_ = -1;  // the Windows directory's own watch, -1 while it is missing
  std::vector<int> watches_;
};

}  // namespace win16::launcher
