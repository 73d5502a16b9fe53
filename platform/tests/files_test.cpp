// The one writer and the strict reader of files: every kind of target, the run's inputs, names as bytes.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each Scratch owns a fresh directory from mkdtemp, which fills in the six X's; the destructor
// gives the owner full rights on the directory, then removes it, reporting failures through error
// codes rather than exceptions.
class Scratch {
public:
    Scratch()
    {
        std::string pattern = (fs::temp_directory_path() / "siravox-files-XXXXXX").string();
        m_dir = ::mkdtemp(pattern.data());
    }
    ~Scratch()
    {
        std::error_code error;
        fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(m_dir, error);
    }
    // Joins as plain strings, so names with bytes that are not UTF-8 reach the system unchanged.
    std::string operator/(const std::string& name) const { return m_dir + "/" + name; }
    const std::string& dir() const { return m_dir; }

private:
    std::string m_dir;
};

// Reads to end of file in binary; on a FIFO it waits until the writer closes.
std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// step.
void put(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Tests compare this count to show the writer left no extra file beside its target.
size_t entries(const std::string& dir)
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++n;
    return n;
}

} // namespace

// Every output target the program may be pointed at, as the writer treats it.
TEST(OutputFile, TargetsOfEveryKind)
{
    // make creates what the path needs and returns it; written says whether check and write both
    // succeed; reason must appear in each refusal; after checks the result.
    struct Case {
        const char* what;
        std::function<std::string(const Scratch&)> make;  // the path to write
        bool written;
        const char* reason;                                // in the refusal
        std::function<void(const Scratch&, const std::string&)> after;
    };
    const std::vector<Case> cases = {
        {"new file", [](const Scratch& s) { return s / "new.csv"; }, true, "",
         [](const Scratch& s, const std::string& p) {
             EXPECT_EQ(contents(p), "new");
             // One entry means nothing but the target remains after the write.
             EXPECT_EQ(entries(s.dir()), 1u);
         }},
        {"regular file keeps its mode", [](const Scratch& s) {
             put(s / "old.csv", "old old old");
             ::chmod((s / "old.csv").c_str(), 0640);
             return s / "old.csv";
         }, true, "",
         [](const Scratch&, const std::string& p) {
             struct stat st {};
             ::stat(p.c_str(), &st);
             // Only the permission bits are compared, so the replaced file must carry the old
             // file's 0640.
             EXPECT_EQ(st.st_mode & 0777, 0640u);
         }},
        {"symlink: the file it names is replaced, the link stays", [](const Scratch& s) {
             put(s / "real.dxf", "before");
             fs::create_symlink("real.dxf", s / "link.dxf");
             return s / "link.dxf";
         }, true, "",
         [](const Scratch& s, const std::string& p) {
             EXPECT_TRUE(fs::is_symlink(p));
             // The link still names real.dxf, and real.dxf now holds the written text.
             EXPECT_EQ(contents(s / "real.dxf"), "new");
         }},
        {"write-protected file", [](const Scratch& s) {
             put(s / "ro.dxf", "keep");
             ::chmod((s / "ro.dxf").c_str(), 0444);
             return s / "ro.dxf";
         }, false, "書き込みが禁止されたファイルです",
         [](const Scratch&, const std::string& p) { EXPECT_EQ(contents(p), "keep"); }},
        {"missing folder", [](const Scratch& s) { return s / "nowhere/out.csv"; }, false, "がありません", {}},
        {"folder", [](const Scratch& s) {
             fs::create_directory(s / "dir");
             return s / "dir";
         }, false, "フォルダーです", {}},
        {"a stale .part beside the target is left alone", [](const Scratch& s) {
             put(s / "x.dxf.part", "someone's");
             return s / "x.dxf";
         }, true, "",
         [](const Scratch& s, const std::string&) {
             EXPECT_EQ(contents(s / "x.dxf.part"), "someone's");
             // Two entries, the .part file and the target: the writer neither reused nor removed
             // that name.
             EXPECT_EQ(entries(s.dir()), 2u);
         }},
        {"name that is not UTF-8 is written exactly", [](const Scratch& s) { return s / "\xff\x82\xa0.csv"; }, true, "",
         [](const Scratch& s, const std::string&) {
             EXPECT_TRUE(fs::exists(s / "\xff\x82\xa0.csv"));
             EXPECT_EQ(entries(s.dir()), 1u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Scratch scratch;
        const std::string path = c.make(scratch);
        if (c.written) {
            EXPECT_NO_THROW(CheckOutputPath(path));
            EXPECT_NO_THROW(WriteOutputFile(path, "new"));
        } else {
            // A refused target must fail both the check alone and the write, each with a FileError
            // naming the reason.
            for (const auto& attempt : {std::function<void()>([&] { CheckOutputPath(path); }),
                                        std::function<void()>([&] { WriteOutputFile(path, "new"); })}) {
                try {
                    attempt();
                    ADD_FAILURE() << "accepted";
                } catch (const FileError& e) {
                    EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
                    // The message must already be valid UTF-8, left unchanged by ValidUtf8,
                    // whatever bytes the path holds.
                    EXPECT_EQ(ValidUtf8(e.what()), e.what());
                }
            }
        }
        if (c.after)
            c.after(scratch, path);
    }
}

TEST(OutputFile, FifoAndDeviceAreWrittenIntoNotReplaced)
{
    const Scratch scratch;
    const std::string fifo = scratch / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string read;
    // The reader starts first: opening a FIFO for writing blocks until a reader opens it, and
    // contents returns once the writer closes.
    std::thread reader([&] { read = contents(fifo); });
    WriteOutputFile(fifo, "through the pipe");
    reader.join();
    EXPECT_EQ(read, "through the pipe");
    struct stat st {};
    // lstat looks at the path itself, showing the FIFO was written through, not replaced by a
    // regular file.
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // A null device of our own; only root may make one.
    const std::string device = scratch / "null";
    // Without the right to make the node the rest is skipped; the FIFO checks above have already
    // run.
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no device node can be made here (" << errno << ")";
    WriteOutputFile(device, "gone");
    ASSERT_EQ(::lstat(device.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(InputFile, ReadsExactNamesAndSaysWhyNot)
{
    const Scratch scratch;
    put(scratch / "\x83\x8c\x83\x93\x83\x59.zmx", "lens");  // Shift-JIS レンズ
    EXPECT_EQ(ReadFileBytes(scratch / "\x83\x8c\x83\x93\x83\x59.zmx", 100), "lens");
    // With a limit of 2 the reader returns three bytes, so a caller sees from the length that the
    // file exceeds the limit.
    EXPECT_EQ(ReadFileBytes(scratch / "\x83\x8c\x83\x93\x83\x59.zmx", 2), "len");  // one past the limit

    // why returns the refusal message, or "read" when the file was read.
    auto why = [](const std::string& path, bool regularOnly = false) {
        try {
            ReadFileBytes(path, 100, regularOnly);
        } catch (const FileError& e) {
            return std::string(e.what());
        }
        return std::string("read");
    };
    EXPECT_EQ(why(scratch / "missing"), "ファイルがありません");
    EXPECT_EQ(why(scratch.dir()), "フォルダーです");
    const std::string fifo = scratch / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // With regularOnly set, a FIFO is refused rather than read.
    EXPECT_NE(why(fifo, true).find("普通のファイルではありません"), std::string::npos);
    // Root reads regardless of permission bits, so the unreadable case runs only for other users.
    if (::geteuid() != 0) {
        put(scratch / "secret", "x");
        ::chmod((scratch / "secret").c_str(), 0);
        EXPECT_EQ(why(scratch / "secret"), "読む権限がありません");
    }
}

TEST(ValidUtf8, KeepsUtf8AndReplacesTheRest)
{
    // Each byte that does not start a complete, valid sequence becomes its own U+FFFD, the three
    // bytes EF BF BD; a NUL, kept by the explicit length 3, passes unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"レンズ.zmx", "レンズ.zmx"},
        {"\xff.csv", "\xef\xbf\xbd.csv"},
        {"\x83\x8c", "\xef\xbf\xbd\xef\xbf\xbd"},          // Shift-JIS: two stray bytes
        {"\xe3\x83", "\xef\xbf\xbd\xef\xbf\xbd"},          // cut short
        {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},          // overlong '/'
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // a surrogate
        {"\xf0\x9f\x94\xad", "\xf0\x9f\x94\xad"},          // four bytes
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ValidUtf8(in), out);
}

TEST(OutputFile, NeverReplacesAnInputHoweverItIsNamed)
{
    const Scratch s;
    put(s / "design.zmx", "design");
    // A hard link and a symlink give the design two more names; the writer must see all three as
    // the same input.
    ASSERT_EQ(::link((s / "design.zmx").c_str(), (s / "hard.zmx").c_str()), 0);
    ASSERT_EQ(::symlink((s / "design.zmx").c_str(), (s / "link.csv").c_str()), 0);
    put(s / "lens.siravox", "lens");
    // The address of owner is what SetRunInputs receives and what clears the list again below.
    static const char owner = 0;
    // The flag on each input decides whether a LensFile write may replace it: design.zmx is
    // refused in every role, lens.siravox only as Derived.
    SetRunInputs(&owner, {{s / "design.zmx", false}, {s / "lens.siravox", true}});
    const struct {
        std::string path;
        OutputRole role;
        bool refused;
    } rows[] = {
        {s / "design.zmx", OutputRole::Derived, true},
        {s / "hard.zmx", OutputRole::Derived, true},
        {s / "link.csv", OutputRole::Derived, true},
        {s / "./design.zmx", OutputRole::LensFile, true},   // a lens file over a design loses it
        {s / "lens.siravox", OutputRole::Derived, true},
        {s / "lens.siravox", OutputRole::LensFile, false},  // a lens file saved over itself
        {s / "other.csv", OutputRole::Derived, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path);
        try {
            WriteOutputFile(r.path, "out", r.role);
            EXPECT_FALSE(r.refused);
        } catch (const FileError& e) {
            EXPECT_TRUE(r.refused) << e.what();
            EXPECT_NE(std::string(e.what()).find("は入力のファイルです。別の名前を指定して下さい"), std::string::npos);
        }
    }
    // After every attempt the design still holds its original text.
    EXPECT_EQ(contents(s / "design.zmx"), "design");
    SetRunInputs(&owner, {});
    // With the inputs cleared, the same path is written normally.
    EXPECT_NO_THROW(WriteOutputFile(s / "design.zmx", "replaced"));
}

TEST(OutputFile, SameFileAndSuffixes)
{
    const Scratch s;
    put(s / "a.csv", "a");
    ASSERT_EQ(::symlink("a.csv", (s / "b.csv").c_str()), 0);
    // A symlink and its target count as the same file.
    EXPECT_TRUE(SameFile(s / "a.csv", s / "b.csv"));
    // A path through ".." back into the directory matches even though new.csv does not exist.
    EXPECT_TRUE(SameFile(s / "new.csv", s / "../" + fs::path(s.dir()).filename().string() + "/new.csv"));
    EXPECT_FALSE(SameFile(s / "a.csv", s / "new.csv"));
    // The suffix match ignores case: "x.CSV" passes for "csv".
    EXPECT_NO_THROW(CheckOutputSuffix(s / "x.CSV", {"csv"}, "CSV です"));
    EXPECT_THROW(CheckOutputSuffix(s / "x.png", {"csv"}, "CSV です"), FileError);
    EXPECT_NO_THROW(CheckOutputSuffix("/dev/null", {"csv"}, "CSV です"));  // a device takes any name
}
