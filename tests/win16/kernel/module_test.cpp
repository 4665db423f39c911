#include <gtest/gtest.h>

#include "win16/kernel/module.h"

namespace {

const Win16Module kModule = {"NIGHTFOG", "SCRNSAVE : Vesko(small)", nullptr, 0, nullptr,
                             nullptr,    0,                         nullptr, 0};

TEST(ModuleRecord, AnswersOnlyForTheRegisteredInstance) {
  HINSTANCE instance = win16::RegisterLoadedModule(kModule);
  ASSERT_NE(instance, 0);
  EXPECT_EQ(win16::ModuleOf(instance), &kModule);
  EXPECT_EQ(win16::ModuleOf(0), nullptr);
  EXPECT_EQ(win16::ModuleOf(static_cast<HINSTANCE>(instance + 1)), nullptr);
}

}  // namespace
