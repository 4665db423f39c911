/*
 * Keeps pens, brushes, fonts and device contexts in one vector of slots and gives out a slot's
 * index plus 0x1000 as its handle. The first call of Objects builds the table and puts the stock
 * objects in it, and the API functions at the end work through it. SelectObject copies a pen or
 * brush into the device context and counts the selection on the object; DeleteObject refuses while
 * that count is above zero. A removed slot is taken again by a later Add, so an old handle value
 * can come back for a different object.
 */
#include "win16/gdi/objects.h"

#include <utility>

#include "win16/gdi/gdi.h"

namespace win16::gdi {
namespace {

// Handles start high so that a small integer passed by mistake (a stock object index,
// say) is never taken for a live object.
constexpr uint16_t kFirstHandle = 0x1000;
// 61440 slots: the highest handle is then 0x1000 + 0xEFFF = 0xFFFF, which still fits in 16 bits.
constexpr size_t kMaxSlots = 0x10000 - kFirstHandle;

struct StockEntry {
  short index;
  ObjectKind kind;
  bool null;
  COLORREF colour;
};

constexpr StockEntry kStockObjects[] = {
    {WHITE_BRUSH, ObjectKind::Brush, false, RGB(255, 255, 255)},
    {LTGRAY_BRUSH, ObjectKind::Brush, false, RGB(192, 192, 192)},
    {GRAY_BRUSH, ObjectKind::Brush, false, RGB(128, 128, 128)},
    {DKGRAY_BRUSH, ObjectKind::Brush, false, RGB(64, 64, 64)},
    {BLACK_BRUSH, ObjectKind::Brush, false, RGB(0, 0, 0)},
    {NULL_BRUSH, ObjectKind::Brush, true, RGB(0, 0, 0)},
    {WHITE_PEN, ObjectKind::Pen, false, RGB(255, 255, 255)},
    {BLACK_PEN, ObjectKind::Pen, false, RGB(0, 0, 0)},
    {NULL_PEN, ObjectKind::Pen, true, RGB(0, 0, 0)},
    {SYSTEM_FONT, ObjectKind::Font, false, RGB(0, 0, 0)},
};
// SYSTEM_FONT has to stay the highest index in kStockObjects, since it sizes the array. An index
// without a row there keeps handle 0.
constexpr short kStockCount = SYSTEM_FONT + 1;

struct Stock {
  HANDLE handles[kStockCount] = {};
};

Stock& StockHandles() {
  static Stock stock;
  return stock;
}

// A font gets only its kind and the stock mark; the colour in its row goes unused.
GdiObject MakeStock(const StockEntry& entry) {
  GdiObject object;
  object.kind = entry.kind;
  object.stock = true;
  if (entry.kind == ObjectKind::Pen) {
    object.pen.style = entry.null ? PS_NULL : PS_SOLID;
    object.pen.pixel = PixelFromColorRef(entry.colour);
  } else if (entry.kind == ObjectKind::Brush) {
    object.brush.null = entry.null;
    object.brush.pixel = PixelFromColorRef(entry.colour);
  }
  return object;
}

}  // namespace

// Growing slots_ can move the objects, so a GdiObject pointer from Find must not be used after an
// Add. The DeviceContext behind dc has its own allocation and stays in place.
HANDLE HandleTable::Add(GdiObject object) {
  size_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
    slots_[index] = std::move(object);
  } else {
    if (slots_.size() >= kMaxSlots) return 0;
    index = slots_.size();
    slots_.push_back(std::move(object));
    // Any slot may come to be free and to hold a device context to spare: the room is
    // made as the table grows, so that deleting an object never asks the heap.
    if (freeSlots_.capacity() < slots_.size()) freeSlots_.reserve(slots_.capacity());
    if (spareDCs_.capacity() < slots_.size()) spareDCs_.reserve(slots_.capacity());
  }
  return HANDLE(static_cast<uint16_t>(kFirstHandle + index));
}

// Both ends of the range are tested before slots_ is indexed, so any handle value may be passed, 0
// included.
GdiObject* HandleTable::Find(HANDLE handle) {
  if (HandleValue(handle) < kFirstHandle) return nullptr;
  size_t index = HandleValue(handle) - kFirstHandle;
  if (index >= slots_.size() || slots_[index].kind == ObjectKind::Free) return nullptr;
  return &slots_[index];
}

