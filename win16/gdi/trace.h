// The GDI trace: one text line per drawing call, the same for every kind of device
// context, so that a frame can be compared call by call:
//   Rectangle L T R B | Polyline N X1 Y1 ... XN YN | SetPixel X Y RRGGBB
//   MoveTo X Y | LineTo X Y | FillRect L T R B
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace win16 {

class GdiTrace {
 public:
  virtual ~GdiTrace() = default;
  virtual void Line(std::string_view line) = 0;  // without the newline
};

class FileTrace : public GdiTrace {
 public:
  explicit FileTrace(FILE* file) : file_(file) {}
  void Line(std::string_view line) override;

 private:
  FILE* file_;
};

class StringTrace : public GdiTrace {
 public:
  void Line(std::string_view line) override;
  const std::string& Text() const { return text_; }
  void Clear() { text_.clear(); }

 private:
  std::string text_;
};

}  // namespace win16
