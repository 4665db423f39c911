/*
 * Exercises the scene tree's node: its doubly linked child list, its ownership of shape and
 * transform, destruction, cloning and delayed disposal. The list tests link named nodes and read
 * them back by walking the links. Probe shapes and transforms write to a log when they are
 * destroyed, which shows when and in what order objects die. A parent deletes its children, so
 * linked nodes come from new, and a node taken out again goes into a unique_ptr.
 */
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "motion/fixed_transform.h"
#include "motion/rotate_transform.h"
#include "scene/coordinates.h"
#include "shapes/shape_ball.h"
#include "tests/scene/probes.h"
#include "tests/support/dynamic_type.h"

namespace {

using Events = std::vector<std::string>;

// Child names in visiting order.
std::vector<std::string> Children(const CCoordinates& node) {
  std::vector<std::string> names;
  for (const CCoordinates* c = node.GetFirstChild(); c; c = node.GetNextChild(c)) {
    names.push_back(c->GetName());
  }
  return names;
}

// The result has no owner until it is linked to a parent.
CCoordinates* Named(const char* name) {
  auto* node = new CCoordinates();
  node->SetName(name);
  return node;
}

TEST(Coordinates, DefaultNodeHasItsOwnFixedTransformAndNothingElse) {
  CCoordinates node;
  EXPECT_STREQ(node.GetName(), "CCoordinates");
  EXPECT_EQ(node.GetScale().x, 1.0);
  EXPECT_EQ(node.GetScale().z, 1.0);
  ASSERT_NE(node.GetTransform(), nullptr);
  EXPECT_EQ(nightfog_test::DynamicType(*node.GetTransform()), typeid(CFixedTransform));
  EXPECT_EQ(node.GetTransform()->owner, &node);
  EXPECT_EQ(node.GetShape(), nullptr);
  EXPECT_EQ(node.GetFirstChild(), nullptr);
  EXPECT_EQ(node.GetParent(), nullptr);
  // Without a parent Detach() changes nothing and still returns the node, while removing from an
  // empty list gives null.
  EXPECT_EQ(node.Detach(), &node);
  EXPECT_EQ(node.RemoveHead(), nullptr);
  EXPECT_EQ(node.RemoveTail(), nullptr);
}

TEST(Coordinates, FullConstructorPlacesThroughTheNewTransform) {
  // The node takes ownership; this pointer is kept only for the checks.
  auto* transform = new CRotateTransform(CAngle(0, 0, -5));
  CCoordinates node("Rolling Ball", new CShapeBall(30.0), transform, CVector(1, 2, 3),
                    CAngle(4, 5, 6));
  EXPECT_STREQ(node.GetName(), "Rolling Ball");
  EXPECT_EQ(node.GetTransform(), transform);
  EXPECT_EQ(transform->owner, &node);
  EXPECT_EQ(transform->position.z, 3.0);
  EXPECT_EQ(transform->angle.y, 5.0);  // replaces the motion's own start angle
  EXPECT_NE(node.GetShape(), nullptr);

  // An explicit null stays null: unlike the default constructor, this one makes no
  // CFixedTransform, and the position passed in has no transform to go to.
  const CCoordinates bare("Bare", nullptr, nullptr, CVector(1, 2, 3), CAngle());
  EXPECT_EQ(bare.GetTransform(), nullptr);
}

TEST(Coordinates, AddHeadVisitsTheLastAddedFirst) {
  CCoordinates parent;
  CCoordinates* first = Named("first");
  CCoordinates* second = Named("second");
  CCoordinates* third = Named("third");
  parent.AddHead(first);
  parent.AddHead(second);
  parent.AddHead(third);
  EXPECT_EQ(Children(parent), (std::vector<std::string>{"third", "second", "first"}));
  // The outer links at both ends must be null, since walks in either direction stop on null.
  EXPECT_EQ(third->GetPreviousSibling(), nullptr);
  EXPECT_EQ(first->GetNextSibling(), nullptr);
  EXPECT_EQ(parent.GetLastChild(), first);
  EXPECT_EQ(second->GetParent(), &parent);
  EXPECT_EQ(second->GetPreviousSibling(), third);
}

TEST(Coordinates, AddTailVisitsInOrderOfAdding) {
  CCoordinates parent;
  CCoordinates* a = Named("a");
  parent.AddTail(a);
  parent.AddTail(Named("b"));
  EXPECT_EQ(Children(parent), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(parent.GetFirstChild(), a);
  EXPECT_EQ(parent.GetLastChild()->GetPreviousSibling(), a);
}

struct DetachCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  int children;
  int detached;  // index in visiting order
  std::vector<std::string> remaining;
};

class Detach : public testing::TestWithParam<DetachCase> {};

TEST_P(Detach, UnlinksAndKeepsTheListWhole) {
  const DetachCase& c = GetParam();
  CCoordinates parent;
  std::vector<CCoordinates*> nodes;
  // Runs from the last letter to the first because AddHead() puts each node in front. With three
  // children the visiting order becomes a, b, c, and nodes[0] is a.
  for (int i = c.children - 1; i >= 0; --i) {
    // The pointer passed in belongs to a temporary string, so this relies on the node keeping its
    // own copy of the name.
    nodes.insert(nodes.begin(), Named(std::string(1, static_cast<char>('a' + i)).c_str()));
    parent.AddHead(nodes.front());
  }
  // Once detached, the node is no longer deleted by parent, so the unique_ptr has to do it.
  std::unique_ptr<CCoordinates> gone(nodes[c.detached]->Detach());
  EXPECT_EQ(gone->GetParent(), nullptr);
  EXPECT_EQ(gone->GetNextSibling(), nullptr);
  EXPECT_EQ(gone->GetPreviousSibling(), nullptr);
  EXPECT_EQ(Children(parent), c.remaining);
  // Walk backwards too: the previous links must mirror the next links.
  std::vector<std::string> backwards;
  for (const CCoordinates* n = parent.GetLastChild(); n; n = n->GetPreviousSibling()) {
    backwards.insert(backwards.begin(), n->GetName());
  }
  EXPECT_EQ(backwards, c.remaining);
  // The OnlyChild case leaves no head to check.
  if (parent.GetFirstChild()) {
    EXPECT_EQ(parent.GetFirstChild()->GetPreviousSibling(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Detach,
    testing::Values(DetachCase{"OnlyChild", 1, 0, {}},
                    DetachCase{"FirstOfThree", 3, 0, {"b", "c"}},
                    DetachCase{"MiddleOfThree", 3, 1, {"a", "c"}},
                    DetachCase{"LastOfThree", 3, 2, {"a", "b"}}),
    [](const testing::TestParamInfo<DetachCase>& info) { return info.param.name; });

// Taking the only child from either end leaves an empty list, so that a child added
// next is both ends and nothing points at the node taken.
TEST(Coordinates, RemovingTheOnlyChildFromEitherEndEmptiesTheList) {
  using Remove = CCoordinates* (CCoordinates::*)();
  // Member pointers run the same checks for both ends, with a fresh parent each time.
  for (Remove remove : {&CCoordinates::RemoveHead, &CCoordinates::RemoveTail}) {
    CCoordinates parent;
    CCoordinates* only = Named("only");
    parent.AddTail(only);
    std::unique_ptr<CCoordinates> taken((parent.*remove)());
    EXPECT_EQ(taken.get(), only);
    EXPECT_EQ(parent.GetFirstChild(), nullptr);
    EXPECT_EQ(parent.GetLastChild(), nullptr);
    CCoordinates* next = Named("next");
    // Adding links the new node to the current ends, so a first or last pointer left on the
    // removed node would show up in the checks below.
    parent.AddTail(next);
    parent.AddHead(Named("head"));
    EXPECT_EQ(Children(parent), (std::vector<std::string>{"head", "next"}));
    EXPECT_EQ(parent.GetLastChild(), next);
    EXPECT_EQ(next->GetNextSibling(), nullptr);
  }
}

TEST(Coordinates, NamesKeepAtMostNineteenCharacters) {
  CCoordinates node;
  // Exactly 19 characters, the longest name that fits whole.
  node.SetName("Come On CShapePoint");
  EXPECT_STREQ(node.GetName(), "Come On CShapePoint");
  // Of these 25 letters, a to y, the first 19 remain, a to s.
  node.SetName("abcdefghijklmnopqrstuvwxy");
  EXPECT_STREQ(node.GetName(), "abcdefghijklmnopqrs");
}

TEST(Coordinates, SetTransformDestroysTheOldOneButNeverTheSameOne) {
  // Declared before the node so that it outlives the probes, which write to it while being
  // destroyed.
  ProbeLog log;
  CCoordinates node;
  auto* probe = new ProbeTransform("t", &log);
  // The default fixed transform is replaced here. It is no probe, so its end leaves no entry in
  // the log.
  node.SetTransform(probe);
  EXPECT_EQ(probe->owner, &node);
  // Deleting the transform here would leave the node with a dangling pointer; the empty log shows
  // that it lived on.
  node.SetTransform(probe);
  EXPECT_TRUE(log.events.empty());
  ASSERT_EQ(node.GetTransform(), probe);
  EXPECT_NE(node.SetPosition(CVector(1, 2, 3)), nullptr);
  EXPECT_EQ(probe->position.y, 2.0);  // written directly, not through the virtual setter
  EXPECT_EQ(node.SetAngle(CAngle(0, 9, 0))->y, 9.0);
  // Null destroys the old transform and leaves the node without one, so SetPosition() and
  // SetAngle() then return null.
  node.SetTransform(nullptr);
  EXPECT_EQ(log.events, Events{"~t"});
  EXPECT_EQ(node.SetPosition(CVector(1, 2, 3)), nullptr);
  EXPECT_EQ(node.SetAngle(CAngle()), nullptr);
}

TEST(Coordinates, ExchangesHandBackWithoutDestroying) {
  ProbeLog log;
  CCoordinates node;
  auto* shape = new ProbeShape("s", &log);
  node.SetShape(shape);
  // Ownership passes back to the caller, so the shape must be held here or it would leak.
  std::unique_ptr<CShape> previousShape(node.ExchangeShape(nullptr));
  EXPECT_EQ(previousShape.get(), shape);
  std::unique_ptr<CTransform> previousTransform(node.ExchangeTransform(nullptr));
  EXPECT_NE(previousTransform, nullptr);
  EXPECT_TRUE(log.events.empty());
  EXPECT_EQ(node.GetTransform(), nullptr);
}

TEST(Coordinates, DestructionGoesChildrenFirstThenTransformThenShape) {
  ProbeLog log;
  {
    // The inner block destroys root before the log is read.
    CCoordinates root("root", new ProbeShape("root shape", &log),
                      new ProbeTransform("root motion", &log), CVector(), CAngle());
    auto* a = new CCoordinates("a", new ProbeShape("a shape", &log), nullptr, CVector(), CAngle());
    a->AddHead(new CCoordinates("a1", new ProbeShape("a1 shape", &log),
                                new ProbeTransform("a1 motion", &log), CVector(), CAngle()));
    // b is added before a, so a ends up in front and is visited first.
    root.AddHead(new CCoordinates("b", new ProbeShape("b shape", &log), nullptr, CVector(), CAngle()));
    root.AddHead(a);
  }
  // Depth first in visiting order: a1 goes before a's own shape, then b, then root's parts. a and
  // b were given no transform, so only their shapes appear.
  EXPECT_EQ(log.events, (Events{"~a1 motion", "~a1 shape", "~a shape", "~b shape", "~root motion",
                                "~root shape"}));
}

TEST(Coordinates, CloneReversesChildrenAndCopiesShapeAndTransformNotNameOrScale) {
  CCoordinates original;
  original.SetName("original");
  original.SetScale(CVector(2, 2, 2));
  original.SetShape(new CShapeBall(30.0));
  original.SetTransform(new CRotateTransform(CAngle(0, 0, -5)));
  original.SetPosition(CVector(7, 8, 9));
  original.AddHead(Named("P"));
  original.AddHead(Named("Q"));  // visited Q, then P
  original.AddTail(Named("R"));  // visited Q, P, R
  std::unique_ptr<CCoordinates> copy(original.Clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->GetName(), "CCoordinates");
  EXPECT_EQ(copy->GetScale().x, 1.0);
  // The grandchildren's names would be lost in the same way: a copy at each level starts with the
  // default name.
  EXPECT_EQ(Children(*copy), (std::vector<std::string>{"CCoordinates", "CCoordinates",
                                                       "CCoordinates"}));
  ASSERT_NE(copy->GetShape(), nullptr);
  EXPECT_NE(copy->GetShape(), original.GetShape());
  EXPECT_EQ(nightfog_test::DynamicType(*copy->GetShape()), typeid(CShapeBall));
  ASSERT_NE(copy->GetTransform(), nullptr);
  EXPECT_EQ(nightfog_test::DynamicType(*copy->GetTransform()), typeid(CRotateTransform));
  EXPECT_EQ(copy->GetTransform()->position.z, 9.0);
  // The copied transform must point back to the copy, not to the node it was cloned from.
  EXPECT_EQ(copy->GetTransform()->owner, copy.get());
}

TEST(Coordinates, CloneOrderIsTheReverseOfTheOriginal) {
  CCoordinates original;
  CCoordinates* p = Named("P");
  CCoordinates* q = Named("Q");
  // Names do not survive cloning, so the x position marks each child: 1 for P, 2 for Q.
  p->SetPosition(CVector(1, 0, 0));
  q->SetPosition(CVector(2, 0, 0));
  original.AddHead(p);
  original.AddHead(q);  // visited Q, then P
  std::unique_ptr<CCoordinates> copy(original.Clone());
  const CCoordinates* first = copy->GetFirstChild();
  EXPECT_EQ(first->GetTransform()->position.x, 1.0);  // the copy of P
  EXPECT_EQ(copy->GetNextChild(first)->GetTransform()->position.x, 2.0);
}

TEST(Coordinates, DisposedNodesLiveUntilTheNextFixedStep) {
  ProbeLog log;
  CCoordinates root;
  auto* doomed = new CCoordinates("doomed", new ProbeShape("doomed shape", &log), nullptr,
                                  CVector(), CAngle());
  root.AddHead(doomed);
  root.AddHead(Named("kept"));
  doomed->Dispose();
  EXPECT_EQ(Children(root), std::vector<std::string>{"kept"});
  EXPECT_TRUE(log.events.empty());
  // The step on root destroys the waiting node even though it is no longer among root's children.
  root.AddTime(0.1);
  EXPECT_EQ(log.events, Events{"~doomed shape"});
  root.AddTime(0.1);
  // Still one entry, so the second step did not destroy the node again.
  EXPECT_EQ(log.events.size(), 1u);
}

TEST(CoordinatesDeath, LinkingNothingEndsTheProgram) {
  CCoordinates node;
  // The statement runs in a child process, which must exit with code 3 and print text matching the
  // pattern to stderr. The parentheses are escaped because the pattern is a regular expression,
  // and its spelling has to match the program's message.
  EXPECT_EXIT(node.AddHead(nullptr), testing::ExitedWithCode(3),
              "CCoordinates::AddHead\\(\\) Insuficient Memory");
  EXPECT_EXIT(node.AddTail(nullptr), testing::ExitedWithCode(3), ": Insuficient Memory");
}

}  // namespace
