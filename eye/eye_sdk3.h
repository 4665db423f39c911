// The concrete eye: projects with a guard against zero depth, counts every projection,
// and records what the shapes emit as polylines and single pixels in one list shared
// by every eye and clone. Flash replays the list with GDI and empties it.
#pragma once

#include <cstdint>

#include "eye/eye.h"
#include "scene/recycled_memory.h"
#include "win16/types.h"

// One recorded drawing step.
struct CPrimitive {
  RECYCLED_MEMORY_ALLOCATION
  enum Kind : int16_t { kMoveTo = 1, kLineTo = 2, kPixel = 3, kPolyline = 4 };

  int16_t kind;
  union {
    int16_t x;       // kinds 1 to 3
    POINT* points;   // kind 4, owned
  };
  union {
    int16_t y;       // kinds 1 to 3
    int16_t count;   // kind 4
  };
  COLORREF colour;   // kind 3
  CPrimitive* next;
};

class CEyeSDK3 : public CEye {
 public:
  static constexpr int16_t kPointBufferSize = 50;  // points of one open polyline

  CEyeSDK3() = default;
  CEyeSDK3(HDC dc, int16_t drawingWidth, int16_t drawingHeight);

  ~CEyeSDK3() override = default;
  CEye* Clone() const override;
  CVector Project(const CVector& point) override;
  void MoveTo(const CVector& projected) override;
  void LineTo(const CVector& projected) override;
  void PutPoint(const CVector& projected) override;

  // Closes the open polyline into the list.
  void FlushPolyLine();
  // Draws every recorded primitive on hdc, in recording order, and frees them.
  void Flash();

  // Allocated once, at start-up; a second call keeps the buffer.
  static void AllocatePointBuffer();

  HDC hdc = 0;

  // The drawing state shared by every eye of the program.
  static CPrimitive* primitiveHead;
  static CPrimitive* primitiveTail;
  static POINT* pointBuffer;
  static int16_t pointCount;

 private:
  POINT LinePosition(const CVector& projected) const;
  POINT PixelPosition(const CVector& projected) const;
  static void Append(CPrimitive* primitive);
};
