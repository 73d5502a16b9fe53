// The one writer of every output and the strict reading of input files, on POSIX.
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Maps an errno value to the reason text used in FileError. EACCES and EPERM share one text, as do
// ENOSPC and EDQUOT; any other value yields a text carrying the number.
std::string reasonOf(int error)
{
    switch (error) {
    case ENOENT: return "ファイルがありません";
    case EACCES:
    case EPERM: return "権限がありません";
    case EISDIR: return "フォルダーです";
    case EROFS: return "読み取り専用のファイルシステムです";
    case ENOSPC:
    case EDQUOT: return "ディスクがいっぱいです";
    case ENAMETOOLONG: return "名前が長すぎます";
    case ENOTDIR: return "途中にフォルダーでないものがあります";
    case ELOOP: return "シンボリックリンクが多すぎます";
    case EPIPE: return "読み手が閉じました";
    case ENXIO: return "読み手がいません";
    default: return "エラー番号 " + std::to_string(error);
    }
}

std::string shown(const std::string& path)
{
    // Only the text that goes into messages passes through ValidUtf8; the path used for I/O is
    // left as given.
    return ValidUtf8(path);
}

[[noreturn]] void cannotWrite(const std::string& path, const std::string& why)
{
    // what() names the path, while reason() holds the bare reason for callers that name the file
    // themselves.
    throw FileError(shown(path) + " に書き込めません（" + why + "）", why);
}

std::string folderOf(const std::string& path)
{
    // Examples: "a/b" gives "a", "/x" gives "/", and "x" gives ".".
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of symbolic links ends at; the path itself when it is no link.
std::string followLinks(std::string path)
{
    // After 40 hops the loop stops and throws the ELOOP reason. A failed lstat ends the walk, so a
    // dangling link yields the name it points at.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        // A size of 0 is read with 4095 bytes. The extra byte lets a result that fills the buffer
        // be recognised as truncated, and the walk then stops at the current path.
        std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4095) + 1);
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<size_t>(n) >= target.size())
            return path;
        std::string next(target.data(), static_cast<size_t>(n));
        // A relative target resolves against the link's own folder: a link "d/out" to "../o" gives
        // "d/../o".
        path = next.front() == '/' ? next : folderOf(path) + "/" + next;
    }
    cannotWrite(path, reasonOf(ELOOP));
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // Partial writes are resumed and EINTR is retried. On failure errno from the write is left
        // for the caller.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

mode_t currentUmask()
{
    // Read, not set: setting it would race with other threads creating files.
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found)
            return static_cast<mode_t>(mask);
    }
    // This is used when /proc/self/status is unreadable or lacks an "Umask:" line, which is parsed
    // as octal.
    return 022;
}

// What CheckOutputPath checks, on the file the links end at; its stat when it exists.
bool checkTarget(const std::string& original, const std::string& target, struct stat& st)
{
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            cannotWrite(original, "フォルダーです");
        // A regular file with no write bit at all is refused even where access() would grant
        // writing, as it does for root.
        if (S_ISREG(st.st_mode) && ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0))
            cannotWrite(original, "書き込みが禁止されたファイルです");
        if (!S_ISREG(st.st_mode) && ::access(target.c_str(), W_OK) != 0)
            cannotWrite(original, reasonOf(errno));
        // An existing device or FIFO is written in place, so its folder is not checked.
        if (!S_ISREG(st.st_mode))
            return true;
    } else if (errno != ENOENT) {
        cannotWrite(original, reasonOf(errno));
    } else {
        st = {};
    }
    const std::string folder = folderOf(target);
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0)
        cannotWrite(original, errno == ENOENT ? "フォルダー " + shown(folder) + " がありません" : reasonOf(errno));
    if (!S_ISDIR(dir.st_mode))
        cannotWrite(original, shown(folder) + " はフォルダーではありません");
    // The folder must allow writing and searching because the temporary file is created and
    // renamed there.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        cannotWrite(original, "フォルダー " + shown(folder) + " に" + (errno == EROFS ? reasonOf(EROFS) : "書き込む権限がありません"));
    // This is true only for an existing regular file, since a missing target left st zeroed.
    return st.st_mode != 0;
}

} // namespace

std::string LowerSuffix(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot inside a folder name does not count: "a.b/c" gives "", and "x.PNG" gives "png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string suffix = path.substr(dot + 1);
    for (char& c : suffix)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return suffix;
}

std::string CheckDrawingTarget(const std::string& path, std::initializer_list<std::string_view> suffixes,
                               const std::string& refusal)
{
    std::string suffix = LowerSuffix(path);
    // The comparison is exact against the lower-cased suffix, so the entries in suffixes must be
    // lower case.
    if (std::find(suffixes.begin(), suffixes.end(), suffix) == suffixes.end())
        throw FileError(ValidUtf8(path) + ": " + refusal);
    CheckOutputPath(path);
    return suffix;
}

