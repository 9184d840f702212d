#include "VornAppFramework/resources/ImageLib.h"

#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/resources/ColorMatch.h"
#include "VornAppFramework/resources/DataReader.h"
#include "VornAppFramework/resources/FileLayer.h"
#include "VornAppFramework/resources/ImageLibFiles.h"
#include "VornAppFramework/resources/PFILE.h"
#include "host/fs/Fs.h"

// jpeglib.h needs FILE and size_t declared first.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#ifndef JCS_EXTENSIONS
#error "libjpeg-turbo's extended colour spaces are needed to decode straight into 0xAARRGGBB pixels"
#endif

namespace Vorn {
namespace {

// Decoding into JCS_EXT_BGRA lays each pixel down as the bytes B, G, R, A: the word 0xAARRGGBB.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel byte order assumes a little-endian host");

constexpr size_t InputBufferSize = 4096;
constexpr size_t OutputBufferSize = 4096;
constexpr char TrailerMagic[8] = {'z', 'u', 'm', 'l', 'j', 'p', 'e', 'g'};
constexpr int32_t TrailerSize = 14;

// libjpeg's error manager with the recovery point its error exit jumps to.
struct JPEGErrorManager {
    jpeg_error_mgr manager {};
    std::jmp_buf recovery {};
    // libjpeg's text for the error that ended the work, for the caller's error text.
    char message[JMSG_LENGTH_MAX] = {};
};

// The source manager over a file of the file layer; libjpeg sees only its first member.
struct PakSource {
    jpeg_source_mgr manager {};
    PFILE* file = nullptr;
    JOCTET* buffer = nullptr;
    bool startOfFile = true;
};

// Everything a decode owns, kept in the caller's frame so that the frame holding the recovery
// point has no object with a destructor for a longjmp to skip.
struct JPEGDecoder {
    JPEGDecoder() = default;
    JPEGDecoder(const JPEGDecoder&) = delete;
    JPEGDecoder& operator=(const JPEGDecoder&) = delete;
    // Safe on a decompressor that was never created: libjpeg only frees what its memory manager holds.
    ~JPEGDecoder() { jpeg_destroy_decompress(&info); }

    jpeg_decompress_struct info {};
    JPEGErrorManager errors;
    PakSource source;
    std::unique_ptr<ImageLib::Image> image;
    // Why a picture libjpeg could read is refused; empty after a library error.
    char refusal[128] = {};
};

// The destination manager that collects the encoded file in memory; libjpeg sees only its first member.
struct MemoryDestination {
    jpeg_destination_mgr manager {};
    JOCTET* buffer = nullptr;
    std::vector<uint8_t>* encoded = nullptr;
};

struct JPEGEncoder {
    JPEGEncoder() = default;
    JPEGEncoder(const JPEGEncoder&) = delete;
    JPEGEncoder& operator=(const JPEGEncoder&) = delete;
    ~JPEGEncoder() { jpeg_destroy_compress(&info); }

    jpeg_compress_struct info {};
    JPEGErrorManager errors;
    MemoryDestination destination;
};

template <typename Info>
j_common_ptr Common(Info* info)
{
    // Every libjpeg object starts with the common fields; the library itself passes them this way.
    return reinterpret_cast<j_common_ptr>(info);
}

[[noreturn]] void ErrorExit(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JPEGErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->recovery, 1);
}

// Warnings about the file's metadata; every other warning means the picture's data is damaged.
bool IsMetadataWarning(int code)
{
    return code == JWRN_ADOBE_XFORM || code == JWRN_JFIF_MAJOR || code == JWRN_BOGUS_ICC;
}

// libjpeg only warns about scan data that ends early or is corrupt and then fills in grey. Such a
// picture is not the one in the file, so the warning ends the decode like an error; trace
// messages are dropped.
void EmitMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    if (IsMetadataWarning(info->err->msg_code)) {
        (*info->err->output_message)(info);
        return;
    }
    (*info->err->error_exit)(info);
}

PakSource& SourceOf(j_decompress_ptr info)
{
    return *reinterpret_cast<PakSource*>(info->src);
}