GdiObject* HandleTable::Find(HANDLE handle, ObjectKind kind) {
  GdiObject* object = Find(handle);
  return object && object->kind == kind ? object : nullptr;
}

DeviceContext* HandleTable::FindDC(HANDLE handle) {
  GdiObject* object = Find(handle, ObjectKind::DC);
  return object ? object->dc.get() : nullptr;
}

// A handle that is not live is ignored. Neither stock nor selections is looked at here, so the
// caller tests them first, as DeleteObject does.
void HandleTable::Remove(HANDLE handle) {
  GdiObject* object = Find(handle);
  if (!object) return;
  // The context goes back to its defaults before it is kept, so NewDC can hand it out as it is.
  if (object->dc) {
    *object->dc = DeviceContext{};
    spareDCs_.push_back(std::move(object->dc));
  }
  *object = GdiObject{};
  freeSlots_.push_back(static_cast<uint16_t>(HandleValue(handle) - kFirstHandle));
}

std::unique_ptr<DeviceContext> HandleTable::NewDC() {
  if (spareDCs_.empty()) return std::make_unique<DeviceContext>();
  std::unique_ptr<DeviceContext> context = std::move(spareDCs_.back());
  spareDCs_.pop_back();
  return context;
}

HandleTable& Objects() {
  // The stock handles are stored through StockHandles, not StockHandle: that one calls Objects,
  // which would enter this initializer again while it runs.
  static HandleTable* table = [] {
    auto* created = new HandleTable;  // lives to the end of the process
    for (const StockEntry& entry : kStockObjects) {
      StockHandles().handles[entry.index] = created->Add(MakeStock(entry));
    }
    return created;
  }();
  return *table;
}

HANDLE StockHandle(short index) {
  // Called for its effect: until the table is built, the stock handles are all 0.
  Objects();
  if (index < 0 || index >= kStockCount) return 0;
  return StockHandles().handles[index];
}

}  // namespace win16::gdi

using win16::gdi::GdiObject;
using win16::gdi::ObjectKind;
using win16::gdi::Objects;

HPEN CreatePen(short style, short width, COLORREF colour) {
  // Only solid, dotted and null pens exist here, all one pixel wide.
  if (style != PS_SOLID && style != PS_DOT && style != PS_NULL) return 0;
  (void)width;
  GdiObject object;
  object.kind = ObjectKind::Pen;
  object.pen.style = style;
  object.pen.pixel = win16::PixelFromColorRef(colour);
  return HPEN(Objects().Add(std::move(object)));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  GdiObject object;
  object.kind = ObjectKind::Brush;
  object.brush.pixel = win16::PixelFromColorRef(colour);
  return HBRUSH(Objects().Add(std::move(object)));
}

HGDIOBJ GetStockObject(short object) { return HGDIOBJ(win16::gdi::StockHandle(object)); }

// Returns 0 and changes nothing when dc is not a live device context, or when handle is not live
// or is itself a device context.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ handle) {
  auto& table = Objects();
  win16::gdi::DeviceContext* context = table.FindDC(dc);
  GdiObject* object = table.Find(handle);
  if (!context || !object) return 0;
  HGDIOBJ previous;
  switch (object->kind) {
    case ObjectKind::Pen:
      previous = std::exchange(context->penHandle, HPEN(handle));
      context->pen = object->pen;
      break;
    case ObjectKind::Brush:
      previous = std::exchange(context->brushHandle, HBRUSH(handle));
      context->brush = object->brush;
      break;
    case ObjectKind::Font:
      previous = std::exchange(context->fontHandle, HFONT(handle));
      break;
    default:
      return 0;
  }
  // Counting up comes before counting down, so selecting the object that is already selected
  // leaves its count as it was (1, 2, 1). When previous is not a live handle, nothing is counted
  // down.
  ++object->selections;
  if (GdiObject* old = table.Find(previous)) --old->selections;
  return previous;
}

BOOL DeleteObject(HGDIOBJ handle) {
  auto& table = Objects();
  GdiObject* object = table.Find(handle);
  // Device contexts go through DeleteDC; stock and selected objects stay.
  if (!object || object->kind == ObjectKind::DC || object->stock || object->selections > 0) {
    return FALSE;
  }
  table.Remove(handle);
  return TRUE;
}