std::string ReadFileBytes(const std::string& path, size_t limit, bool regularOnly)
{
    struct stat st {};
    // stat comes before open, so with regularOnly a FIFO is refused without blocking on open.
    if (::stat(path.c_str(), &st) != 0)
        throw FileError(errno == ENOENT ? "ファイルがありません" : errno == EACCES ? "読む権限がありません" : reasonOf(errno));
    if (S_ISDIR(st.st_mode))
        throw FileError("フォルダーです");
    if (regularOnly && !S_ISREG(st.st_mode))
        throw FileError("普通のファイルではありません（デバイスや FIFO は読みません）");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw FileError(errno == EACCES || errno == EPERM ? "読む権限がありません" : "開けません（" + reasonOf(errno) + "）");
    std::string bytes;
    char buffer[65536];
    while (bytes.size() <= limit) {
        // Each read is capped so the total never exceeds limit + 1: with limit 10, at most 11
        // bytes are returned.
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit + 1 - bytes.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            throw FileError(error == EISDIR ? "フォルダーです" : "読めません（" + reasonOf(error) + "）");
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

bool SameFile(const std::string& a, const std::string& b)
{
    struct stat sa {}, sb {};
    const bool hasA = ::stat(a.c_str(), &sa) == 0, hasB = ::stat(b.c_str(), &sb) == 0;
    if (hasA && hasB)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // When only one path exists they cannot be the same file; when neither exists the comparison
    // falls through to their normalised absolute paths.
    if (hasA != hasB)
        return false;
    std::error_code error;
    const auto place = [&](const std::string& path) {
        // Errors from absolute() are ignored. Example: new names "out/../a.png" and "a.png"
        // compare equal.
        return std::filesystem::absolute(std::filesystem::path(followLinks(path)), error).lexically_normal();
    };
    return place(a) == place(b);
}

bool IsSpecialFile(const std::string& path)
{
    struct stat st {};
    // stat follows links; a missing path counts as not special.
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

void CheckOutputSuffix(const std::string& path, std::initializer_list<std::string_view> suffixes,
                       const std::string& refusal)
{
    // A device or FIFO takes any name, so its suffix is not checked.
    if (IsSpecialFile(path))
        return;
    if (std::find(suffixes.begin(), suffixes.end(), LowerSuffix(path)) == suffixes.end())
        throw FileError(ValidUtf8(path) + ": " + refusal);
}

namespace {

std::mutex inputsLock;
// The owner pointer serves only as a key and is never dereferenced.
std::map<const void*, std::vector<RunInput>> runInputs;

} // namespace

void CheckNotARunInput(const std::string& path, OutputRole role)
{
    const std::lock_guard<std::mutex> lock(inputsLock);
    for (const auto& [owner, inputs] : runInputs)
        for (const RunInput& input : inputs)
            if (!(input.lensFile && role == OutputRole::LensFile) && SameFile(path, input.path))
                throw FileError(shown(path) + " は入力のファイルです。別の名前を指定して下さい", "入力のファイルです");
}

void SetRunInputs(const void* owner, std::vector<RunInput> inputs)
{
    const std::lock_guard<std::mutex> lock(inputsLock);
    // An empty list removes the owner's entry instead of storing an empty one.
    if (inputs.empty())
        runInputs.erase(owner);
    else
        runInputs[owner] = std::move(inputs);
}

void ClearRunInputs()
{
    const std::lock_guard<std::mutex> lock(inputsLock);
    runInputs.clear();
}

void CheckOutputPath(const std::string& path, OutputRole role)
{
    if (path.empty())
        throw FileError("書き込むファイルの名前がありません");
    CheckNotARunInput(path, role);
    struct stat st {};
    // Only the checks run; nothing is opened or created.
    checkTarget(path, followLinks(path), st);
}

void WriteOutputFile(const std::string& path, std::string_view bytes, OutputRole role)
{
    if (path.empty())
        throw FileError("書き込むファイルの名前がありません");
    CheckNotARunInput(path, role);
    const std::string target = followLinks(path);
    struct stat st {};
    // The link is followed before the check, so a symbolic link is replaced at its target and
    // stays a link.
    const bool exists = checkTarget(path, target, st);
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or FIFO is no file to replace: what reads it gets the bytes.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            cannotWrite(path, reasonOf(errno));
        const bool written = writeAll(fd, bytes);
        const int error = errno;
        if (::close(fd) != 0 || !written)
            cannotWrite(path, reasonOf(written ? errno : error));
        return;
    }

    const std::string folder = folderOf(target);
    const std::string name = target.substr(target.find_last_of('/') == std::string::npos ? 0 : target.find_last_of('/') + 1);
    // The temporary file lives in the target's folder so that rename stays within one filesystem;
    // mkostemp fills in the XXXXXX.
    std::string temporary = folder + "/." + name + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        cannotWrite(path, reasonOf(errno));
    // The cleanup helper is used only while fd is still open; the failure paths after close unlink
    // the file by hand.
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        cannotWrite(path, reasonOf(error));
    };
    if (!writeAll(fd, bytes))
        fail(errno);
    // An existing file keeps all its mode bits, including 07000. A new one gets 0666 less the
    // umask, as open() would give, instead of the temporary file's own mode.
    const mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~currentUmask());
    if (::fchmod(fd, mode) != 0)
        fail(errno);
    if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) {
        // Keeps a shared file's owner where we may (root); otherwise it becomes ours, as an editor's save does.
        [[maybe_unused]] const int kept = ::fchown(fd, st.st_uid, st.st_gid);
    }
    // fsync runs before rename so the renamed file's contents are on disk.
    if (::fsync(fd) != 0)
        fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        cannotWrite(path, reasonOf(error));
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        cannotWrite(path, reasonOf(error));
    }
    // Syncing the folder makes the rename itself durable; a failure here is ignored because the
    // file is already in place.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}
