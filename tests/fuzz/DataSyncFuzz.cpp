// Hostile bytes for the binary readers: DataSync (every Sync operation and convention),
// DataReader on its own, and Buffer's readers. A KelException is the expected failure; a crash,
// a sanitizer report or a broken round trip is a bug.
//
// Input: byte 0 gives the number of operation bytes that follow (0..63); the rest is the stream.

#include "VornAppFramework/base/DualString.h"
#include "VornAppFramework/base/KelException.h"
#include "VornAppFramework/resources/Buffer.h"
#include "VornAppFramework/resources/DataReader.h"
#include "VornAppFramework/resources/DataSync.h"
#include "VornAppFramework/resources/DataWriter.h"
#include "VornAppFramework/resources/RefCount.h"

#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using Vorn::Buffer;
using Vorn::DataReader;
using Vorn::DataSync;
using Vorn::DualString;
using Vorn::KelException;
using Vorn::RefCount;
using Vorn::RefPtr;

using Vorn::fuzz::Check;

class Node : public RefCount {
public:
    int32_t value = 0;
    RefPtr<Node> child;
};

class Badge : public RefCount {
public:
    bool shiny = false;
};

// Every node read during one input: records may refer back to themselves (a cycle a failed read
// can leave unreachable), so their children are dropped at the end to free them all.
std::vector<RefPtr<Node>> createdNodes;

Node* CreateNode()
{
    auto* node = new Node;
    createdNodes.emplace_back(node);
    return node;
}

void FreeCreatedNodes()
{
    for (RefPtr<Node>& node : createdNodes)
        node->child = nullptr;
    createdNodes.clear();
}

// Nesting is bounded so a chain of new objects cannot exhaust the stack.
void SyncNodeRef(DataSync& sync, RefPtr<Node>& node, int depth)
{
    sync.SyncSharedObject(node, CreateNode,
        [depth](DataSync& s, Node& record) {
            s.SyncLong(record.value);
            if (depth < 8)
                SyncNodeRef(s, record.child, depth + 1);
        });
}

void SyncBadgeRef(DataSync& sync, RefPtr<Badge>& badge)
{
    sync.SyncSharedObject(
        badge, [] { return new Badge; },
        [](DataSync& s, Badge& record) {
            s.SyncBool(record.shiny);
            s.FlushBits();
        });
}

// One operation of the reading script; `op` picks it and may carry a parameter in its high bits.
void RunSyncOperation(DataSync& sync, uint8_t op)
{
    switch (op % 26) {
    case 0: { int32_t v = 0; sync.SyncLong(v); break; }
    case 1: { short v = 0; sync.SyncShort(v); break; }
    case 2: { char v = 0; sync.SyncChar(v); break; }
    case 3: { unsigned short v = 0; sync.SyncUShort(v); break; }
    case 4: { int v = 0; sync.SyncUShortToInt(v); Check(v >= 0 && v <= 0xFFFF); break; }
    case 5: { int v = 0; sync.SyncShortToInt(v); Check(v >= -32768 && v <= 32767); break; }
    case 6: { unsigned char v = 0; sync.SyncByte(v); break; }
    case 7: { int v = 0; sync.SyncByteToInt(v); Check(v >= 0 && v <= 255); break; }
    case 8: { unsigned short v = 0; sync.SyncByteToUShort(v); Check(v <= 255); break; }
    case 9: { float v = 0; sync.SyncFloat(v); break; }
    case 10: { uint8_t block[16]; sync.SyncBytes(block, op >> 4); break; }
    case 11: { bool v = false; sync.SyncBool(v); break; }
    case 12: { unsigned char v = 7; sync.SyncBoolByte(v); Check(v <= 1); break; }
    case 13: { int v = 0; sync.SyncBits(v, (op >> 3) % 40); break; }
    case 14: sync.FlushBits(); break;
    case 15: { std::string v; sync.SyncStdString(v); break; }
    case 16: { DualString v; sync.SyncString(v); break; }
    case 17: { std::map<std::string, std::string> v; sync.SyncStringMap(v); break; }
    case 18: (void)sync.SyncTag("TCEV"); break;
    case 19: (void)sync.SyncTag("LONGTAG"); break;
    case 20: sync.SyncVersion(op >> 5, -1, 7); break;
    case 21: {
        std::vector<int32_t> v;
        sync.SyncVector(v, [](DataSync& s, int32_t& x) { s.SyncLong(x); }, 4);
        break;
    }
    case 22: { std::vector<bool> v; sync.SyncBoolVector(v); break; }
    case 23: {
        std::vector<std::string> v;
        sync.SyncVector(v, [](DataSync& s, std::string& x) { s.SyncStdString(x); }, 2);
        break;
    }
    case 24: {
        std::vector<RefPtr<Node>> v;
        sync.SyncVector(v, [](DataSync& s, RefPtr<Node>& x) { SyncNodeRef(s, x, 0); }, 4);
        break;
    }
    default: {
        RefPtr<Badge> badge;
        SyncBadgeRef(sync, badge);
        RefPtr<Node> node;
        SyncNodeRef(sync, node, 0);
        break;
    }
    }
}

