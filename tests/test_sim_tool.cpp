// The simulator's command line as a user meets it: the tool itself run on bad input, which
// must end with a message that says what is wrong and a non-zero exit, never a crash (in the
// sanitizer build the tool runs under the sanitizers too), or run what it was asked.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/files.h"
#include "test_helpers.h"

#if defined(__SANITIZE_ADDRESS__)
#define SIM_TOOL_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SIM_TOOL_SANITIZED 1
#endif
#endif

namespace {

namespace fs = std::filesystem;

// A sanitizer's report ends the tool with this status, apart from every status it gives itself.
constexpr int SANITIZER_STATUS = 86;

struct Ran {
    bool exited = false;  // false: ended by a signal (an abort, a crash)
    int status = -1;
    std::string out, err;
};

// Runs the tool in `folder` with the arguments (none holds a quote), first under `ulimit -v`
// when `memory_kib` is given.
Ran run_tool(const fs::path& folder, const std::string& args, long memory_kib = 0) {
    const std::string limit = memory_kib > 0 ? "ulimit -v " + std::to_string(memory_kib) + "; " : "";
    const std::string command = "cd '" + folder.string() + "' && " + limit +
                                "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}exitcode=" + std::to_string(SANITIZER_STATUS) +
                                "\" UBSAN_OPTIONS=\"${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}exitcode=" + std::to_string(SANITIZER_STATUS) +
                                "\" exec '" TESSELLUX_SIM_TOOL "' " + args + " >out.txt 2>err.txt </dev/null";
    const int raw = std::system(command.c_str());
    Ran ran;
    ran.exited = raw != -1 && WIFEXITED(raw);
    ran.status = ran.exited ? WEXITSTATUS(raw) : -1;
    ran.out = tx::read_file(folder / "out.txt").value_or("");
    ran.err = tx::read_file(folder / "err.txt").value_or("");
    return ran;
}

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The folder every case runs in: scenarios, a plain file where a folder is asked for, and data
// folders whose garden is not one or cannot be saved.
void lay_out(const fs::path& at) {
    write(at / "one.txt", "0 open a 100 100 400 300\n");
    write(at / "bom.txt", "\xEF\xBB\xBF" "0 open a 100 100 400 300\n");
    write(at / "far.txt", "0 monitor a 0 0 1920 1080\n0 monitor b 16000000 16000000 1920 1080\n");
    write(at / "huge.txt", "0 monitor a 0 0 16384 16384\n");
    write(at / "two-8k.txt", "0 monitor a 0 0 7680 4320\n0 monitor b 7680 0 7680 4320\n");
    write(at / "span.txt", "0 monitor a -32768 -32768 1920 1080\n0 monitor b 30000 30000 1920 1080\n");
    write(at / "moved.txt", "0 monitor a -30000 0 1920 1080\n5 monitor a 30000 0 1920 1080\n5 monitor b 0 8000 1920 1080\n");
    write(at / "8k.txt", "0 monitor a 0 0 7680 4320\n");
    write(at / "paused.txt", "0 pause on\n");
    std::string many;
    for (int i = 0; i <= 1000; ++i) many += "0 open w" + std::to_string(i) + " 10 10 100 100\n";
    write(at / "many.txt", many);
    write(at / "plain", "not a folder\n");
    write(at / "rejected" / "Verdel" / "garden-0.bin", "not a garden\n");
    // A folder where the save's temporary file goes: the garden cannot be written.
    fs::create_directories(at / "unsaved" / "Verdel" / "garden-0.tmp" / "held");
}

struct Case {
    const char* args;
    int status;
    const char* err;        // a part of what the tool writes to stderr ("" for any)
    const char* out = "";   // a part of what it writes to stdout
};

}  // namespace

