// Creating and deleting device contexts.
#include <memory>
#include <utility>

#include "win16/gdi/dc_factory.h"
#include "win16/gdi/device.h"
#include "win16/gdi/gdi.h"
#include "win16/gdi/memory_device.h"
#include "win16/gdi/objects.h"
#include "win16/gdi/trace.h"

namespace win16 {
namespace {

using gdi::DeviceContext;
using gdi::GdiObject;
using gdi::ObjectKind;
using gdi::SurfaceTarget;

// Moves the context into the object table, then selects the stock objects through the new handle,
// so the selections go through SelectObject like a caller's own.
HDC AddDC(std::unique_ptr<DeviceContext> context) {
  GdiObject object;
  object.kind = ObjectKind::DC;
  object.dc = std::move(context);
  // From here on the table owns the context; the local pointer is empty, and only the handle leads
  // back to it.
  HDC dc(gdi::Objects().Add(std::move(object)));
  // Without a handle there is no DC to select into, so 0 goes back to the caller.
  if (dc == 0) return 0;
  // A fresh DC holds the default objects, as in Windows.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  return dc;
}

// A DC that draws into target (its surface or its device), seen from origin and
// clipped to clip.
HDC AddTargetDC(SurfaceTarget target, POINT origin, RECT clip, GdiTrace* trace,
                std::shared_ptr<gdi::Device> memory = nullptr) {
  auto context = gdi::Objects().NewDC();
  // Null for a device the caller owns; otherwise this reference keeps the device behind
  // target.device alive as long as the DC.
  context->memory = std::move(memory);
  context->trace = trace;
  context->target = target;
  // Origin and clip replace whatever target carried, so callers need to fill in only the device.
  context->target.originX = origin.x;
  context->target.originY = origin.y;
  context->target.clip = clip;
  return AddDC(std::move(context));
}

}  // namespace

HDC CreateTraceDC(GdiTrace* trace) {
  auto context = gdi::Objects().NewDC();
  context->trace = trace;
  return AddDC(std::move(context));
}

HDC CreateCountingDC(uint64_t* calls) {
  auto context = gdi::Objects().NewDC();
  // The DC keeps the raw pointer and increments through it, so the counter must outlive the DC.
  context->callCounter = calls;
  return AddDC(std::move(context));
}

HDC CreateSurfaceDC(Surface* surface, POINT origin, RECT clip, GdiTrace* trace) {
  if (!surface) return 0;
  auto memory = std::make_shared<gdi::MemoryDevice>(surface);
  return AddTargetDC(SurfaceTarget{.device = memory.get()}, origin, clip, trace, memory);
}

HDC CreateDeviceDC(gdi::Device* device, POINT origin, RECT clip, GdiTrace* trace) {
  if (!device) return 0;
  // No owning reference is passed, so the device must outlive the DC.
  return AddTargetDC(SurfaceTarget{.device = device}, origin, clip, trace);
}

void SetSurfaceDCOrigin(HDC dc, POINT origin, RECT clip) {
  DeviceContext* context = gdi::Objects().FindDC(dc);
  // DCs without a device are left alone. On the others only origin and clip change; pen, brush,
  // font and logical position stay.
  if (!context || !context->OnSurface()) return;
  context->target.originX = origin.x;
  context->target.originY = origin.y;
  context->target.clip = clip;
}

}  // namespace win16

BOOL DeleteDC(HDC dc) {
  auto& table = win16::gdi::Objects();
  win16::gdi::DeviceContext* context = table.FindDC(dc);
  if (!context) return FALSE;
  // The handles are copied out first because the context must not be used after Remove.
  const HGDIOBJ selections[] = {context->penHandle, context->brushHandle, context->fontHandle};
  for (HGDIOBJ selected : selections) {
    // Gives back this DC's hold on each selected object; a handle that no longer resolves is
    // skipped.
    if (win16::gdi::GdiObject* object = table.Find(selected)) --object->selections;
  }
  table.Remove(dc);
  return TRUE;
}