void InitSource(j_decompress_ptr info)
{
    SourceOf(info).startOfFile = true;
}

boolean FillInputBuffer(j_decompress_ptr info)
{
    PakSource& source = SourceOf(info);
    int32_t count = PakRead(source.buffer, 1, static_cast<int32_t>(InputBufferSize), source.file);
    if (count <= 0) {
        if (source.startOfFile) {
            info->err->msg_code = JERR_INPUT_EMPTY;
            (*info->err->error_exit)(Common(info));
        }
        // A file cut short is damaged: the warning ends the decode (EmitMessage). Should a warning
        // handler ever return, the end-of-image marker lets libjpeg stop there.
        info->err->msg_code = JWRN_JPEG_EOF;
        (*info->err->emit_message)(Common(info), -1);
        source.buffer[0] = 0xFF;
        source.buffer[1] = JPEG_EOI;
        count = 2;
    }
    source.manager.next_input_byte = source.buffer;
    source.manager.bytes_in_buffer = static_cast<size_t>(count);
    source.startOfFile = false;
    return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    PakSource& source = SourceOf(info);
    auto remaining = static_cast<unsigned long>(count);
    while (remaining > source.manager.bytes_in_buffer) {
        remaining -= source.manager.bytes_in_buffer;
        FillInputBuffer(info);
    }
    source.manager.next_input_byte += remaining;
    source.manager.bytes_in_buffer -= remaining;
}

void TermSource(j_decompress_ptr)
{
}

// Decodes under libjpeg's recovery point into 0xAARRGGBB pixels; a library error, or a warning
// about damaged data, jumps back here and gives false. Pictures that are too large or not grey or
// RGB are refused before any pixel memory is taken.
bool DecodeJPEG(JPEGDecoder& decoder, PFILE* file, bool headerOnly)
{
    jpeg_decompress_struct& info = decoder.info;
    info.err = jpeg_std_error(&decoder.errors.manager);
    decoder.errors.manager.error_exit = ErrorExit;
    decoder.errors.manager.emit_message = EmitMessage;
    if (setjmp(decoder.errors.recovery) != 0)
        return false;

    jpeg_CreateDecompress(&info, JPEG_LIB_VERSION, sizeof info);
    PakSource& source = decoder.source;
    source.file = file;
    source.buffer = static_cast<JOCTET*>((*info.mem->alloc_small)(Common(&info), JPOOL_PERMANENT, InputBufferSize));
    source.manager.init_source = InitSource;
    source.manager.fill_input_buffer = FillInputBuffer;
    source.manager.skip_input_data = SkipInputData;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = TermSource;
    info.src = &source.manager;

    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space != JCS_GRAYSCALE && info.jpeg_color_space != JCS_YCbCr &&
        info.jpeg_color_space != JCS_RGB) {
        std::snprintf(decoder.refusal, sizeof decoder.refusal, "%d-component%s JPEG pictures are not supported",
                      info.num_components, info.num_components == 4 ? " (CMYK)" : "");
        return false;
    }
    if (!ImageLib::IsImageSizeAllowed(info.image_width, info.image_height)) {
        std::snprintf(decoder.refusal, sizeof decoder.refusal, "too large: %u x %u pixels",
                      info.image_width, info.image_height);
        return false;
    }
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_calc_output_dimensions(&info);
    const auto width = static_cast<int32_t>(info.output_width);
    const auto height = static_cast<int32_t>(info.output_height);
    if (headerOnly) {
        decoder.image.reset(new ImageLib::Image(nullptr, width, height, false));
        return true;
    }

    // One budget covers the whole picture: what libjpeg allocates for itself (a progressive file
    // keeps every coefficient of the picture, which can outweigh the pixels) gets what the pixels
    // leave over. With no backing store a request beyond it is an error, raised before the large
    // buffers are made. A limit of 0 would mean none, so the least is 1 byte.
    const uint64_t pixelBytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u;
    info.mem->max_memory_to_use = static_cast<long>(std::max<uint64_t>(ImageLib::MaxImageBytes - pixelBytes, 1));
    jpeg_start_decompress(&info);
    if (info.output_components != 4 || static_cast<int32_t>(info.output_width) != width ||
        static_cast<int32_t>(info.output_height) != height) {
        std::snprintf(decoder.refusal, sizeof decoder.refusal, "unexpected decoded layout");
        return false;
    }
    decoder.image.reset(new ImageLib::Image());
    if (!decoder.image->Create(width, height, false)) {
        std::snprintf(decoder.refusal, sizeof decoder.refusal, "out of memory");
        return false;
    }
    uint32_t* pixels = decoder.image->bits;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels + static_cast<size_t>(info.output_scanline) *
                                                               static_cast<size_t>(width));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

