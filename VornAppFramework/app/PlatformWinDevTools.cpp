// The platform's developer functions: numbered screenshots and the dump of every image with its
// memory forms.
#include "VornAppFramework/app/PlatformWin.h"

#include "VornAppFramework/app/VornAppBase.h"
#include "VornAppFramework/base/Formatting.h"
#include "VornAppFramework/base/LockSection.h"
#include "VornAppFramework/base/Paths.h"
#include "VornAppFramework/display/DDInterface.h"
#include "VornAppFramework/display/NativeImage.h"
#include "VornAppFramework/graphics/MemoryImage.h"
#include "VornAppFramework/resources/ImageLib.h"
#include "VornAppFramework/widgets/WidgetManager.h"
#include "host/events/Events.h"
#include "host/fs/Fs.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <memory>
#include <sstream>
#include <vector>

namespace Vorn {

namespace {

// The formatter takes an int, so larger values are clamped rather than wrapped: 3,000,000,000
// bytes would be listed as 2,147,483,647.
std::string Thousands(int64_t value)
{
    return FormatThousandsNarrow(static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)));
}

// One CSV field, quoted, with its quotes doubled.
std::string CsvField(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// Gives an empty name for 0, which is what ImageMemoryForms holds for an image without texture
// data, and for any other value outside the four cases.
const char* TextureFormatName(int32_t format)
{
    switch (format) {
    case 1:
        return "A8R8G8B8";
    case 2:
        return "A4R4G4B4";
    case 4:
        return "R5G6B5";
    case 8:
        return "Palette8";
    default:
        return "";
    }
}

// An absent cell still gets a non-breaking space, so every row of the table has the same number of
// columns. Callers build the content even when present is false; it is then dropped.
std::string Cell(bool present, const std::string& content)
{
    return "<TD>" + (present ? content : std::string("&nbsp;")) + "</TD>\n";
}

} // namespace

// Works out the sizes from the image's dimensions and from which buffers are filled, not from the
// real lengths of the buffers. A 64 x 64 image has n = 4096, so its pixels count as 16384 bytes
// and its palettized form as 4096 + 1024 = 5120. Only the texture size is taken from the texture
// data itself.
ImageMemoryForms ImageMemoryForms::Of(MemoryImage& image)
{
    // Widening the width first makes the whole product 64-bit, so large dimensions do not overflow
    // an int.
    const int64_t n = int64_t { image.width } * image.height;
    ImageMemoryForms forms;
    forms.bits = image.bits.empty() ? 0 : 4 * n;
    forms.palettized = image.palette.empty() ? 0 : n + 1024;
    // Only a NativeImage can have a surface; for any other image the cast gives null and the
    // surface counts as 0.
    auto* native = dynamic_cast<NativeImage*>(&image);
    forms.surface = native != nullptr && native->HasSurface() ? 4 * n : 0;
    if (image.textureData != nullptr) {
        forms.texture = image.textureData->memSize;
        forms.textureFormat = image.textureData->pixelFormat;
    }
    // With a palette this form has a fixed size; without one it takes 4 bytes for every pixel.
    forms.nativeAlpha = image.nativeBits.empty() ? 0 : (image.palette.empty() ? 4 * n : 1024);
    forms.rlAlpha = image.rlAlphaData.empty() ? 0 : n;
    forms.rlAdditive = image.rlAdditiveData.empty() ? 0 : n;
    return forms;
}

// Leaves out textureFormat, which is a format code and not a number of bytes.
int64_t ImageMemoryForms::Total() const
{
    return bits + palettized + surface + texture + nativeAlpha + rlAlpha + rlAdditive;
}

int32_t HighestScreenshotNumber(const std::string& folder)
{
    std::vector<host::FolderEntry> entries;
    if (!host::ListFolder(folder, entries))
        return 0;
    int32_t highest = 0;
    for (const host::FolderEntry& entry : entries) {
        const std::string& name = entry.name;
        // The length test comes first because size() - 4 would wrap around for a shorter name. The
        // extension must be in lower case.
        if (entry.isFolder || name.size() < 5 || name.compare(name.size() - 4, 4, ".png") != 0)
            continue;
        int number = 0;
        // The result is 1 as soon as the number has been read, whatever follows it, so
        // "image12b.png" counts as 12 too. Starting from 0, a negative number never becomes the
        // highest.
        if (std::sscanf(name.c_str(), "image%d.png", &number) == 1)
            highest = std::max(highest, static_cast<int32_t>(number));
    }
    return highest;
}