void FuzzSyncScript(const uint8_t* ops, size_t opCount, const uint8_t* stream, size_t size)
{
    // An exact-size block owned by the reader: one byte too far is a sanitizer report.
    auto* block = new uint8_t[size];
    std::copy(stream, stream + size, block);
    DataSync sync;
    sync.InitReadBytes(block, static_cast<int>(size), true);
    for (size_t i = 0; i < opCount; ++i) {
        try {
            RunSyncOperation(sync, ops[i]);
        } catch (const KelException&) {
            // Expected for bad input; the next operation goes on from where the reader stands.
        }
        DataReader* reader = sync.GetReader();
        Check(reader->GetPosition() >= 0 && reader->GetPosition() <= reader->GetSize());
    }
}

// A record with every kind of field: whatever reads must write back and read again identically.
struct Record {
    int32_t a = 0;
    short b = 0;
    char c = 0;
    int d = 0;
    int e = 0;
    float f = 0;
    bool flags[3] = {};
    int bits = 0;
    std::string name;
    DualString text;
    std::map<std::string, std::string> map;
    std::vector<int32_t> longs;
    std::vector<bool> bools;
    std::vector<RefPtr<Node>> nodes;
    bool versionOk = false;
    bool tagOk = false;

    void Sync(DataSync& s)
    {
        tagOk = s.SyncTag("REC1");
        versionOk = s.SyncVersion(3, 1, -1);
        s.SyncLong(a);
        s.SyncShort(b);
        s.SyncChar(c);
        s.SyncUShortToInt(d);
        s.SyncShortToInt(e);
        s.SyncFloat(f);
        for (bool& flag : flags)
            s.SyncBool(flag);
        s.SyncBits(bits, 5);
        s.FlushBits();
        s.SyncStdString(name);
        s.SyncString(text);
        s.SyncStringMap(map);
        s.SyncVector(longs, [](DataSync& sync, int32_t& x) { sync.SyncLong(x); }, 4);
        s.SyncBoolVector(bools);
        s.FlushBits();
        s.SyncVector(nodes, [](DataSync& sync, RefPtr<Node>& x) { SyncNodeRef(sync, x, 0); }, 4);
    }
};

std::vector<uint8_t> WriteRecord(Record& record)
{
    DataSync sync;
    sync.InitWrite(1024);
    record.Sync(sync);
    const uint8_t* data = sync.GetDataPtr();
    return std::vector<uint8_t>(data, data + sync.GetDataLen());
}

void FuzzRecordRoundTrip(const uint8_t* stream, size_t size)
{
    Record first;
    try {
        DataSync sync;
        sync.InitReadBytes(stream, static_cast<int>(size), false);
        first.Sync(sync);
    } catch (const KelException&) {
        return;
    }
    try {
        std::vector<uint8_t> written = WriteRecord(first);
        Record second;
        DataSync sync;
        sync.InitReadVector(written);
        second.Sync(sync);
        Check(sync.GetReader()->GetBytesLeft() == 0);
        Check(WriteRecord(second) == written);
    } catch (const KelException&) {
        // Only a string read at 65,535 bytes is refused on the way back (too long to write).
        bool tooLong = first.name.size() == 65535;
        for (const auto& [key, value] : first.map)
            tooLong = tooLong || key.size() == 65535 || value.size() == 65535;
        Check(tooLong);
    }
}

// A decoded unit may stand for a character beyond 16 bits; such units (surrogates, 0xFFFE and
// 0xFFFF) do not decode again once written as three bytes, so only other texts must round-trip.
bool Reencodable(const DualString& text)
{
    for (int i = 0; i < text.Length(); ++i) {
        int unit = text.CharAt(i);
        if ((unit >= 0xD800 && unit <= 0xDFFF) || unit >= 0xFFFE)
            return false;
    }
    return true;
}

void FuzzBuffer(const uint8_t* ops, size_t opCount, const uint8_t* stream, size_t size)
{
    Buffer buffer;
    buffer.FromBytes(stream, static_cast<int>(size));
    (void)buffer.ToUTF8String();
    for (size_t i = 0; i < opCount; ++i) {
        uint8_t op = ops[i];
        switch (op % 10) {
        case 0: (void)buffer.ReadByte(); break;
        case 1: (void)buffer.ReadNumBits((op >> 4) * 3, (op & 0x10) != 0); break;
        case 2: (void)buffer.ReadBoolean(); break;
        case 3: (void)buffer.ReadShort(); break;
        case 4: (void)buffer.ReadLong(); break;
        case 5: { uint8_t block[16]; buffer.ReadBytes(block, op >> 4); break; }
        case 6: {
            std::string text = buffer.ReadString();
            Buffer copy;
            copy.WriteString(text);
            Check(copy.ReadString() == text);
            break;
        }
        case 7: {
            DualString text = buffer.ReadUTF8String();
            Buffer copy;
            copy.WriteUTF8String(text);
            if (Reencodable(text))
                Check(copy.ReadUTF8String() == text);
            break;
        }
        case 8: buffer.SeekFront(); break;
        default: (void)buffer.AtEnd(); break;
        }
        Check(buffer.GetReadPosition() >= 0 && buffer.GetReadPosition() <= buffer.GetDataLen() * 8);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Larger inputs add nothing the lengths' edges do not already reach, and slow every run.
    if (size == 0 || size > (1u << 17))
        return 0;
    size_t opCount = std::min<size_t>(data[0] % 64, size - 1);
    const uint8_t* ops = data + 1;
    const uint8_t* stream = data + 1 + opCount;
    size_t streamSize = size - 1 - opCount;

    FuzzSyncScript(ops, opCount, stream, streamSize);
    FuzzRecordRoundTrip(stream, streamSize);
    FuzzBuffer(ops, opCount, stream, streamSize);
    FreeCreatedNodes();
    return 0;
}
