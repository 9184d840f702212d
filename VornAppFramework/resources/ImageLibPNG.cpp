/*
 * Decodes PNG pictures from a PFILE stream into ImageLib::Image objects and encodes images back
 * into PNG bytes. Loading runs from LoadPNG or ReadPNG through ReadPNGFile into DecodePNG, with
 * ReadFromFile feeding libpng; saving runs from WritePNG into EncodePNG, with WriteToMemory
 * gathering the output. A libpng error does not return: it jumps to the setjmp at the top of
 * DecodePNG or EncodePNG, which then gives false. Buffers and half-built images therefore belong
 * to a PNGReader or PNGWriter in the calling frame, whose destructor frees them on success and
 * failure alike.
 */
#include "VornAppFramework/resources/ImageLib.h"

#include "VornAppFramework/resources/FileLayer.h"
#include "VornAppFramework/resources/ImageLibFiles.h"
#include "VornAppFramework/resources/PFILE.h"
#include "host/fs/Fs.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace Vorn {
namespace {

// Pixel words 0xAARRGGBB are handed to libpng as their memory bytes B, G, R, A.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel byte order assumes a little-endian host");

// Everything a decode owns lives here, in the caller's frame, so that the frame holding libpng's
// recovery point has no object with a destructor for a longjmp to skip.
struct PNGReader {
    PNGReader() = default;
    // A copy would destroy the same libpng structs twice, and libpng also keeps this object's
    // address as its error pointer, so the reader must stay where it was made.
    PNGReader(const PNGReader&) = delete;
    PNGReader& operator=(const PNGReader&) = delete;
    // libpng accepts null structs here, so a reader whose creation stopped halfway is still
    // cleaned up correctly.
    ~PNGReader() { png_destroy_read_struct(&png, &info, nullptr); }

    png_structp png = nullptr;
    png_infop info = nullptr;
    PFILE* file = nullptr;
    // Stays owned here until ReadPNGFile releases it after a full success, so a decode that fails
    // midway frees the partly filled picture.
    std::unique_ptr<ImageLib::Image> image;
    // One decoded row of 32-bit pixels on its way into the image's pixel store.
    std::unique_ptr<uint32_t[]> row;
    // An empty string means that no error has been recorded yet; RecordError relies on this.
    char message[128] = {};
};

// Owns the libpng write structs and the growing output, so that a jump out of EncodePNG leaks
// neither.
struct PNGWriter {
    PNGWriter() = default;
    PNGWriter(const PNGWriter&) = delete;
    PNGWriter& operator=(const PNGWriter&) = delete;
    ~PNGWriter() { png_destroy_write_struct(&png, &info); }

    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<uint8_t> encoded;
};

// Keeps libpng's text for the caller's error text (the first one: a refusal of our own comes
// through here too), then leaves through the recovery point.
[[noreturn]] void RecordError(png_structp png, png_const_charp message)
{
    // The error pointer is the PNGReader that ReadPNGFile gave to png_create_read_struct.
    auto* reader = static_cast<PNGReader*>(png_get_error_ptr(png));
    // For the size refusal in DecodePNG, message already points at this very buffer; the test also
    // keeps snprintf from copying the buffer onto itself.
    if (reader->message[0] == '\0')
        std::snprintf(reader->message, sizeof reader->message, "%s", message);
    // libpng does not allow an error handler to return. The value 1 makes setjmp report non-zero,
    // which DecodePNG turns into false.
    png_longjmp(png, 1);
}

void ReadFromFile(png_structp png, png_bytep dest, size_t length)
{
    // PakRead counts in int32_t, so a longer request is refused before the cast could change its
    // value. A short read is an error too, which is how a truncated file ends the decode.
    auto* file = static_cast<PFILE*>(png_get_io_ptr(png));
    if (length > static_cast<size_t>(std::numeric_limits<int32_t>::max()) ||
        PakRead(dest, 1, static_cast<int32_t>(length), file) != static_cast<int32_t>(length))
        png_error(png, "Read Error");
}

// Builds 256 entries of 0xAARRGGBB. Red 0x12, green 0x34, blue 0x56 with alpha 0x80 becomes
// 0x80123456; entries beyond the file's palette stay 0, so every possible index byte has a defined
// colour.
void FillPalette(png_structp png, png_infop info, uint32_t* palette)
{
    std::fill(palette, palette + 256, 0u);
    png_colorp colours = nullptr;
    int colourCount = 0;
    png_get_PLTE(png, info, &colours, &colourCount);
    colourCount = std::clamp(colourCount, 0, 256);
    for (int i = 0; i < colourCount; ++i)
        palette[i] = static_cast<uint32_t>(colours[i].red) << 16 | static_cast<uint32_t>(colours[i].green) << 8 |
                     colours[i].blue;

    // The transparency list may be shorter than the palette, and colours past its end are opaque.
    // With 4 colours and 1 alpha, entry 0 takes its own alpha and entries 1 to 3 get 0xFF.
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0)
        png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
    alphaCount = alphas == nullptr ? 0 : std::clamp(alphaCount, 0, 256);
    for (int i = 0; i < alphaCount; ++i)
        palette[i] |= static_cast<uint32_t>(alphas[i]) << 24;
    for (int i = alphaCount; i < colourCount; ++i)
        palette[i] |= 0xFF000000u;
}

