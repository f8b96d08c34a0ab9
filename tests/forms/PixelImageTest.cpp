#include "forms/PixelImage.h"

#include <gtest/gtest.h>

namespace cofrix::forms {
namespace {

TEST(PixelImageTest, RowsRunTopDownWithClippedDrawing) {
  PixelImage image(4, 3, Rgb(1, 2, 3));
  EXPECT_EQ(image.Pixel(3, 2), 0x010203u);

  image.SetPixel(1, 2, 0xABCDEF);
  image.SetPixel(4, 0, 0x111111);  // outside: ignored
  image.SetPixel(-1, 0, 0x111111);
  EXPECT_EQ(image.pixels()[2 * 4 + 1], 0xABCDEFu);
  EXPECT_EQ(image.Pixel(9, 9), 0u);

  image.FillRect(2, -5, 10, 2, 0xFF0000);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      const uint32_t expected = (x >= 2 && y < 2) ? 0xFF0000u
                                : (x == 1 && y == 2) ? 0xABCDEFu
                                                     : 0x010203u;
      EXPECT_EQ(image.Pixel(x, y), expected);
    }
  }
}

TEST(PixelImageTest, LinesIncludeBothEndsInEitherDirection) {
  PixelImage image(5, 4);
  image.Line(4, 0, 1, 0, 1);  // right to left
  image.Line(0, 3, 0, 1, 2);  // bottom to top
  image.Line(1, 1, 3, 3, 3);  // diagonal
  const uint32_t expected[4][5] = {
      {0, 1, 1, 1, 1},
      {2, 3, 0, 0, 0},
      {2, 0, 3, 0, 0},
      {2, 0, 0, 3, 0},
  };
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(image.Pixel(x, y), expected[y][x]) << x << "," << y;
  }
}

}  // namespace
}  // namespace cofrix::forms
