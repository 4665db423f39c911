#include "win16/launcher/launcher.h"

#include <cstdio>
#include <memory>
#include <string>

#include "win16/gdi/png.h"
#include "win16/gdi/trace.h"
#include "win16/kernel/config.h"
#include "win16/launcher/display_choice.h"
#include "win16/launcher/launch_options.h"
#include "win16/user/launch_hooks.h"
#include "win16/user/user.h"

namespace {

using win16::launcher::LaunchOptions;

constexpr int kUsageStatus = 2;
constexpr UINT kFrameTimerId = 200;
// What WinMain gets as previous instance when another one runs: any nonzero handle.
constexpr HINSTANCE kPreviousInstance{0xFFF0};

void Complain(const std::string& message) { std::fprintf(stderr, "nightfog: %s\n", message.c_str()); }

// Ends the run as closing would: the saver window goes, its WM_DESTROY quits.
void EndRun() {
  HWND saver = win16::SaverWindow();
  if (IsWindow(saver)) DestroyWindow(saver);
}

class Snapshot {
 public:
  explicit Snapshot(std::string path) : path_(std::move(path)) {}
  bool Wanted() const { return !path_.empty(); }
  void Take() {
    taken_ = true;
    if (!win16::WritePng(win16::CurrentScreen(), path_.c_str())) {
      Complain("cannot write the snapshot " + path_);
    }
  }
  bool Taken() const { return taken_; }

 private:
  std::string path_;
  bool taken_ = false;
};

}  // namespace

int Win16Launch(int argc, char** argv, const Win16Module& module) {
  LaunchOptions options;
  std::string error;
  if (!win16::launcher::ParseLaunchOptions(argc, argv, &options, &error)) {
    Complain(error);
    return kUsageStatus;
  }
  if (options.help) {
    std::fputs(win16::launcher::HelpText().c_str(), stdout);
    return 0;
  }
  if (!options.windowsDirectory.empty()) win16::SetWindowsDirectory(options.windowsDirectory);
  win16::launcher::SettleDesktopOptions(&options);
  win16::launcher::ApplySettingFlags(options.desktop);

  std::unique_ptr<win16::Display> display = win16::launcher::OpenDisplay(options, &error);
  if (display == nullptr) {
    Complain(error);
    return kUsageStatus;
  }
  win16::SetCurrentDisplay(std::move(display));
  win16::launcher::GrabWhenPasswordProtected(options);

  std::unique_ptr<FILE, int (*)(FILE*)> traceFile(nullptr, std::fclose);
  std::unique_ptr<win16::FileTrace> trace;
  if (!options.tracePath.empty()) {
    traceFile.reset(std::fopen(options.tracePath.c_str(), "w"));
    if (traceFile == nullptr) {
      Complain("cannot write the trace " + options.tracePath);
      return kUsageStatus;
    }
    trace = std::make_unique<win16::FileTrace>(traceFile.get());
    win16::SetSaverWindowTrace(trace.get());
  }

  Snapshot snapshot(options.snapshotPath);
  if (snapshot.Wanted()) win16::SetLastWindowLeavingHook([&snapshot] { snapshot.Take(); });
  if (options.frames) {
    uint32_t wanted = *options.frames;
    auto ticks = std::make_shared<uint32_t>(0);
    win16::SetDispatchObserver([wanted, ticks](const MSG& msg) {
      if (msg.message != WM_TIMER || msg.wParam != kFrameTimerId ||
          msg.hwnd != win16::SaverWindow() || msg.hwnd == 0) {
        return;
      }
      if (++*ticks == wanted) EndRun();
    });
  }
  if (options.untilMs) win16::SetRunDeadline(*options.untilMs, EndRun);

  HINSTANCE instance = win16::RegisterLoadedModule(module);
  HINSTANCE previous = win16::IsAnotherInstanceRunning(module.residentName) ? kPreviousInstance : 0;
  std::string commandLine = options.commandLine;
  short status = module.winMain(instance, previous, commandLine.data(), SW_SHOWNORMAL);

  if (snapshot.Wanted() && !snapshot.Taken()) snapshot.Take();
  win16::ResetLaunchHooks();
  if (traceFile != nullptr) std::fflush(traceFile.get());
  win16::launcher::FinishDesktopRun(options.desktop);
  return status;
}
