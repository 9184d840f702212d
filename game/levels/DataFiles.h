#pragma once

#include <string>

namespace Vorn {

class Buffer;

// How the level readers read a whole data file. The game's application reads through its demo
// record, so that a demo played back sees the files it was recorded with; this default reads the
// plain file layer.
class DataFiles {
public:
    // False when the file cannot be read.
    virtual bool ReadDataFile(const std::string& path, Buffer& out);

protected:
    ~DataFiles() = default;
};

// The plain file layer's reader, for readers that have no host.
DataFiles& PlainDataFiles();

} // namespace Vorn