// Decodes under libpng's recovery point: a library error longjmps back here and gives false.
// Palette and grey pictures come out as one index byte per pixel, everything else as
// 0xAARRGGBB words; small and 16-bit depths are widened or narrowed to 8 bits.
bool DecodePNG(PNGReader& reader, bool headerOnly)
{
    png_structp png = reader.png;
    png_infop info = reader.info;
    // Has to come before the libpng calls below, since any of them may jump back here. Locals
    // changed after setjmp have no dependable value then, so this path does nothing but return.
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;

    png_set_read_fn(png, reader.file, ReadFromFile);
    // Set before the header is read, so that libpng itself rejects a side above the limit while
    // parsing it.
    png_set_user_limits(png, ImageLib::MaxImageSide, ImageLib::MaxImageSide);
    png_read_info(png, info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colourType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    if (!ImageLib::IsImageSizeAllowed(width, height)) {
        // Written straight into the reader's buffer, which RecordError then finds filled and
        // leaves alone, so the caller sees the actual dimensions.
        std::snprintf(reader.message, sizeof reader.message, "too large: %u x %u pixels",
                      static_cast<unsigned>(width), static_cast<unsigned>(height));
        png_error(png, reader.message);
    }
    const auto imageWidth = static_cast<int32_t>(width);
    const auto imageHeight = static_cast<int32_t>(height);

    // Only the chunks before the pixel data have been read at this point. The image carries its
    // size, a null pixel pointer and, for plain grey or palette files, the matching flags value.
    if (headerOnly) {
        reader.image.reset(new ImageLib::Image(nullptr, imageWidth, imageHeight, false));
        if (colourType == PNG_COLOR_TYPE_GRAY)
            reader.image->flags = 3;
        else if (colourType == PNG_COLOR_TYPE_PALETTE)
            reader.image->flags = 1;
        return true;
    }

    png_colorp colours = nullptr;
    int colourCount = 0;
    const bool palette = colourType == PNG_COLOR_TYPE_PALETTE &&
                         png_get_PLTE(png, info, &colours, &colourCount) != 0 && colourCount > 0;
    // Grey with an alpha channel is a separate PNG colour type, so it is not indexed and decodes
    // to 32-bit pixels below.
    const bool grey = colourType == PNG_COLOR_TYPE_GRAY;
    const bool indexed = palette || grey;
    if (palette) {
        // Packing only spreads 1, 2 and 4-bit samples to one byte each and keeps their values,
        // because they are palette indices. The grey branch scales instead: a 4-bit 0x8 becomes
        // 0x88, which fits the 256-step grey ramp built further down.
        png_set_packing(png);
    } else if (grey) {
        png_set_expand_gray_1_2_4_to_8(png);
        png_set_strip_16(png);
    } else {
        // These steps bring every remaining format to four bytes per pixel. Red 0x11, green 0x22,
        // blue 0x33 without alpha ends up as bytes 33 22 11 FF, which read as the word 0xFF112233.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_bgr(png);
        if ((colourType & PNG_COLOR_MASK_ALPHA) == 0)
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    // Gives 7 for an interlaced file and 1 otherwise. It must precede png_read_update_info, which
    // settles the transformations and the resulting row size.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    // The buffers below are sized from this figure, so a mismatch must stop the decode before a
    // row is written. A width of 100 means 100 bytes indexed and 400 bytes otherwise.
    const size_t rowBytes = static_cast<size_t>(width) * (indexed ? 1u : 4u);
    if (png_get_rowbytes(png, info) != rowBytes)
        png_error(png, "decoded rows do not have the expected size");

    reader.image.reset(new ImageLib::Image());
    // Interlaced files cannot take this path: each pass returns to rows read earlier and merges
    // pixels into them, which needs the whole picture in memory.
    if (!indexed && passes == 1) {
        // Row by row into the pixel store, which is filled once and never zeroed; a MemoryImage
        // then takes the store over as it is.
        ImageLib::Image& image = *reader.image;
        // Allocated without throwing, so that running out of memory leaves through png_error like
        // the other failures.
        reader.row.reset(new (std::nothrow) uint32_t[width]);
        if (reader.row == nullptr || !ImageLib::ReservePixelStore(image.pixelStore, uint64_t { width } * height))
            png_error(png, "out of memory");
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, reinterpret_cast<png_bytep>(reader.row.get()), nullptr);
            image.pixelStore.insert(image.pixelStore.end(), reader.row.get(), reader.row.get() + width);
        }
        // One extra zero word follows the last pixel. The bits pointer is taken only after this
        // append, because an append may move the store.
        image.pixelStore.push_back(0);
        image.bits = image.pixelStore.data();
        image.width = imageWidth;
        image.height = imageHeight;
        // Reads on to the end of the file's chunks, so a file cut off after its pixels still
        // counts as failed.
        png_read_end(png, nullptr);
        return true;
    }
    if (!reader.image->Create(imageWidth, imageHeight, indexed))
        png_error(png, "out of memory");
    png_bytep pixels = nullptr;
    if (indexed) {
        if (palette) {
            FillPalette(png, info, reader.image->palette);
        } else {
            // Grey pictures get a made-up palette in which index i is the opaque grey of that
            // level, for example 0x80 gives 0xFF808080.
            for (uint32_t i = 0; i < 256; ++i)
                reader.image->palette[i] = 0xFF000000u | i * 0x010101u;
        }
        pixels = reader.image->indices;
    } else {
        pixels = reinterpret_cast<png_bytep>(reader.image->bits);
    }

    // Each pass must hand libpng the same memory for a given row, since it fills in only that
    // pass's pixels and leaves the others as they were.
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, pixels + static_cast<size_t>(y) * rowBytes, nullptr);
    }
    png_read_end(png, nullptr);
    return true;
}

