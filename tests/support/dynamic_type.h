// The type an object really has, for tests that check which class a factory or a copy
// made. typeid of a call's result (typeid(*node.GetShape())) evaluates the call, which
// clang warns of; the call here is made first, as an argument.
#pragma once

#include <typeinfo>

namespace nightfog_test {

template <class T>
const std::type_info& DynamicType(const T& object) {
  return typeid(object);
}

}  // namespace nightfog_test
