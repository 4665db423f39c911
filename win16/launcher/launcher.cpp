#include "win16/launcher/launcher.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "win16/display/display_lost.h"
#include "win16/kernel/config.h"
#include "win16/kernel/kernel.h"
#include "win16/kernel/exit_status.h"
#include "win16/kernel/output_file.h"
#include "win16/launcher/display_choice.h"
#include "win16/launcher/idle_launch.h"
#include "win16/launcher/instance_scope.h"
#include "win16/launcher/launch_options.h"
#include "win16/launcher/run_outputs.h"
#include "win16/launcher/setting_flags.h"
#include "win16/launcher/started_program_options.h"
#include "win16/user/launch_hooks.h"
#include "win16/user/user.h"

namespace {

using win16::launcher::LaunchOptions;

constexpr short kClassNameSize = 256;
// What WinMain gets as previous instance when another one runs: any nonzero handle.
constexpr HINSTANCE kPreviousInstance{0xFFF0};

std::string ProgramName() { return program_invocation_short_name; }

void Complain(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), message.c_str());
}

bool IsOfClass(HWND window, LPCSTR className) {
  char name[kClassNameSize] = "";
  return window != 0 && GetClassName(window, name, kClassNameSize) > 0 &&
         lstrcmpi(name, className) == 0;
}

// Ends the run as closing would: the program's main windows go, and with them its loop.
void EndRun(LPCSTR mainClass) {
  if (mainClass == nullptr) return;
  // The quit comes first: a window that asks something as it is destroyed (a dialog on
  // its deactivation) gets its answer from it, and the run ends rather than waits.
  PostQuitMessage(0);
  while (HWND window = FindWindow(mainClass, nullptr)) {
    if (!DestroyWindow(window)) break;
  }
}

// How to run without a display server, for the message that finds none: a command that ends
// (a headless run without --frames or --until goes on until it is killed) and leaves a
// picture of what it showed.
std::string HeadlessHint(const Win16LaunchDescription* program) {
  // The program's path as it was called, so that the command works as shown.
  std::string hint = std::string("run headless: ") + program_invocation_name + " --headless";
  hint += program != nullptr && program->frameTimerId != 0 ? " --frames 100" : " --until 5000";
  hint += std::string(" --snapshot ") + program_invocation_short_name + ".png";
  if (program != nullptr && program->runCommandCount > 0) hint += std::string(" ") + program->runCommands[0];
  return hint;
}

int Launch(int argc, char** argv, const Win16Module& module) {
  const Win16LaunchDescription* program = module.launch;
  LaunchOptions options;
  std::string error;
  if (!win16::launcher::ParseLaunchOptions(argc, argv, program, &options, &error)) {
    Complain(error);
    std::fputs(win16::launcher::UsageText(ProgramName(), program).c_str(), stderr);
    return win16::kExitRefused;
  }
  if (options.help) {
    std::fputs(win16::launcher::HelpText(ProgramName(), program).c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("%s %s\n", ProgramName().c_str(), program != nullptr ? program->version : "");
    return 0;
  }
  if (!options.windowsDirectory.empty()) win16::SetWindowsDirectory(options.windowsDirectory);
  // The module names the Windows directory; the watcher, a process of its own, needs
  // nothing else of the program.
  HINSTANCE instance = win16::RegisterLoadedModule(module);
  if (options.idle) return win16::launcher::StartIdleWatcher(options, program, argv);
  win16::SetStartedProgramOptions(
      win16::launcher::StartedProgramOptions(options, win16::GetWindowsDirectoryPath()));
  if (program != nullptr) win16::launcher::ApplySettingValues(*program, instance, options.settings);

  // A display that cannot go on reports it; the run then ends here, its outputs finished.
  win16::SetDisplayLostHandler(win16::launcher::EndLostRun);
  std::unique_ptr<win16::Display> display =
      win16::launcher::OpenDisplay(options, program, HeadlessHint(program), &error);
  if (display == nullptr) {
    if (win16::AnyOutputFailed()) return win16::kExitOutputFailed;  // already said
    Complain(error);
    return win16::kExitRefused;
  }
  win16::SetCurrentDisplay(std::move(display));
  // Only a full-screen run grabs: in hack mode the daemon owns the input, and a window of
  // its own must not hold the desktop.
  bool fullScreen = !options.headless && !options.server.HackMode() && !options.server.InAWindow();
  if (fullScreen && program != nullptr && win16::launcher::GrabSwitchIsOn(*program, instance)) {
    win16::CurrentDisplay().SetGrab(true);
  }

  LPCSTR mainClass = program != nullptr ? program->mainWindowClass : nullptr;
  win16::ReportOversizeWritesAsErrors();
  win16::launcher::TraceOutput trace;
  if (!options.tracePath.empty() && !trace.Open(options.tracePath, mainClass, &error)) {
    win16::ReportOutputFailure("the trace", options.tracePath, error);
    return win16::kExitOutputFailed;
  }
  win16::launcher::WatchTrace(&trace);

  win16::launcher::SnapshotOutput snapshot(options.snapshotPath);
  if (snapshot.Wanted()) win16::SetLastWindowLeavingHook([&snapshot] { snapshot.Take(); });
  // The frame timer's ticks: what --frames counts and what the -fps overlay shows.
  bool showsFrameRate = options.server.showFrameRate && !options.headless;
  if ((options.frames || showsFrameRate) && program != nullptr) {
    std::optional<uint32_t> wanted = options.frames;
    UINT frameTimer = program->frameTimerId;
    auto ticks = std::make_shared<uint32_t>(0);
    win16::SetDispatchObserver([wanted, frameTimer, mainClass, ticks, showsFrameRate](const MSG& msg) {
      if (msg.message != WM_TIMER || msg.wParam != frameTimer || !IsOfClass(msg.hwnd, mainClass)) {
        return;
      }
      if (showsFrameRate) win16::CurrentDisplay().FrameTicked();
      if (++*ticks == wanted) EndRun(mainClass);
    });
  }
  if (options.untilMs) win16::SetRunDeadline(*options.untilMs, [mainClass] { EndRun(mainClass); });

  bool sharesTheDesktop = win16::launcher::SharesTheDesktop(options);
  if (sharesTheDesktop) win16::SetDesktopName(win16::launcher::DesktopNameOfTheEnvironment(options));
  HINSTANCE previous =
      sharesTheDesktop && win16::IsAnotherInstanceRunning(module.residentName) ? kPreviousInstance : 0;
  std::string commandLine = options.commandLine;
  short status = module.winMain(instance, previous, commandLine.data(), SW_SHOWNORMAL);

  if (snapshot.Wanted() && !snapshot.Taken()) snapshot.Take();
  win16::ResetLaunchHooks();
  trace.Finish();
  win16::launcher::FinishServerRun(options.server);
  return win16::launcher::FinishOutputs(status);
}

}  // namespace

int Win16Launch(int argc, char** argv, const Win16Module& module) {
  // Memory that runs out anywhere in the run (a huge settings file, a large screen) ends
  // it as Windows ends a task that cannot go on: the message, then the fatal status.
  try {
    return Launch(argc, argv, module);
  } catch (const std::bad_alloc&) {
    FatalAppExit(0, "Out of memory: the run cannot go on.");
  }
  return 0;
}
