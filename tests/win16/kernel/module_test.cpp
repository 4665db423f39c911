/*
 * Registers one fixed module record and looks it up again by instance handle, by name and by file
 * path. Each test registers the record itself, so none needs another to have run first.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/handle_expectations.h"
#include "win16/kernel/kernel.h"
#include "win16/kernel/module.h"

namespace {

const Win16Module kModule = {"NIGHTFOG", "SCRNSAVE : Vesko(small)", nullptr, 0, nullptr,
                             nullptr,    0,                         nullptr, 0, nullptr};

TEST(ModuleRecord, AnswersOnlyForTheRegisteredInstance) {
  HINSTANCE instance = win16::RegisterLoadedModule(kModule);
  ASSERT_NE(instance, 0);
  EXPECT_EQ(win16::ModuleOf(instance), &kModule);
  EXPECT_EQ(win16::ModuleOf(0), nullptr);
  // The neighbouring handle value shows that the look-up compares the handle and does not accept
  // just any nonzero one.
  EXPECT_EQ(win16::ModuleOf(HINSTANCE(HandleValue(instance) + 1)), nullptr);
}

TEST(ModuleRecord, ModuleHandleByResidentName) {
  HINSTANCE instance = win16::RegisterLoadedModule(kModule);
  EXPECT_EQ(GetModuleHandle("NIGHTFOG"), instance);
  EXPECT_EQ(GetModuleHandle("nightfog"), instance);
  EXPECT_EQ(GetModuleHandle("PENWIN"), 0);
  EXPECT_EQ(GetModuleHandle(nullptr), 0);
}

// The pen system is not installed: its look-up finds nothing, the program skips it.
TEST(ModuleRecord, PenRegistrationIsNotFound) {
  HINSTANCE instance = win16::RegisterLoadedModule(kModule);
  EXPECT_EQ(GetProcAddress(0, "RegisterPenApp"), 0u);
  // The inner call gives 0, so this is the look-up a program makes when it does not check the
  // module handle first.
  EXPECT_EQ(GetProcAddress(GetModuleHandle("PENWIN"), "RegisterPenApp"), 0u);
  EXPECT_EQ(GetProcAddress(instance, "RegisterPenApp"), 0u);
}

TEST(ModuleRecord, FileNameIsTheRunningExecutable) {
  HINSTANCE instance = win16::RegisterLoadedModule(kModule);
  char buffer[512];
  short n = GetModuleFileName(instance, buffer, sizeof buffer);
  ASSERT_GT(n, 0);
  std::string path(buffer, n);
  EXPECT_EQ(path.substr(path.rfind('/') + 1), "kernel_module_test");
  char small[5] = "####";
  // Size 3 leaves room for two characters and the terminator, and the terminator is not counted in
  // the result.
  EXPECT_EQ(GetModuleFileName(instance, small, 3), 2);
  EXPECT_EQ(std::string(small), path.substr(0, 2));
  EXPECT_EQ(GetModuleFileName(HINSTANCE(HandleValue(instance) + 1), buffer, sizeof buffer), 0);
}

}  // namespace
