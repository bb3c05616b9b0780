// A real browser renders the report: headless Chromium takes a screenshot of the page, and the
// pixels show the charts, one above the other, within the page's width and height.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "simulator/report/report_colours.h"
#include "tests/support/png_image.h"
#include "tests/support/report_samples.h"
#include "tests/support/report_tools.h"

namespace enhance {
namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 3000;  // taller than any report, so that the page's end shows

struct Screenshot {
  testing::PngImage image;
  std::string log;
};

Screenshot screenshot(const ReportFigures& figures) {
  testing::TemporaryDirectory directory;
  const std::string page = directory.path() + "/report.html";
  const std::string png = directory.path() + "/report.png";
  Screenshot shot;
  if (!testing::writeReportFile(page, figures)) {
    shot.image.error = "cannot write the page";
    return shot;
  }
  // A profile of its own, nothing fetched in the background; the time limit stops a browser that
  // hangs instead of the test.
  const std::string command =
      "timeout 120 " + std::string(testing::kChromium) +
      " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
      " --disable-background-networking --disable-component-update --disable-sync"
      " --hide-scrollbars --user-data-dir='" +
      directory.path() + "/profile' --screenshot='" + png +
      "' --window-size=" + std::to_string(kWidth) + "," + std::to_string(kHeight) + " 'file://" +
      page + "' 2>&1";
  int status = 0;
  shot.log = testing::commandOutput(command, status);
  shot.image = testing::decodePng(testing::readFileBytes(png));
  return shot;
}

struct ColourBox {
  long pixels = 0;
  int left = kWidth, right = -1, top = kHeight, bottom = -1;
};

ColourBox boxOf(const testing::PngImage& image, const ReportColour& colour) {
  ColourBox box;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = &image.rgb[(static_cast<size_t>(y) * image.width + x) * 3];
      if (p[0] != colour.red || p[1] != colour.green || p[2] != colour.blue) continue;
      ++box.pixels;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  return box;
}

std::unique_ptr<testing::SampleReport> singleCokeValue() {
  auto sample = testing::sampleReport(1000, 0);
  sample->figures.successfulSets = 1000;
  sample->figures.rate = 1.0;
  testing::addCount(*sample->coke, 6, 1000);
  testing::addCount(*sample->equipment, 1, 1000);
  return sample;
}

TEST(HtmlReportBrowser, ScreenshotShowsTheChartsInTheirPlaces) {
  REQUIRE_TOOL(testing::chromiumAvailable(), "chromium-headless-shell");
  struct Case {
    const char* what;
    std::unique_ptr<testing::SampleReport> sample;
  };
  Case cases[] = {
      {"a million successes", testing::sampleReport(1416430, 1000000)},
      {"no successful set", testing::sampleReport(1000, 0)},
      {"a single coke value", singleCokeValue()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Screenshot shot = screenshot(c.sample->figures);
    const testing::PngImage& image = shot.image;
    ASSERT_TRUE(image.error.empty()) << image.error << "\n" << shot.log;
    EXPECT_EQ(image.width, kWidth);
    EXPECT_EQ(image.height, kHeight);

    // Not blank: text, lines and fills give many colours.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < image.rgb.size(); i += 3)
      colours.insert(image.rgb[i] << 16 | image.rgb[i + 1] << 8 | image.rgb[i + 2]);
    EXPECT_GT(colours.size(), 50u);

    // The page ends within the screenshot: its last rows are the background alone.
    const uint8_t* corner = &image.rgb[image.rgb.size() - 3];
    for (int y = kHeight - 40; y < kHeight; ++y)
      for (int x = 0; x < kWidth; x += 7) {
        const uint8_t* p = &image.rgb[(static_cast<size_t>(y) * kWidth + x) * 3];
        ASSERT_TRUE(p[0] == corner[0] && p[1] == corner[1] && p[2] == corner[2])
            << "page runs past " << kHeight << " px at " << x << "," << y;
      }

    // Each chart shows by its own colour, the three one above the other, none cut off at the
    // page's right edge.
    const bool successes = c.sample->figures.successfulSets > 0;
    const ColourBox curve = boxOf(image, kChanceCurveColour);
    const ColourBox coke = boxOf(image, kCokeBarColour);
    const ColourBox pieces = boxOf(image, kEquipmentBarColour);
    const ColourBox empty = boxOf(image, kEmptyPanelColour);
    EXPECT_GT(curve.pixels, 500);
    EXPECT_LT(curve.right, kWidth - 20);
    if (successes) {
      EXPECT_GT(coke.pixels, 100);
      EXPECT_GT(pieces.pixels, 100);
      EXPECT_LT(curve.bottom, coke.top);
      EXPECT_LT(coke.bottom, pieces.top);
      EXPECT_LT(std::max(coke.right, pieces.right), kWidth - 20);
      EXPECT_EQ(empty.pixels, 0);
    } else {
      // Both cost charts give way to the panel that says no set succeeded.
      EXPECT_EQ(coke.pixels, 0);
      EXPECT_EQ(pieces.pixels, 0);
      EXPECT_GT(empty.pixels, 2 * 200000);
      EXPECT_LT(curve.bottom, empty.top);
    }
    const int chartWidth = curve.right - curve.left;
    if (std::string(c.what) == "a single coke value") {
      // One value is one slim bar among empty slots, not a block across the chart.
      EXPECT_LT(coke.right - coke.left, chartWidth / 5);
    } else if (successes) {
      EXPECT_GT(coke.right - coke.left, chartWidth / 2);
    }
  }
}

}  // namespace
}  // namespace enhance