MemoryDestination& DestinationOf(j_compress_ptr info)
{
    return *reinterpret_cast<MemoryDestination*>(info->dest);
}

void InitDestination(j_compress_ptr info)
{
    MemoryDestination& destination = DestinationOf(info);
    destination.buffer =
        static_cast<JOCTET*>((*info->mem->alloc_small)(Common(info), JPOOL_IMAGE, OutputBufferSize));
    destination.manager.next_output_byte = destination.buffer;
    destination.manager.free_in_buffer = OutputBufferSize;
}

// Moves the buffer's first count bytes to the encoded file; running out of memory is a library error.
void FlushDestination(j_compress_ptr info, size_t count)
{
    MemoryDestination& destination = DestinationOf(info);
    bool stored = true;
    try {
        destination.encoded->insert(destination.encoded->end(), destination.buffer, destination.buffer + count);
    } catch (const std::bad_alloc&) {
        stored = false;
    }
    // Outside the handler: a longjmp must not leave a catch block.
    if (!stored) {
        info->err->msg_code = JERR_OUT_OF_MEMORY;
        (*info->err->error_exit)(Common(info));
    }
    destination.manager.next_output_byte = destination.buffer;
    destination.manager.free_in_buffer = OutputBufferSize;
}

boolean EmptyOutputBuffer(j_compress_ptr info)
{
    // libjpeg calls this with the whole buffer full, whatever free_in_buffer says.
    FlushDestination(info, OutputBufferSize);
    return TRUE;
}

void TermDestination(j_compress_ptr info)
{
    FlushDestination(info, OutputBufferSize - DestinationOf(info).manager.free_in_buffer);
}