// Appends libpng's output to the vector. Running out of memory is turned into a libpng error,
// because a C++ exception must not travel through libpng's C frames.
void WriteToMemory(png_structp png, png_bytep data, size_t length)
{
    auto* encoded = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bool stored = true;
    try {
        encoded->insert(encoded->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        stored = false;
    }
    // Outside the handler: a longjmp must not leave a catch block.
    if (!stored)
        png_error(png, "out of memory");
}

// Nothing needs flushing, but the callback must exist: given null, libpng falls back to its
// default, which treats the io pointer as a FILE.
void FlushMemory(png_structp) {}

// Encodes under libpng's recovery point into writer.encoded; false on any library error.
bool EncodePNG(PNGWriter& writer, ImageLib::Image& image)
{
    png_structp png = writer.png;
    png_infop info = writer.info;
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;

    png_set_write_fn(png, &writer.encoded, WriteToMemory, FlushMemory);
    const auto width = static_cast<png_uint_32>(image.width);
    const auto height = static_cast<png_uint_32>(image.height);
    // An image with both indices and a palette is written as a palette PNG directly; GetBits is
    // asked only for the others.
    const bool indexed = image.indices != nullptr && image.palette != nullptr;
    const uint32_t* bits = indexed ? nullptr : image.GetBits();
    if (!indexed && bits == nullptr)
        png_error(png, "the image has no pixels");

    png_color_8 significant = {};
    significant.red = significant.green = significant.blue = significant.alpha = 8;
    png_set_sBIT(png, info, &significant);

    if (indexed) {
        // The palette and its transparency list must reach every index the pixels use, or a
        // reader would see those pixels with an invented colour; trailing zero entries are left out.
        int lastUsed = 0;
        const size_t count = static_cast<size_t>(width) * height;
        for (size_t i = 0; i < count; ++i)
            lastUsed = std::max(lastUsed, static_cast<int>(image.indices[i]));
        int lastNonZero = -1;
        for (int k = 0; k < 256; ++k) {
            if (image.palette[k] != 0)
                lastNonZero = k;
        }
        // With pixels reaching index 5 and the last non-zero colour at 9, ten entries are written.
        // lastUsed starts at 0, so even an all-zero palette yields one entry and never an empty
        // PLTE.
        const int entryCount = std::max(lastUsed, lastNonZero) + 1;
        png_color colours[256] = {};
        png_byte alphas[256] = {};
        // Ends up just past the last entry that is not opaque, as PNG takes missing entries to be
        // opaque. Alphas 80 FF 00 FF give 3; a fully opaque palette gives 0 and no tRNS chunk.
        int alphaCount = 0;
        for (int k = 0; k < entryCount; ++k) {
            const uint32_t entry = image.palette[k];
            colours[k].red = static_cast<png_byte>(entry >> 16);
            colours[k].green = static_cast<png_byte>(entry >> 8);
            colours[k].blue = static_cast<png_byte>(entry);
            alphas[k] = static_cast<png_byte>(entry >> 24);
            if (alphas[k] != 0xFF)
                alphaCount = k + 1;
        }
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, colours, entryCount);
        if (alphaCount > 0)
            png_set_tRNS(png, info, alphas, alphaCount, nullptr);
        png_write_info(png, info);
        for (png_uint_32 y = 0; y < height; ++y)
            png_write_row(png, image.indices + static_cast<size_t>(y) * width);
    } else {
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // The pixel words lie in memory as B, G, R, A, while PNG stores R, G, B, A; libpng swaps
        // them as each row is written.
        png_set_bgr(png);
        for (png_uint_32 y = 0; y < height; ++y)
            png_write_row(png, reinterpret_cast<png_const_bytep>(bits + static_cast<size_t>(y) * width));
    }
    png_write_end(png, nullptr);
    return true;
}

