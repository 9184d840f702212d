/*
 * Maps each resource id to its file in the data folder, writes the manifest that lists those
 * entries, and tests whether picture areas tile without a seam. EntryFor picks the path by
 * resource kind, asking the image and font recipes for what the name alone does not tell.
 * ManifestText calls it for each id it writes and turns the result into XML. The seam tests stand
 * apart from this and only read the pixels they are given; NinePartRepeats is two calls of
 * RepeatsSeamlessly.
 */
#include "tools/datagen/DataSet.h"

#include "tools/datagen/Canvas.h"
#include "tools/datagen/Catalog.h"
#include "tools/datagen/Fonts.h"
#include "tools/datagen/Output.h"

#include "game/resources/ResourceGroups.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

namespace Vorn::datagen {

namespace {

// Cuts up to the first underscore only, so A_B_C gives B_C. A name without one comes back whole,
// because npos + 1 wraps to 0.
std::string WithoutPrefix(const std::string& name)
{
    return name.substr(name.find('_') + 1);
}

// Escapes what an XML attribute value cannot hold.
std::string Attribute(const std::string& text)
{
    std::string out;
    // One pass over the source characters, so the & of an entity just written is not escaped
    // again.
    for (const char ch : text) {
        if (ch == '&')
            out += "&amp;";
        else if (ch == '"')
            out += "&quot;";
        else if (ch == '<')
            out += "&lt;";
        else
            out += ch;
    }
    return out;
}

} // namespace

ManifestEntry EntryFor(ResourceId id)
{
    ManifestEntry entry;
    entry.id = id;
    const std::string name = ResourceNames[id];
    switch (GetResourceKind(id)) {
    case ResourceKind::Image: {
        ImageRecipe recipe;
        // Without a recipe the path stays empty and the grid stays 1 by 1.
        if (FindImageRecipe(name, recipe)) {
            entry.path = "images/" + recipe.folder + "/" + WithoutPrefix(name) + ".png";
            entry.rows = recipe.rows;
            entry.cols = recipe.cols;
        }
        break;
    }
    case ResourceKind::Sound:
        entry.path = "sounds/" + WithoutPrefix(name) + ".wav";
        break;
    case ResourceKind::Font: {
        FontRecipe recipe;
        if (FindFontRecipe(name, recipe)) {
            if (recipe.system) {
                entry.path = "!sys:" + recipe.face;
                // Fonts read from a file leave size at 0, which makes ManifestText omit the
                // attribute.
                entry.size = recipe.pointSize;
            } else {
                entry.path = "fonts/" + WithoutPrefix(name) + ".bin";
            }
        }
        break;
    }
    }
    return entry;
}

std::string ManifestText()
{
    // The manifest reader takes neither a declaration nor comments before the root element.
    std::string xml = "<ResourceManifest>\n";
    for (const ResourceBlock& block : ResourceBlocks) {
        xml += "  <Resources id=\"" + std::string(block.group) + "\">\n";
        for (int32_t id = 0; id < RESOURCE_ID_COUNT; ++id) {
            // Groups are matched by their text, and an id whose group equals no block's is not
            // written.
            if (std::strcmp(GetManifestGroup(id), block.group) != 0)
                continue;
            const ManifestEntry entry = EntryFor(static_cast<ResourceId>(id));
            const std::string name = ResourceNames[id];
            switch (GetResourceKind(static_cast<ResourceId>(id))) {
            case ResourceKind::Image:
                xml += "    <Image id=\"" + name + "\" path=\"" + Attribute(entry.path) + "\"";
                // 1 is the default of ManifestEntry, so only real strips and grids carry these
                // attributes.
                if (entry.rows > 1)
                    xml += " rows=\"" + std::to_string(entry.rows) + "\"";
                if (entry.cols > 1)
                    xml += " cols=\"" + std::to_string(entry.cols) + "\"";
                // The game draws its pictures from the display's copy alone; the pixels they were
                // made from are decoded again from the pak on the rare use that needs them.
                xml += " purgebits=\"true\"/>\n";
                break;
            case ResourceKind::Sound:
                xml += "    <Sound id=\"" + name + "\" path=\"" + Attribute(entry.path) + "\"/>\n";
                break;
            case ResourceKind::Font:
                xml += "    <Font id=\"" + name + "\" path=\"" + Attribute(entry.path) + "\"";
                if (entry.size > 0)
                    xml += " size=\"" + std::to_string(entry.size) + "\"";
                xml += "/>\n";
                break;
            }
        }
        xml += "  </Resources>\n";
    }
    xml += "</ResourceManifest>\n";
    return xml;
}

bool RepeatsSeamlessly(const uint32_t* argb, int32_t pitch, int32_t x, int32_t y, int32_t w, int32_t h, bool alongX)
{
    // The largest gap in any of the four 8-bit channels, alpha included.
    const auto difference = [](uint32_t a, uint32_t b) {
        int largest = 0;
        for (int shift = 0; shift < 32; shift += 8)
            largest = std::max(largest, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
        return largest;
    };
    const int32_t length = alongX ? w : h;
    const int32_t across = alongX ? h : w;
    for (int32_t k = 0; k < across; ++k) {
        const auto at = [&](int32_t i) {
            const int32_t px = alongX ? x + i : x + k;
            const int32_t py = alongX ? y + k : y + i;
            return argb[static_cast<size_t>(py) * static_cast<size_t>(pitch) + static_cast<size_t>(px)];
        };
        // Starts afresh for each line of pixels, so a busy line cannot excuse a seam in a flat
        // one.
        int inside = 0;
        for (int32_t i = 1; i < length; ++i)
            inside = std::max(inside, difference(at(i - 1), at(i)));
        // A few steps of slack for anti-aliasing that rounds differently at the two ends.
        if (length > 1 && difference(at(length - 1), at(0)) > inside + 8)
            return false;
    }
    return true;
}

bool NinePartRepeats(const uint32_t* argb, int32_t pitch, int32_t x, int32_t y, int32_t w, int32_t h)
{
    // The middle takes the remainder: a width of 10 splits into 3, 4 and 3. Each call spans the
    // box's full other side, so the edge strips are tested along with the centre.
    const int32_t w3 = w / 3;
    const int32_t h3 = h / 3;
    return RepeatsSeamlessly(argb, pitch, x + w3, y, w - 2 * w3, h, true) &&
           RepeatsSeamlessly(argb, pitch, x, y + h3, w, h - 2 * h3, false);
}

} // namespace Vorn::datagen
