// The size of the icons DrawIcon draws, for the static control that shows one.
#pragma once

namespace win16::user {

short IconWidth();
short IconHeight();

}  // namespace win16::user