// Catches every way the tool met a newcomer's mistake badly: an abort on a huge desktop, an
// unknown option called a missing value, the wrong flag named, ranges that refuse what they
// offer, a count cut silently, a picture time past the run ignored, two worlds with one
// chosen at random, a byte-order mark quoted as a mistake, folders found unusable after the
// run, and world files that were rejected or not saved with nothing said and exit 0.
TEST(SimTool, BadInputEndsWithItsMessage) {
    txtest::TempFolder temp;
    lay_out(temp.path());
    const Case cases[] = {
        {"--world verdel --bogus", 2, "unknown option '--bogus'"},
        {"--world verdel -s 5", 2, "unknown option '-s'"},
        {"--world --seconds 5", 2, "--world needs a value: a world's id"},
        {"--world verdel --scenario", 2, "--scenario needs a value"},
        {"--world verdel --world fernith", 2, "--world is given twice ('verdel' and 'fernith')"},
        {"--world verdel --pictures 2.5", 2, "--pictures takes a whole number from 0 to 1000, not '2.5'"},
        {"--world verdel --every 1.5", 2, "--every takes a whole number of frames"},
        {"--world verdel --columns 0", 2, "--columns takes a whole number from 1 to 64, not '0'"},
        {"--world verdel --seconds 0", 2, "--seconds takes a number of seconds, more than 0"},
        {"--world verdel --hour 24.5", 2, "--hour takes an hour from 0 to 24, not '24.5'"},
        {"--world verdel --speed fastest", 2, "--speed takes natural, fast or demo, not 'fastest'"},
        {"--world verdel --scenario one.txt --seconds 1 --at 0.5,5", 2, "--at 5 lies past the run's end at 1 s"},
        {"--world nowhere", 1, "there is no world 'nowhere'"},
        {"--world verdel --scenario missing.txt", 1, "missing.txt: cannot be read: No such file or directory"},
        {"--world verdel --scenario far.txt", 1, "far.txt:2: a monitor lies within -32768 to 32768 pixels"},
        {"--world verdel --scenario huge.txt", 1, "huge.txt:1: the monitors at this time have 268435456 pixels"},
        {"--world verdel --scenario two-8k.txt", 1, "two-8k.txt:2: the monitors at this time have 66355200 pixels"},
        {"--world verdel --scenario span.txt", 1, "span.txt:2: the monitors span 64688 x 63848 pixels"},
        {"--world verdel --scenario moved.txt", 1, "moved.txt:3: the monitors span 61920 x 9080 pixels"},
        {"--world verdel --scenario many.txt", 1, "many.txt:1001: more than 1000 windows open at once"},
        {"--world verdel --scenario one.txt --out plain", 1, "--out plain: is not a folder"},
        {"--world verdel --scenario one.txt --out plain/sub", 1, "--out plain/sub: cannot be created (Not a directory)"},
        {"--world verdel --scenario one.txt --data plain", 1, "--data plain: is not a folder"},
        {"--world verdel --scenario one.txt --seconds 0.2 --pictures 0 --data unsaved", 1,
         "log: garden-0.bin could not be saved", "world files: 0 read, 0 rejected, 0 saved, 1 failed"},
        // What was asked for runs.
        {"--world verdel --scenario one.txt --seconds 0.2 --pictures 0 --data rejected", 0,
         "log: garden-0.bin is not a file the world can read", "world files: 1 read, 1 rejected, 1 saved, 0 failed"},
        {"--world verdel --scenario one.txt --seconds 0.2 --pictures 0 --hour 24", 0, "", "verdel: 0.2 s simulated"},
        {"--world verdel --scenario bom.txt --seconds 0.2 --pictures 0", 0, "", "verdel: 0.2 s simulated"},
        {"--world fernith --scenario one.txt --seconds 0.2 --pictures 0 --data rejected", 0, "", "fernith keeps no world files"},
        {"--world verdel --scenario one.txt --seconds 0.2 --pictures 0 --grow 2", 0,
         "growing verdel: day 1 of 2\ntessellux-sim: growing verdel: day 2 of 2\n"},
        // A paused desktop takes a frame every 250 ms: a long run that is quick to make.
        {"--world verdel --scenario paused.txt --seconds 1000 --pictures 0", 0,
         "running verdel: 100 of 1000 s\ntessellux-sim: running verdel: 200 of 1000 s\n"},
        {"--help", 0, "", "usage: tessellux-sim --world <id>"},
    };
    for (const Case& c : cases) {
        const Ran ran = run_tool(temp.path(), c.args);
        ASSERT_TRUE(ran.exited) << c.args << ": ended by a signal\n" << ran.err;
        EXPECT_EQ(ran.status, c.status) << c.args << "\n" << ran.err;
        EXPECT_NE(ran.err.find(c.err), std::string::npos) << c.args << ": stderr is\n" << ran.err;
        EXPECT_NE(ran.out.find(c.out), std::string::npos) << c.args << ": stdout is\n" << ran.out;
        if (c.status == 2) {
            EXPECT_NE(ran.err.find("usage: tessellux-sim"), std::string::npos) << c.args;
        }
    }
}

// Catches an allocation that fails mid-run ending in an abort (an uncaught std::bad_alloc)
// instead of a message: one 8K monitor, which the bounds allow, on a machine that gives the
// run less memory than it needs. The sanitizers keep their own map of memory and cannot run
// under a memory limit, so their build leaves this out.
TEST(SimTool, OutOfMemoryEndsWithAMessage) {
#ifdef SIM_TOOL_SANITIZED
    GTEST_SKIP() << "the sanitizers cannot run under a memory limit";
#endif
    txtest::TempFolder temp;
    lay_out(temp.path());
    const Ran ran = run_tool(temp.path(), "--world verdel --scenario 8k.txt --seconds 0.5 --pictures 1", 700 * 1024);
    ASSERT_TRUE(ran.exited) << ran.err;
    EXPECT_EQ(ran.status, 1) << ran.err;
    EXPECT_NE(ran.err.find("tessellux-sim: out of memory"), std::string::npos) << ran.err;
}
