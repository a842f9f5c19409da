/*
 * Gathers chunks as bytes in one area and puts the header in front only when the file is asked
 * for. AddU32Chunk and AddTextChunk encode their value and pass it to AddChunk, which alone sets
 * the chunk layout of id, data length and data. Bytes copies the area without changing it, so
 * chunks can still be added after a Write.
 */
#include "framework/clPackageWriter.h"

#include "library/core/clPackage.h"

#include <QSaveFile>

void AppendU32(std::vector<u8>& out, u32 value)
{
    // The low byte goes first whatever the host's own order: 0x12345678 becomes 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(u8(value >> shift));
}

void AppendI32(std::vector<u8>& out, i32 value)
{
    AppendU32(out, u32(value));
}

void AppendBytes(std::vector<u8>& out, const std::vector<u8>& bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void clPackageWriter::AddChunk(u32 id, const std::vector<u8>& data)
{
    AppendU32(area, id);
    AppendU32(area, u32(data.size()));
    AppendBytes(area, data);
}

void clPackageWriter::AddU32Chunk(u32 id, u32 value)
{
    std::vector<u8> data;
    AppendU32(data, value);
    AddChunk(id, data);
}

void clPackageWriter::AddTextChunk(u32 id, const std::string& text)
{
    std::vector<u8> data(text.begin(), text.end());
    // The chunk's length counts this zero, so "abc" takes 4 data bytes and an empty text 1.
    data.push_back(0);
    AddChunk(id, data);
}

std::vector<u8> clPackageWriter::Bytes() const
{
    std::vector<u8> file;
    AppendU32(file, clPackage::kMagic);
    AppendU32(file, u32(area.size()));
    AppendBytes(file, area);
    return file;
}

bool clPackageWriter::Write(const char* path) const
{
    if (!path)
        return false;
    QSaveFile out(QString::fromUtf8(path));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const std::vector<u8> file = Bytes();
    // A short write counts as a failure, and cancelling keeps the partial data from replacing the
    // old file.
    if (out.write(reinterpret_cast<const char*>(file.data()), qint64(file.size())) != qint64(file.size())) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}
