// Reads the PNG files a browser's screenshot gives: 8 bits per channel, RGB or RGBA, not
// interlaced. Enough to look at pixels; anything else is refused with a reason.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace enhance::testing {

// On failure, error says why, rgb is left empty and width and height may already hold the header's
// figures.
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, rows top to bottom
  std::string error;         // empty when decoded
};

// Most significant byte first; the caller keeps at + 3 inside the bytes.
inline uint32_t bigEndian32(const std::string& bytes, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8 |
         static_cast<uint8_t>(bytes[at + 3]);
}

inline PngImage decodePng(const std::string& bytes) {
  PngImage image;
  if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
    image.error = "not a PNG file";
    return image;
  }
  int channels = 0;
  std::string compressed;
  // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, which is not checked:
  // 12 bytes more than its length.
  for (size_t at = 8; at + 12 <= bytes.size();) {
    const uint32_t length = bigEndian32(bytes, at);
    const std::string type = bytes.substr(at + 4, 4);
    // A chunk running past the end stops the scan, keeping what was gathered.
    if (at + 12 + length > bytes.size()) break;
    const size_t data = at + 8;
    if (type == "IHDR") {
      image.width = static_cast<int>(bigEndian32(bytes, data));
      image.height = static_cast<int>(bigEndian32(bytes, data + 4));
      const int depth = static_cast<uint8_t>(bytes[data + 8]);
      const int colourType = static_cast<uint8_t>(bytes[data + 9]);
      const int interlace = static_cast<uint8_t>(bytes[data + 12]);
      // Colour type 2 is RGB, three channels; 6 is RGBA, four; anything else is refused.
      channels = colourType == 2 ? 3 : colourType == 6 ? 4 : 0;
      if (depth != 8 || channels == 0 || interlace != 0) {
        image.error = "unsupported PNG form (depth " + std::to_string(depth) + ", colour type " +
                      std::to_string(colourType) + ", interlace " + std::to_string(interlace) + ")";
        return image;
      }
    } else if (type == "IDAT") {
      // IDAT chunks join into one zlib stream.
      compressed.append(bytes, data, length);
    } else if (type == "IEND") {
      break;
    }
    at += 12 + length;
  }
  if (channels == 0 || image.width <= 0 || image.height <= 0) {
    image.error = "no image header";
    return image;
  }
  const size_t stride = static_cast<size_t>(image.width) * channels;
  // Each row is one filter byte then stride bytes: a 2-pixel RGBA row is 1 + 8 = 9 bytes.
  std::vector<uint8_t> raw(static_cast<size_t>(image.height) * (stride + 1));
  uLongf rawSize = raw.size();
  // Data that inflates to more than the buffer makes uncompress fail; less leaves rawSize short.
  // Either is refused.
  if (uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(compressed.data()),
                 compressed.size()) != Z_OK ||
      rawSize != raw.size()) {
    image.error = "image data does not inflate to the header's size";
    return image;
  }

  // Undo each row's filter against the row above (zeros above the first).
  std::vector<uint8_t> previous(stride, 0);
  std::vector<uint8_t> row(stride);
  image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* line = raw.data() + static_cast<size_t>(y) * (stride + 1);
    const int filter = line[0];
    for (size_t i = 0; i < stride; ++i) {
      // Neighbours are one pixel, channels bytes, to the left; for the first pixel they count as
      // zero.
      const int left = i >= static_cast<size_t>(channels) ? row[i - channels] : 0;
      const int up = previous[i];
      const int upLeft = i >= static_cast<size_t>(channels) ? previous[i - channels] : 0;
      int predicted = 0;
      switch (filter) {
        case 0:
          break;
        case 1:
          predicted = left;
          break;
        case 2:
          predicted = up;
          break;
        case 3:
          predicted = (left + up) / 2;
          break;
        case 4: {
          // Ties go to left, then up: left 10, up 20, upLeft 15 give p 15, distances 5, 5, 0, so
          // upLeft is chosen.
          const int p = left + up - upLeft;
          const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
          predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
          break;
        }
        default:
          image.error = "bad row filter";
          return image;
      }
      // Adding wraps modulo 256 in the byte cast, as the filters require.
      row[i] = static_cast<uint8_t>(line[1 + i] + predicted);
    }
    // Only the first three channels are copied, so alpha is dropped.
    for (int x = 0; x < image.width; ++x)
      for (int c = 0; c < 3; ++c)
        image.rgb[(static_cast<size_t>(y) * image.width + x) * 3 + c] =
            row[static_cast<size_t>(x) * channels + c];
    // The decoded row becomes the one above; the old buffer is overwritten in full on the next
    // row.
    previous.swap(row);
  }
  return image;
}

}  // namespace enhance::testing
