// Files as the system names them. Paths are bytes and are never re-encoded, so a name that is not
// UTF-8 (a Shift-JIS name out of a Windows zip) opens, and is written, under exactly that name.
// Every file the program or the command line writes goes through WriteOutputFile.
#pragma once

#include "platform/utf8.h"

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// What an output is, for the run's inputs: a lens file may be saved over the lens file it was
// opened from; nothing else replaces an input.
enum class OutputRole { Derived, LensFile };

// One of the files a run reads: a lens file the program opened (which a lens file may replace),
// a design file, a file the command line was given.
struct RunInput {
    std::string path;
    bool lensFile = false;
};
// The inputs of one owner (the command line, the open file, the judged designs), replacing that
// owner's earlier ones; an empty list forgets them. No output replaces an input.
void SetRunInputs(const void* owner, std::vector<RunInput> inputs);
// Forgets every owner's inputs (a new screen set starts with none).
void ClearRunInputs();
// Throws FileError 「PATH は入力のファイルです。別の名前を指定して下さい」 when the path is one of the
// run's inputs (the same file: a hard or symbolic link to it too) that an output of this role
// may not replace.
void CheckNotARunInput(const std::string& path, OutputRole role = OutputRole::Derived);

// Throws FileError when `path` cannot be written as named: it is one of the run's inputs
// (「PATH は入力のファイルです。別の名前を指定して下さい」), its folder is missing or may not be
// written, it is a folder, or it is a write-protected file. Meant before long work; nothing is
// opened or created.
void CheckOutputPath(const std::string& path, OutputRole role = OutputRole::Derived);

// Whether two paths name one file: the same device and inode where both exist (so a hard link or
// a symbolic link to it too), else the same place once links are followed and the path is made
// absolute (two outputs of a run given one new name).
bool SameFile(const std::string& a, const std::string& b);

// Whether the path (its links followed) exists and is no regular file or folder: a device, a FIFO.
bool IsSpecialFile(const std::string& path);

// The output's suffix checked where a suffix means something: a regular file or a new name must
// end in one of `suffixes` (letter case aside), else FileError "PATH: refusal"; a device or a
// FIFO is written into whatever its name.
void CheckOutputSuffix(const std::string& path, std::initializer_list<std::string_view> suffixes,
                       const std::string& refusal);

// Writes `bytes` to `path` (a symbolic link is followed, and stays). A new or regular file is
// replaced whole or not at all, through a temporary file of a unique name beside it, and keeps
// its permissions. What exists and is not a regular file (a device, a FIFO) is written into
// directly, as cp does. Throws FileError for what CheckOutputPath refuses and for a failed write.
void WriteOutputFile(const std::string& path, std::string_view bytes, OutputRole role = OutputRole::Derived);