// Encodes under libjpeg's recovery point as baseline RGB at quality 80 into encoded; false on a
// library error.
bool EncodeJPEG(JPEGEncoder& encoder, std::vector<uint8_t>& encoded, const uint32_t* bits, int32_t width,
                int32_t height)
{
    jpeg_compress_struct& info = encoder.info;
    info.err = jpeg_std_error(&encoder.errors.manager);
    encoder.errors.manager.error_exit = ErrorExit;
    if (setjmp(encoder.errors.recovery) != 0)
        return false;

    jpeg_CreateCompress(&info, JPEG_LIB_VERSION, sizeof info);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 80, TRUE);
    MemoryDestination& destination = encoder.destination;
    destination.encoded = &encoded;
    destination.manager.init_destination = InitDestination;
    destination.manager.empty_output_buffer = EmptyOutputBuffer;
    destination.manager.term_destination = TermDestination;
    info.dest = &destination.manager;
    jpeg_start_compress(&info, TRUE);

    JSAMPARRAY row = (*info.mem->alloc_sarray)(Common(&info), JPOOL_IMAGE, info.image_width * 3, 1);
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* source = bits + static_cast<size_t>(y) * static_cast<size_t>(width);
        JSAMPLE* out = row[0];
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t pixel = source[x];
            *out++ = static_cast<JSAMPLE>(pixel >> 16);
            *out++ = static_cast<JSAMPLE>(pixel >> 8);
            *out++ = static_cast<JSAMPLE>(pixel);
        }
        jpeg_write_scanlines(&info, row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

uint32_t LittleEndian32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Whether the palette section at the reader's position is whole: the has-mask byte, the sort
// channel, count - 1, count entries and the mask when flagged. Checked before the alpha is
// applied so that a cut section leaves the picture as decoded.
bool PaletteSectionFits(const std::vector<uint8_t>& block, const DataReader& reader)
{
    const int32_t left = reader.GetBytesLeft();
    if (left < 3)
        return false;
    const uint8_t* section = block.data() + reader.GetPosition();
    const int32_t needed = 3 + 4 * (section[2] + 1) + ((section[0] & 1) != 0 ? 4 : 0);
    return left >= needed;
}

bool ApplyTrailer(ImageLoadRequest& request, PFILE* file, ImageLib::Image& image)
{
    uint8_t tail[TrailerSize];
    if (PakSeek(file, -TrailerSize, 2) != 0 || PakRead(tail, TrailerSize, 1, file) != 1)
        return false;
    if (std::memcmp(tail, TrailerMagic, sizeof TrailerMagic) != 0)
        return false;
    const uint32_t infoOffset = LittleEndian32(tail + 8);
    const auto infoLength = static_cast<int32_t>(tail[12] | tail[13] << 8);
    if (infoLength == 0 || infoOffset > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
        return false;
    std::vector<uint8_t> block(static_cast<size_t>(infoLength));
    if (PakSeek(file, static_cast<int32_t>(infoOffset), 0) != 0 || PakRead(block.data(), infoLength, 1, file) != 1)
        return false;

    DataReader reader(block.data(), infoLength, false);
    const bool hasAlpha = reader.ReadBool();
    const bool hasPalette = reader.ReadBool();
    reader.FlushBits();
    const int32_t alphaOffset = hasAlpha ? reader.ReadLong() : 0;
    if (hasPalette && !PaletteSectionFits(block, reader))
        throw KelException("the palette section is cut short");

    if (hasAlpha) {
        if (alphaOffset < 0 || PakSeek(file, alphaOffset, 0) != 0)
            return false;
        const std::unique_ptr<ImageLib::Image> alpha(ImageLib::ReadPNG(file, request));
        if (alpha == nullptr || !image.ApplyAlphaImage(*alpha))
            return false;
    }
    if (hasPalette && !ReadPaletteSection(reader, image))
        return false;
    return true;
}

} // namespace

namespace ImageLib {

Image* LoadJPEG(const std::string& fileName, ImageLoadRequest& request)
{
    const PakFile file(PakOpen(fileName, "rb"));
    if (file == nullptr)
        return nullptr;
    std::unique_ptr<Image> image;
    {
        JPEGDecoder decoder;
        if (!DecodeJPEG(decoder, file.get(), request.headerOnly)) {
            const char* reason = decoder.refusal[0] != '\0' ? decoder.refusal : decoder.errors.message;
            request.errorText = "Failed to decode image: " + fileName;
            if (reason[0] != '\0')
                request.errorText += std::string(" (") + reason + ")";
            return nullptr;
        }
        image = std::move(decoder.image);
    }
    if (request.headerOnly)
        return image.release();
    image->fileName = fileName;
    ReadJPEGTrailer(request, file.get(), *image);
    return image.release();
}

bool ReadJPEGTrailer(ImageLoadRequest& request, PFILE* file, Image& image)
{
    if (file == nullptr)
        return false;
    // A damaged trailer must not cost the picture: it stays as decoded.
    try {
        return ApplyTrailer(request, file, image);
    } catch (const KelException& error) {
        OutputDebug("%s: damaged alpha trailer ignored: %s", image.fileName.c_str(), error.what());
        return false;
    }
}

bool WriteJPEG(const std::string& path, Image& image)
{
    const uint32_t* bits = image.GetBits();
    if (bits == nullptr || image.width <= 0 || image.height <= 0)
        return false;
    std::vector<uint8_t> encoded;
    {
        JPEGEncoder encoder;
        if (!EncodeJPEG(encoder, encoded, bits, image.width, image.height))
            return false;
    }
    return host::WriteFileAtomic(path, encoded.data(), encoded.size());
}

} // namespace ImageLib

} // namespace Vorn
