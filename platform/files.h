// Files as the system names them. Paths are bytes and are never re-encoded, so a name that is not
// UTF-8 (a Shift-JIS name out of a Windows zip) opens, and is written, under exactly that name.
// Every file the program or the command line writes goes through WriteOutputFile.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

// Why a file could not be read or written, in Japanese, the path named where it helps.
class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string& reason) : std::runtime_error(reason), m_reason(reason) {}
    FileError(const std::string& what, std::string reason) : std::runtime_error(what), m_reason(std::move(reason)) {}
    // Why, without the path: for a message that names the file already.
    const std::string& reason() const { return m_reason; }

private:
    std::string m_reason;
};

// The text made fit to show or to put in JSON and CSV: every byte that is not part of valid
// UTF-8 becomes U+FFFD.
std::string ValidUtf8(std::string_view bytes);

// The extension of the path's last name, ASCII letters lower-cased, without the dot ("" for none).
std::string LowerSuffix(const std::string& path);

// The suffix of a file something is drawn into, checked before the drawing: one of `suffixes`
// (else FileError "PATH: refusal") and a path CheckOutputPath accepts.
std::string CheckDrawingTarget(const std::string& path, std::initializer_list<std::string_view> suffixes,
                               const std::string& refusal);

// Reads at most limit + 1 bytes, so that a caller can tell "too large". A missing file, one that
// may not be read or a folder is refused with the reason alone (「ファイルがありません」, …);
// with regularOnly a FIFO, device or socket is refused too, before it is opened (opening a FIFO
// would wait for a writer).
std::string ReadFileBytes(const std::string& path, size_t limit, bool regularOnly = false);

// Throws FileError when `path` cannot be written as named: its folder is missing or may not be
// written, it is a folder, or it is a write-protected file. Meant before long work; nothing is
// opened or created.
void CheckOutputPath(const std::string& path);

// Writes `bytes` to `path` (a symbolic link is followed, and stays). A new or regular file is
// replaced whole or not at all, through a temporary file of a unique name beside it, and keeps
// its permissions. What exists and is not a regular file (a device, a FIFO) is written into
// directly, as cp does. Throws FileError for what CheckOutputPath refuses and for a failed write.
void WriteOutputFile(const std::string& path, std::string_view bytes);
