// The message-filter hook chain: newest first, handed on with CallNextHookEx (3.1) or
// DefHookProc and the saved next hook (3.0), removal from either end.
#include <string>
#include <vector>

#include "tests/win16/user/user_fixture.h"

namespace nightfog_test {
namespace {

struct HookCall {
  char hook;
  short code;
  UINT message;
};

// Hook procedures are plain functions without access to the fixture, so the record and the
// settings below are shared at file level and reset in SetUp.
std::vector<HookCall>& Calls() {
  static std::vector<HookCall> calls;
  return calls;
}

// What each test hook does after recording the call.
HHOOK handleA = 0, handleB = 0;
// B's link to the hook before it, as returned by SetWindowsHook; it must be set before B hands on
// in the Legacy way.
FARPROC nextOfB = 0;
LRESULT answerOfA = 0;
enum class HandOn { Not, Ex, Legacy };
HandOn bHandsOn = HandOn::Not;

void Record(char hook, short code, LPARAM lParam) {
  const MSG* msg = static_cast<const MSG*>(LParamToPointer(lParam));
  // A null record is noted as message 0 and not read.
  Calls().push_back({hook, code, msg != nullptr ? msg->message : static_cast<UINT>(0)});
}

// A does not hand on, so the chain ends here and its answer becomes the result for any hook that
// called it.
LRESULT HookA(short code, WPARAM, LPARAM lParam) {
  Record('A', code, lParam);
  return answerOfA;
}

// B returns what the next hook answered, so A's answer reaches the caller of the filter through B.
// Without handing on, B answers 0 and A does not run.
LRESULT HookB(short code, WPARAM wParam, LPARAM lParam) {
  Record('B', code, lParam);
  switch (bHandsOn) {
    case HandOn::Ex:
      return CallNextHookEx(handleB, code, wParam, lParam);
    case HandOn::Legacy:
      // DefHookProc takes the address of the saved hook, not its value.
      return DefHookProc(code, wParam, lParam, &nextOfB);
    case HandOn::Not:
      break;
  }
  return 0;
}

class HookTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    Calls().clear();
    answerOfA = 0;
    bHandsOn = HandOn::Not;
    procA = MakeProcInstance(HookA, 0);
    procB = MakeProcInstance(HookB, 0);
  }

  // One letter for each call in the order they came, so "BA" means B ran first.
  std::string Order() {
    std::string order;
    for (const HookCall& call : Calls()) order.push_back(call.hook);
    return order;
  }

  // Offers a key message to the chain; the result is TRUE when the chain's answer is nonzero.
  BOOL Filter(short code = 7) {
    MSG msg{};
    msg.message = WM_KEYDOWN;
    return CallMsgFilter(&msg, code);
  }

  FARPROC procA = 0, procB = 0;
};

TEST_F(HookTest, NewestHookRunsFirstAndHandsOnToTheNext) {
  handleA = SetWindowsHookEx(WH_MSGFILTER, procA, 0, 0);
  handleB = SetWindowsHookEx(WH_MSGFILTER, procB, 0, 0);
  ASSERT_NE(handleA, 0u);
  ASSERT_NE(handleB, handleA);

  bHandsOn = HandOn::Ex;
  answerOfA = 1;
  // B passes on A's answer of 1, so the filter reports the message as consumed.
  EXPECT_TRUE(Filter());
  EXPECT_EQ(Order(), "BA");
  for (const HookCall& call : Calls()) {
    EXPECT_EQ(call.code, 7);
    EXPECT_EQ(call.message, static_cast<UINT>(WM_KEYDOWN)) << "the hook reads the message record";
  }

  Calls().clear();
  bHandsOn = HandOn::Not;
  EXPECT_FALSE(Filter()) << "B answers 0 and does not hand on";
  EXPECT_EQ(Order(), "B");

  EXPECT_TRUE(UnhookWindowsHookEx(handleB));
  // A handle can be removed once; the second try reports failure and leaves A in place.
  EXPECT_FALSE(UnhookWindowsHookEx(handleB));
  Calls().clear();
  EXPECT_TRUE(Filter());
  EXPECT_EQ(Order(), "A");
  EXPECT_EQ(CallNextHookEx(handleA, 0, 0, 0), 0) << "nothing after the last hook";
  EXPECT_TRUE(UnhookWindowsHookEx(handleA));
  EXPECT_FALSE(Filter());
}

TEST_F(HookTest, WindowsThreeHooksChainThroughTheSavedNextHook) {
  EXPECT_EQ(SetWindowsHook(WH_MSGFILTER, procA), 0u) << "no hook before the first";
  // SetWindowsHook returns the hook that was newest until now, which B needs in order to hand on.
  nextOfB = SetWindowsHook(WH_MSGFILTER, procB);
  EXPECT_EQ(nextOfB, procA);
  bHandsOn = HandOn::Legacy;
  answerOfA = 1;
  EXPECT_TRUE(Filter(0));
  EXPECT_EQ(Order(), "BA");

  // Once A is gone, B's saved next hook leads nowhere.
  EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, procA));
  Calls().clear();
  // A would still answer 1, so FALSE shows that it was not reached through the saved link.
  EXPECT_FALSE(Filter(0));
  EXPECT_EQ(Order(), "B");
  EXPECT_TRUE(UnhookWindowsHook(WH_MSGFILTER, procB));
  EXPECT_FALSE(UnhookWindowsHook(WH_MSGFILTER, procB));
  Calls().clear();
  EXPECT_FALSE(Filter(0));
  EXPECT_TRUE(Calls().empty());
}

TEST_F(HookTest, OnlyMessageFilterHooksOfHookProceduresAreTaken) {
  constexpr short kKeyboardHook = 2;
  EXPECT_EQ(SetWindowsHookEx(kKeyboardHook, procA, 0, 0), 0u);
  EXPECT_EQ(SetWindowsHookEx(WH_MSGFILTER, 0x12345678, 0, 0), 0u) << "not a procedure instance";
  EXPECT_EQ(SetWindowsHook(kKeyboardHook, procA), 0u);
  // The refused calls must not have left anything in the chain.
  EXPECT_FALSE(Filter());
  EXPECT_FALSE(CallMsgFilter(nullptr, 0));
}

}  // namespace
}  // namespace nightfog_test