// Captures the frame first and looks at Ctrl afterwards. The update timer is reset whether or not
// a file was written, but not when there is no display or no usable frame.
void PlatformWin::TakeScreenshot()
{
    if (display == nullptr)
        return;
    std::unique_ptr<Image> frame(display->CaptureScreenImage());
    // The cast also gives null for a failed capture, so one test covers both a missing frame and
    // one without memory pixels.
    auto* pixels = dynamic_cast<MemoryImage*>(frame.get());
    if (pixels == nullptr)
        return;
    // The picture goes to a file only: the clipboard of this platform takes text alone.
    const std::string output = GetUserOutputFolder();
    if (app->widgetManager->keyDown[host::VK_CONTROL] && !output.empty()) {
        // The name is appended without a separator, so the output folder has to end in one
        // already.
        std::string folder = output + "_screenshots";
        MakeFolderTree(folder);
        folder += "/";
        // The number is looked up again for each screenshot, so gaps are not filled: with
        // image1.png and image7.png present the next one is image8.png.
        const int32_t next = HighestScreenshotNumber(folder) + 1;
        ImageLib::Image picture(pixels->GetBits(), pixels->GetBitsWidth(), pixels->GetBitsHeight(), false);
        ImageLib::WritePNG(folder + "image" + std::to_string(next) + ".png", picture);
    }
    app->ResetUpdateTimer(false);
}

