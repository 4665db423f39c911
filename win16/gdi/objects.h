// GDI objects as the layer keeps them: pens, brushes, fonts and device contexts
// share one table of 16-bit handles.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "win16/gdi/device_context.h"
#include "win16/types.h"

namespace win16::gdi {

enum class ObjectKind : uint8_t { Free, Pen, Brush, Font, DC };

struct GdiObject {
  ObjectKind kind = ObjectKind::Free;
  bool stock = false;
  uint16_t selections = 0;  // how many device contexts have it selected
  PenInfo pen;
  BrushInfo brush;
  std::unique_ptr<DeviceContext> dc;
};

class HandleTable {
 public:
  // 0 when the table is full.
  HANDLE Add(GdiObject object);
  // Null when handle is not a live object (of that kind, when one is given).
  GdiObject* Find(HANDLE handle);
  GdiObject* Find(HANDLE handle, ObjectKind kind);
  DeviceContext* FindDC(HANDLE handle);
  void Remove(HANDLE handle);
  // A fresh device context: one that a deleted DC left is reused, so that a window's
  // GetDC and ReleaseDC of every frame ask the heap for nothing.
  std::unique_ptr<DeviceContext> NewDC();

 private:
  std::vector<GdiObject> slots_;
  std::vector<uint16_t> freeSlots_;
  std::vector<std::unique_ptr<DeviceContext>> spareDCs_;
};

// The one table of this process, with the stock objects already in it.
HandleTable& Objects();
// The handle of stock object index (WHITE_BRUSH ... SYSTEM_FONT), 0 for an unknown index.
HANDLE StockHandle(short index);

}  // namespace win16::gdi
