#include <cstring>

#include "win16/kernel/module.h"
#include "win16/user/user.h"

namespace {

const StringResource* FindString(HINSTANCE instance, UINT id) {
  const Win16Module* module = win16::ModuleOf(instance);
  if (module == nullptr) {
    return nullptr;
  }
  for (size_t i = 0; i < module->stringCount; ++i) {
    if (module->strings[i].id == id) {
      return &module->strings[i];
    }
  }
  return nullptr;
}

}  // namespace

short LoadString(HINSTANCE instance, UINT id, LPSTR buffer, short size) {
  if (buffer == nullptr || size <= 0) {
    return 0;
  }
  const StringResource* entry = FindString(instance, id);
  const char* text = (entry != nullptr && entry->text != nullptr) ? entry->text : "";
  size_t count = std::strlen(text);
  size_t room = static_cast<size_t>(size) - 1;
  if (count > room) {
    count = room;
  }
  std::memcpy(buffer, text, count);
  buffer[count] = '\0';
  return static_cast<short>(count);
}
