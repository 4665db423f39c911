/*
 * Checks the life of GDI objects as a program handles them: made, selected, replaced and deleted.
 * Selecting an object ties it to a DC and hands back the one it displaces, and deletion is refused
 * while a DC still holds the object. The tests therefore select a stock object in its place before
 * they delete. The trace behind the DC goes unread, since handles and results are what is
 * compared.
 */
#include <gtest/gtest.h>

#include "tests/handle_expectations.h"
#include "win16/gdi/dc_factory.h"
#include "win16/gdi/gdi.h"
#include "win16/gdi/trace.h"

namespace {

class ObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override { dc = win16::CreateTraceDC(&trace); }
  void TearDown() override { DeleteDC(dc); }

  win16::StringTrace trace;
  HDC dc = 0;
};

TEST_F(ObjectsTest, SelectObjectReturnsThePreviousObjectOfTheSameKind) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  ASSERT_NE(pen, 0);
  ASSERT_NE(brush, 0);
  // A new DC starts with the black pen and the white brush. Pens and brushes have separate slots,
  // so selecting the brush below does not return the pen selected here.
  EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), pen);
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), brush);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(ObjectsTest, SelectedAndStockObjectsCannotBeDeleted) {
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
  SelectObject(dc, pen);
  EXPECT_FALSE(DeleteObject(pen));
  SelectObject(dc, GetStockObject(BLACK_PEN));
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(pen));  // already gone

  for (short stock : {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN, BLACK_PEN, NULL_PEN,
                      SYSTEM_FONT}) {
    SCOPED_TRACE(stock);
    HGDIOBJ object = GetStockObject(stock);
    ASSERT_NE(object, 0);
    EXPECT_FALSE(DeleteObject(object));
    EXPECT_EQ(GetStockObject(stock), object);
  }
}

TEST_F(ObjectsTest, DeletingTheDCReleasesItsSelections) {
  HDC other = win16::CreateTraceDC(&trace);
  HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
  SelectObject(dc, brush);
  SelectObject(other, brush);
  // Both DCs hold the brush at this point. Deleting one gives up only its own hold, so the brush
  // can go only after dc lets go as well.
  DeleteDC(other);
  EXPECT_FALSE(DeleteObject(brush));  // still in dc
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(ObjectsTest, InvalidHandlesAreRefused) {
  EXPECT_EQ(GetStockObject(-1), 0);
  EXPECT_EQ(GetStockObject(42), 0);
  EXPECT_EQ(SelectObject(dc, 0), 0);
  EXPECT_EQ(SelectObject(0, GetStockObject(BLACK_PEN)), 0);
  // A stock object index is not a handle.
  EXPECT_EQ(SelectObject(dc, HGDIOBJ(BLACK_PEN)), 0);
  // A DC cannot be selected into a DC nor deleted as an object.
  EXPECT_EQ(SelectObject(dc, HGDIOBJ(HANDLE(dc))), 0);
  EXPECT_FALSE(DeleteObject(HGDIOBJ(HANDLE(dc))));
  EXPECT_EQ(CreatePen(7, 1, 0), 0);  // no such pen style here
}

}  // namespace
