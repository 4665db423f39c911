// USER's windows as they stand, for a host that mirrors them to assistive technology (a
// web page's accessible tree): each shown top-level window and its shown children, with
// class, text (never a password's), style, place, enabled, focus and a button's check.
#pragma once

#include <string>

namespace win16 {

// JSON: [{"class","text","style","x","y","w","h","enabled","focused"[,"checked"],
// "children":[...]}, ...], bottom to top; screen coordinates.
std::string DescribeWindowTree();

}  // namespace win16