// Null with libpng's reason (empty when there is none) on failure.
ImageLib::Image* ReadPNGFile(PFILE* file, bool headerOnly, std::string& reason)
{
    // Here, and when either libpng struct cannot be created, no libpng text exists to report.
    if (file == nullptr)
        return nullptr;
    PNGReader reader;
    reader.file = file;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, RecordError, nullptr);
    if (reader.png == nullptr)
        return nullptr;
    reader.info = png_create_info_struct(reader.png);
    if (reader.info == nullptr || !DecodePNG(reader, headerOnly)) {
        // Copied now because the message buffer goes away with the reader on return.
        reason = reader.message;
        return nullptr;
    }
    // Ownership passes to the caller; the reader's destructor still frees the libpng structs and
    // the row buffer.
    return reader.image.release();
}

} // namespace

namespace ImageLib {

// A file that cannot be opened gives null and leaves errorText as it was; only a file that opened
// but failed to decode sets it. The caller owns the returned image.
Image* LoadPNG(const std::string& fileName, ImageLoadRequest& request)
{
    const PakFile file(PakOpen(fileName, "rb"));
    if (file == nullptr)
        return nullptr;
    std::string reason;
    Image* image = ReadPNGFile(file.get(), request.headerOnly, reason);
    if (image == nullptr)
        request.errorText = "Failed to decode image: " + fileName + (reason.empty() ? "" : " (" + reason + ")");
    return image;
}

// Reads from a stream that the caller opened and still has to close. The failure reason is
// dropped, so null is the only sign of an error.
Image* ReadPNG(PFILE* file, ImageLoadRequest& request)
{
    std::string reason;
    return ReadPNGFile(file, request.headerOnly, reason);
}

bool WritePNG(const std::string& path, Image& image)
{
    // EncodePNG casts these to unsigned, where -1 would turn into 4294967295.
    if (image.width <= 0 || image.height <= 0)
        return false;
    PNGWriter writer;
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (writer.png != nullptr)
        writer.info = png_create_info_struct(writer.png);
    // If the write struct could not be made, info is still null too, so one test covers both
    // creations.
    if (writer.info == nullptr || !EncodePNG(writer, image))
        return false;
    // Reached only with a complete PNG in memory, so a failed encode never touches the target
    // path.
    return host::WriteFileAtomic(path, writer.encoded.data(), writer.encoded.size());
}

} // namespace ImageLib

} // namespace Vorn
