/*
 * Converts between PNG data, raw pixels, snapshots and the 32-bit cairo surfaces that images hold.
 * Loading runs from the file to memory, through a header check and cairo's decoder, into an ARGB32
 * copy that adopt wraps in an Image. Snapshots store tightly packed RGBA bytes and surfaces store
 * one word per pixel in rows of `stride` bytes, so the pixels:: helpers convert on the way in and
 * out. Helpers that return a surface hand it to their caller, who must destroy it or pass it to
 * adopt.
 */
#include "platform/ui/image.h"

#include <cairo.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/ui/pixels.h"

namespace ui {

namespace {

// The header every PNG starts with: the signature, then the IHDR chunk with the dimensions.
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// 8 signature bytes, 4 of chunk length, 4 of chunk type, then 4 each for width and height.
constexpr size_t kHeaderBytes = 24;

// Each byte is widened before the shift so that a high first byte does not land in the sign bit of
// an int. Bytes 0, 0, 1, 44 give 300.
uint32_t bigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Whether the header names an image within the limits, read before anything is decoded so that
// a hostile or broken file cannot make the decoder allocate for billions of pixels.
bool acceptableHeader(const uint8_t* bytes, size_t length) {
  // The length test comes first because the comparisons and reads after it reach as far as byte
  // 23.
  if (length < kHeaderBytes || std::memcmp(bytes, kSignature, sizeof kSignature) != 0 ||
      std::memcmp(bytes + 12, "IHDR", 4) != 0)
    return false;
  const uint32_t w = bigEndian32(bytes + 16), h = bigEndian32(bytes + 20);
  // Compared as unsigned, so a dimension of 2^31 or more counts as too large and not as negative.
  return w > 0 && h > 0 && w <= uint32_t(Image::kMaxPNGDimension) && h <= uint32_t(Image::kMaxPNGDimension);
}

struct ReadCursor {
  const uint8_t* data;
  size_t length, offset;
};

cairo_status_t readFromMemory(void* closure, unsigned char* out, unsigned int length) {
  auto* c = static_cast<ReadCursor*>(closure);
  // `offset` never passes `length`, so the subtraction cannot wrap. With 10 bytes left a request
  // for 20 fails whole, and nothing is copied.
  if (c->length - c->offset < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, c->data + c->offset, length);
  c->offset += length;
  return CAIRO_STATUS_SUCCESS;
}

cairo_status_t appendToVector(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::vector<uint8_t>*>(closure)->insert(static_cast<std::vector<uint8_t>*>(closure)->end(), data,
                                                       data + length);
  return CAIRO_STATUS_SUCCESS;
}

// A new engine surface (cleared), or null when it cannot be made.
cairo_surface_t* newSurface(int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  // cairo reports failure through the status of a surface object, not by a null pointer; callers
  // of this helper need to test for null only.
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) return s;
  cairo_surface_destroy(s);
  return nullptr;
}

// Lets `fill(row, y)` write every row of an engine surface's pixels.
template <class F>
void writeRows(cairo_surface_t* s, F&& fill) {
  // Direct pixel access needs a flush before it and a mark_dirty after it, or cairo may work from
  // stale contents. The stride is in bytes and can exceed four times the width.
  cairo_surface_flush(s);
  const int h = cairo_image_surface_get_height(s), stride = cairo_image_surface_get_stride(s);
  uint8_t* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < h; ++y) fill(reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride)), y);
  cairo_surface_mark_dirty(s);
}

// An ARGB32 surface holding a copy of `s` (whatever its format), or null.
cairo_surface_t* toArgb32(cairo_surface_t* s) {
  // The scans in allOpaque and snapshotOf take the top byte of each word as alpha, which a decoded
  // surface of another format need not provide. `s` stays the caller's to destroy.
  cairo_surface_t* out = newSurface(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
  if (!out) return nullptr;
  detail::copySurface(s, out);
  return out;
}

// Alpha is the top byte of the word: 0xFF102030 passes, and the first pixel below 255 ends the
// scan.
bool allOpaque(cairo_surface_t* s) {
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const uint8_t* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
    for (int x = 0; x < w; ++x)
      if ((row[x] >> 24) != 255) return false;
  }
  return true;
}

Snapshot snapshotOf(cairo_surface_t* s) {
  Snapshot out;
  out.width = cairo_image_surface_get_width(s);
  out.height = cairo_image_surface_get_height(s);
  // The output has no row padding, unlike the surface: at width 3, pixel (1, 2) starts at byte (2
  // · 3 + 1) · 4 = 28.
  out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
  const int stride = cairo_image_surface_get_stride(s);
  const uint8_t* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < out.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
    for (int x = 0; x < out.width; ++x)
      pixels::toStraightRGBA(row[x], &out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4]);
  }
  return out;
}

std::vector<uint8_t> encode(cairo_surface_t* s) {
  std::vector<uint8_t> bytes;
  // Output from a failed write is thrown away, so an empty vector means failure.
  if (cairo_surface_write_to_png_stream(s, appendToVector, &bytes) != CAIRO_STATUS_SUCCESS) bytes.clear();
  return bytes;
}