// Works in three passes: collect and measure the images, sort them by size, then write a table
// row, a CSV line and two picture files for each. The two lists are gathered in memory and saved
// at the end.
void PlatformWin::DumpImages()
{
    const std::string output = GetUserOutputFolder();
    if (output.empty())
        return;
    const std::string folder = output + "_dump/";
    // Removes the previous dump first; otherwise a shorter run would leave higher-numbered
    // pictures of the earlier one behind.
    DeleteFolderTree(folder);
    MakeFolderTree(folder);

    std::ostringstream html;
    std::ostringstream csv;
    char date[32] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    if (localtime_r(&now, &local) != nullptr)
        std::strftime(date, sizeof date, "%a %b %e %H:%M:%S %Y", &local);
    html << "<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>" << date << "\n</B></FONT><BR>\n";

    struct Entry {
        MemoryImage* image = nullptr;
        ImageMemoryForms forms;
    };
    std::vector<Entry> entries;
    // Held until the function returns, file writing included, because entries keeps plain pointers
    // to the images of the set.
    LockScope scope(app->lock);
    for (MemoryImage* image : app->imageSet) {
        if (app->IncludeInImageDump(image))
            entries.push_back({ image, ImageMemoryForms::Of(*image) });
    }
    // Images of equal size keep the order in which the set listed them.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.forms.Total() > b.forms.Total(); });
    ImageMemoryForms sums;
    int64_t total = 0;
    for (const Entry& entry : entries) {
        total += entry.forms.Total();
        sums.bits += entry.forms.bits;
        sums.palettized += entry.forms.palettized;
        sums.surface += entry.forms.surface;
        sums.texture += entry.forms.texture;
        sums.nativeAlpha += entry.forms.nativeAlpha;
        sums.rlAlpha += entry.forms.rlAlpha;
        sums.rlAdditive += entry.forms.rlAdditive;
    }
    html << "Total Image Allocation: " << Thousands(total) << " bytes<BR>"
         << "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>";
    // Every line has the header's five columns; an image's Palette column stays empty.
    csv << "Path,Size,Width,Height,Palette\n";

    int index = 0;
    for (const Entry& entry : entries) {
        MemoryImage& image = *entry.image;
        const ImageMemoryForms& forms = entry.forms;
        // The numbers follow the sorted order, so img0000.png is the image with the largest total.
        const std::string img = FormatStringNarrow("img%04d.png", index);
        const std::string thumb = FormatStringNarrow("thumb%04d.jpg", index);
        ++index;
        html << "<TR>\n";
        html << "<TD><A HREF=" << img << "><IMG SRC=" << thumb << " WIDTH=64 HEIGHT=64></A></TD>\n";
        html << "<TD ALIGN=RIGHT>"
             << FormatStringNarrow("%d x %d<BR>%s bytes", image.width, image.height, Thousands(forms.Total()).c_str())
             << "</TD>\n";
        const std::string path = image.requestedPath.empty() ? "Program Image" : image.requestedPath;
        // The Size column covers only the pixel and palettized forms, while the page shows the
        // total. A 100 x 50 image with pixels and a 20000-byte texture has 20000 here and 40,000
        // on the page.
        csv << CsvField(path) << "," << forms.bits + forms.palettized << "," << image.width << "," << image.height
            << ",\n";
        html << Cell(forms.bits != 0, "mBits<BR>" + Thousands(forms.bits));
        html << Cell(forms.palettized != 0, "Palletized<BR>" + Thousands(forms.palettized));
        html << Cell(forms.surface != 0, "DDSurface<BR>" + Thousands(forms.surface));
        // Goes by the texture data's presence, not its size, so a texture of 0 bytes is still
        // shown.
        html << Cell(image.textureData != nullptr,
                     std::string("Texture<BR>") + TextureFormatName(forms.textureFormat) + "<BR>"
                         + Thousands(forms.texture));
        html << Cell(image.purgeRequested, "Volatile");
        html << Cell(image.transparencyForced, "Forced");
        html << Cell(image.hasAlpha, "HasAlpha");
        html << Cell(image.hasTransparency, "HasTrans");
        html << Cell(forms.nativeAlpha != 0, "NativeAlpha<BR>" + Thousands(forms.nativeAlpha));
        html << Cell(forms.rlAlpha != 0, "RLAlpha<BR>" + Thousands(forms.rlAlpha));
        html << Cell(forms.rlAdditive != 0, "RLAdditive<BR>" + Thousands(forms.rlAdditive));
        html << Cell(!image.requestedPath.empty(), image.requestedPath);
        html << "</TR>\n";

        // The pixels are read through a plain MemoryImage copy, even for a NativeImage, so
        // anything GetBits has to build is built in the copy and not in the application's image.
        // The forms were measured before this.
        MemoryImage copy(image);
        const uint32_t* bits = copy.GetBits();
        const int32_t w = copy.GetBitsWidth();
        const int32_t h = copy.GetBitsHeight();
        // An image without pixels keeps its table row and CSV line, and its number stays used.
        if (bits == nullptr || w <= 0 || h <= 0)
            continue;
        ImageLib::Image thumbnail(64, 64, false);
        uint32_t* thumbBits = thumbnail.GetBits();
        if (thumbBits != nullptr) {
            // Nearest neighbour at the centre of each of the 64 x 64 cells.
            for (int y = 0; y < 64; ++y) {
                // The result stays below h: for h = 10, row 0 reads 5 / 64 = 0 and row 63 reads
                // 635 / 64 = 9. An image smaller than 64 pixels has its rows and columns repeated.
                const auto sourceY = static_cast<int64_t>((y + 0.5) * h) / 64;
                for (int x = 0; x < 64; ++x) {
                    const auto sourceX = static_cast<int64_t>((x + 0.5) * w) / 64;
                    thumbBits[y * 64 + x] = bits[sourceY * w + sourceX];
                }
            }
            ImageLib::WriteJPEG(folder + thumb, thumbnail);
        }
        ImageLib::Image full(const_cast<uint32_t*>(bits), w, h, false);
        ImageLib::WritePNG(folder + img, full);
    }

    html << "<TR>\n<TD>Totals</TD>\n";
    // The cells must follow the column order of the image rows: total and four forms here, four
    // blanks under the flags, three more forms, and a blank under the path.
    for (int64_t value : { total, sums.bits, sums.palettized, sums.surface, sums.texture })
        html << "<TD>" << Thousands(value) << "</TD>\n";
    for (int i = 0; i < 4; ++i)
        html << "<TD>&nbsp;</TD>\n";
    for (int64_t value : { sums.nativeAlpha, sums.rlAlpha, sums.rlAdditive })
        html << "<TD>" << Thousands(value) << "</TD>\n";
    html << "<TD>&nbsp;</TD>\n</TR>\n";
    html << "</TABLE></CENTER></BODY></HTML>";
    const std::string htmlText = html.str();
    const std::string csvText = csv.str();
    static_cast<void>(WriteBytesToDiskFile(folder + "imagelist.html", htmlText.data(), htmlText.size()));
    static_cast<void>(WriteBytesToDiskFile(folder + "imagelist.csv", csvText.data(), csvText.size()));
}

} // namespace Vorn