// A new engine surface holding the snapshot's pixels, or null.
cairo_surface_t* surfaceOf(const Snapshot& snap) {
  // The buffer may be longer than needed but not shorter, since the loop below indexes it by width
  // and height alone.
  if (snap.width <= 0 || snap.height <= 0 || snap.rgba.size() < size_t(snap.width) * size_t(snap.height) * 4)
    return nullptr;
  cairo_surface_t* s = newSurface(snap.width, snap.height);
  if (!s) return nullptr;
  writeRows(s, [&](uint32_t* row, int y) {
    for (int x = 0; x < snap.width; ++x)
      row[x] = pixels::fromStraightRGBA(&snap.rgba[(size_t(y) * size_t(snap.width) + size_t(x)) * 4]);
  });
  return s;
}

}  // namespace

Snapshot::Pixel Snapshot::at(int x, int y) const {
  // Points outside the snapshot read as fully transparent black.
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

std::vector<uint8_t> Snapshot::encodePNG() const {
  cairo_surface_t* s = surfaceOf(*this);
  if (!s) return {};
  auto bytes = encode(s);
  cairo_surface_destroy(s);
  return bytes;
}

bool Snapshot::writePNG(const std::string& path) const {
  const auto bytes = encodePNG();
  // Encoding is finished before the file is opened, so a failed encode does not truncate an
  // existing file.
  if (bytes.empty()) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

Snapshot Snapshot::readPNG(const std::string& path) {
  auto img = Image::fromFile(path);
  return img ? img->snapshot() : Snapshot{};
}

// Takes over the caller's reference to `s`. Null passes straight through, which lets callers hand
// in a failed copy unchecked.
std::shared_ptr<Image> Image::adopt(cairo_surface_t* s) {
  if (!s) return nullptr;
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  return std::shared_ptr<Image>(new Image(s, w, h, allOpaque(s)));
}

std::shared_ptr<Image> Image::fromPNG(const void* bytes, size_t length) {
  if (!bytes || length == 0 || length > kMaxPNGBytes) return nullptr;
  if (!acceptableHeader(static_cast<const uint8_t*>(bytes), length)) return nullptr;
  ReadCursor cursor{static_cast<const uint8_t*>(bytes), length, 0};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readFromMemory, &cursor);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_width(s) <= 0 ||
      cairo_image_surface_get_height(s) <= 0) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  cairo_surface_t* argb = toArgb32(s);
  // The decoded surface is released whether or not the copy succeeded; adopt turns a null copy
  // into a null image.
  cairo_surface_destroy(s);
  return adopt(argb);
}

std::shared_ptr<Image> Image::fromFile(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // The size is tested before the buffer is allocated, so an oversized file is turned away unread.
  if (ec || size == 0 || size > kMaxPNGBytes) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::vector<char> bytes(static_cast<size_t>(size));
  in.read(bytes.data(), std::streamsize(bytes.size()));
  // A file that shrank while it was read is as unreadable as a broken one.
  if (size_t(in.gcount()) != bytes.size()) return nullptr;
  return fromPNG(bytes.data(), bytes.size());
}

std::shared_ptr<Image> Image::fromPixels(const void* px, int width, int height, size_t bytesPerRow,
                                         PixelLayout layout) {
  // Rows may be padded but not shorter than the pixels: width 100 needs at least 400 bytes, and
  // with 416 the last 16 of each row are stepped over. No buffer length is passed, so the caller
  // must vouch for all `height` rows.
  if (!px || width <= 0 || height <= 0 || bytesPerRow < size_t(width) * 4) return nullptr;
  cairo_surface_t* s = newSurface(width, height);
  if (!s) return nullptr;
  const auto* src = static_cast<const uint8_t*>(px);
  writeRows(s, [&](uint32_t* row, int y) { pixels::toEngine(src + size_t(y) * bytesPerRow, layout, row, width); });
  auto img = adopt(s);
  // Images in this layout count as opaque whatever the scan in adopt found.
  if (img && layout == PixelLayout::XRGB32LE) img->opaque_ = true;
  return img;
}

// For an image made by sharingPixels the order matters: this body runs before pixelsOf_ is
// released, so the surface goes before the pixels it points into.
Image::~Image() { cairo_surface_destroy(surface_); }

std::shared_ptr<const Image> Image::sharingPixels(std::shared_ptr<const Image> of) {
  if (!of) return nullptr;
  // The new surface points at the other image's pixels without copying or owning them.
  cairo_surface_t* s = cairo_image_surface_create_for_data(
      cairo_image_surface_get_data(of->surface_), cairo_image_surface_get_format(of->surface_), of->width_,
      of->height_, cairo_image_surface_get_stride(of->surface_));
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  auto out = std::shared_ptr<Image>(new Image(s, of->width_, of->height_, of->opaque_));
  // Keeps the owner of the pixels alive as long as this image. The move comes last because the
  // lines above still read through `of`.
  out->pixelsOf_ = std::move(of);
  return out;
}

Snapshot Image::snapshot() const { return snapshotOf(surface_); }

std::vector<uint8_t> Image::encodePNG() const { return encode(surface_); }

namespace detail {

void copySurface(cairo_surface_t* from, cairo_surface_t* to) {
  cairo_t* cr = cairo_create(to);
  // SOURCE replaces the target's pixels, alpha included, where the default operator would blend
  // with what is there.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, from, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Callers go on to read the target's pixel memory directly, so pending drawing must be written
  // out first.
  cairo_surface_flush(to);
}

}  // namespace detail

}  // namespace ui
