// The fuzz driver for compilers without libFuzzer: the same entry point and the same command
// line (a subset of libFuzzer's flags), fed by random mutations of the seeds instead of
// coverage. It is bounded by time and by count, so a run always ends.
//
//   fuzz_<target> [-max_total_time=S] [-runs=N] [-seed=N] [-max_len=N] [-timeout=T]
//                 [-artifact_prefix=P] <file or folder>...
//
// Every input given is run once; then, unless -runs=0 or only files were given, mutations of
// them run until S seconds (60 unless given) or N runs have passed. A sanitizer report, a
// signal or one input running longer than T seconds writes the input that caused it to
// <P>crash-<hash> (or timeout-<hash>) and ends the run.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define TX_FUZZ_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TX_FUZZ_SANITIZED 1
#endif
#endif
#ifdef TX_FUZZ_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

// The input being run and where its reproduction goes; read from the death callback and the
// signal handler, so plain storage only.
const Bytes* g_current = nullptr;
char g_artifact[4096] = "./";

std::uint64_t fnv1a(const Bytes& b) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const std::uint8_t c : b) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

// Async-signal-safe: open, write and close only, the name made by hand.
void save_input(const char* kind) {
    if (!g_current) return;
    char path[4200];
    std::size_t n = 0;
    for (const char* p = g_artifact; *p && n < 4096; ++p) path[n++] = *p;
    for (const char* p = kind; *p; ++p) path[n++] = *p;
    const std::uint64_t h = fnv1a(*g_current);
    for (int i = 15; i >= 0; --i) path[n++] = "0123456789abcdef"[(h >> (4 * i)) & 15];
    path[n] = '\0';
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    const std::uint8_t* p = g_current->data();
    std::size_t left = g_current->size();
    while (left > 0) {
        const ssize_t w = ::write(fd, p, left);
        if (w <= 0) break;
        p += w;
        left -= static_cast<std::size_t>(w);
    }
    ::close(fd);
    static const char note[] = "\nfuzz driver: the input is saved as ";
    [[maybe_unused]] ssize_t r = ::write(2, note, sizeof note - 1);
    r = ::write(2, path, n);
    r = ::write(2, "\n", 1);
}

bool g_saved = false;

void save_current() {
    if (g_saved) return;
    g_saved = true;
    save_input("crash-");
}

void on_signal(int sig) {
    save_current();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

#ifdef TX_FUZZ_SANITIZED
// GCC's UndefinedBehaviorSanitizer is a runtime of its own that never calls AddressSanitizer's
// death callback: it aborts instead, and the abort handler saves the input.
extern "C" const char* __ubsan_default_options() { return "abort_on_error=1:print_stacktrace=1"; }
#endif

void on_timeout(int) {
    static const char note[] = "\nfuzz driver: one input ran past the -timeout\n";
    [[maybe_unused]] const ssize_t r = ::write(2, note, sizeof note - 1);
    save_input("timeout-");
    ::_exit(70);
}

unsigned g_timeout = 0;  // seconds one input may run; 0 no limit

void run(const Bytes& input) {
    g_current = &input;
    // A copy of exactly the input's size, so that ASan sees a read one past the end.
    Bytes exact(input);
    if (g_timeout > 0) ::alarm(g_timeout);
    LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
    if (g_timeout > 0) ::alarm(0);
    g_current = nullptr;
}

Bytes read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fuzz driver: cannot read %s\n", path.string().c_str());
        std::exit(2);
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Values that sit at the edges parsers care about: zero, signs, the ends of the integer types
// and the floats that are not ordinary numbers.
constexpr std::uint32_t INTERESTING[] = {
    0u, 1u, 0x7Fu, 0x80u, 0xFFu, 0x7FFFu, 0x8000u, 0xFFFFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu,
    0x7F800000u /* inf */, 0xFF800000u /* -inf */, 0x7FC00000u /* NaN */, 0x7F7FFFFFu /* FLT_MAX */,
    0xFF7FFFFFu /* -FLT_MAX */, 0x00000001u /* denormal */, 0x4F000000u /* 2^31 */, 0x5F000000u /* 2^63 */,
};

class Mutator {
public:
    Mutator(std::uint64_t seed, std::size_t max_len) : rng_(seed), max_len_(max_len) {}

    // One to four edits of a copy of `base`, sometimes spliced with `other`.
    Bytes mutate(const Bytes& base, const Bytes& other, const std::vector<std::string>& words) {
        Bytes b = base;
        const int edits = 1 + static_cast<int>(below(4));
        for (int e = 0; e < edits; ++e) edit(b, other, words);
        if (b.size() > max_len_) b.resize(max_len_);
        return b;
    }

    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng_() % n); }

private:
    void edit(Bytes& b, const Bytes& other, const std::vector<std::string>& words) {
        switch (below(10)) {
            case 0:  // flip a bit
                if (!b.empty()) b[below(b.size())] ^= static_cast<std::uint8_t>(1u << below(8));
                break;
            case 1:  // a random byte
                if (!b.empty()) b[below(b.size())] = static_cast<std::uint8_t>(rng_());
                break;
            case 2:  // insert random bytes
                for (std::size_t n = 1 + below(4); n > 0; --n)
                    b.insert(b.begin() + static_cast<std::ptrdiff_t>(below(b.size() + 1)), static_cast<std::uint8_t>(rng_()));
                break;
            case 3: {  // erase a range
                if (b.empty()) break;
                const std::size_t at = below(b.size());
                const std::size_t n = 1 + below(std::min<std::size_t>(16, b.size() - at));
                b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
                break;
            }
            case 4: {  // duplicate a range in place
                if (b.empty()) break;
                const std::size_t at = below(b.size());
                const std::size_t n = 1 + below(std::min<std::size_t>(64, b.size() - at));
                const Bytes piece(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(below(b.size() + 1)), piece.begin(), piece.end());
                break;
            }
            case 5:
            case 6: {  // an interesting 1, 2 or 4 byte value, little-endian
                if (b.empty()) break;
                const std::uint32_t v = INTERESTING[below(std::size(INTERESTING))];
                const std::size_t width = std::size_t{1} << below(3);
                const std::size_t at = below(b.size());
                for (std::size_t i = 0; i < width && at + i < b.size(); ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
                break;
            }
            case 7: {  // a small step of a byte
                if (!b.empty()) b[below(b.size())] += static_cast<std::uint8_t>(below(70)) - 35;
                break;
            }
            case 8: {  // splice: the head of this input, the tail of another
                if (other.empty()) break;
                const std::size_t keep = below(b.size() + 1);
                const std::size_t from = below(other.size());
                b.resize(keep);
                b.insert(b.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
                break;
            }
            case 9: {  // a word of the seeds, written over or inserted
                if (words.empty()) break;
                const std::string& w = words[below(words.size())];
                const std::size_t at = below(b.size() + 1);
                if (below(2) == 0 && at + w.size() <= b.size()) std::copy(w.begin(), w.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
                else b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), w.begin(), w.end());
                break;
            }
        }
    }

    std::mt19937_64 rng_;
    std::size_t max_len_;
};

// The printable words of the seeds (runs of letters, digits and punctuation), a stand-in for
// the dictionary libFuzzer learns from comparisons.
std::vector<std::string> seed_words(const std::vector<Bytes>& corpus) {
    std::vector<std::string> words;
    for (const Bytes& b : corpus) {
        std::string w;
        for (const std::uint8_t c : b) {
            if (c > ' ' && c < 0x7F) {
                w.push_back(static_cast<char>(c));
                continue;
            }
            if (w.size() >= 2 && w.size() <= 32) words.push_back(w);
            w.clear();
        }
        if (w.size() >= 2 && w.size() <= 32) words.push_back(w);
    }
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

bool flag(std::string_view arg, std::string_view name, std::string_view& value) {
    if (arg.size() < name.size() + 2 || arg[0] != '-' || arg.substr(1, name.size()) != name || arg[1 + name.size()] != '=')
        return false;
    value = arg.substr(name.size() + 2);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    double max_seconds = -1.0;
    long long runs = -1;
    std::uint64_t seed = 0;
    std::size_t max_len = 4096;
    std::vector<Bytes> corpus;
    bool folders = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        std::string_view v;
        if (flag(a, "max_total_time", v)) max_seconds = std::atof(std::string(v).c_str());
        else if (flag(a, "runs", v)) runs = std::atoll(std::string(v).c_str());
        else if (flag(a, "seed", v)) seed = std::strtoull(std::string(v).c_str(), nullptr, 10);
        else if (flag(a, "timeout", v)) g_timeout = static_cast<unsigned>(std::strtoul(std::string(v).c_str(), nullptr, 10));
        else if (flag(a, "max_len", v)) max_len = std::strtoull(std::string(v).c_str(), nullptr, 10);
        else if (flag(a, "artifact_prefix", v)) std::snprintf(g_artifact, sizeof g_artifact, "%.*s", static_cast<int>(v.size()), v.data());
        else if (!a.empty() && a[0] == '-') std::fprintf(stderr, "fuzz driver: ignoring %s\n", argv[i]);
        else {
            std::error_code ec;
            if (std::filesystem::is_directory(a, ec)) {
                folders = true;
                std::vector<std::filesystem::path> files;
                for (const auto& entry : std::filesystem::directory_iterator(a, ec))
                    if (entry.is_regular_file(ec)) files.push_back(entry.path());
                std::sort(files.begin(), files.end());
                for (const auto& f : files) corpus.push_back(read_bytes(f));
            } else {
                corpus.push_back(read_bytes(a));
            }
        }
    }
    if (seed == 0) seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    if (max_seconds < 0.0) max_seconds = folders ? 60.0 : 0.0;
    if (runs < 0) runs = folders ? -1 : 0;
    if (corpus.empty()) corpus.push_back({});

#ifdef TX_FUZZ_SANITIZED
    // The sanitizer's own handlers report faults and signals; its callback saves the input.
    __sanitizer_set_death_callback(save_current);
#else
    for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, on_signal);
#endif
    std::signal(SIGABRT, on_signal);
    std::signal(SIGALRM, on_timeout);

    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    unsigned long long done = 0;
    for (const Bytes& input : corpus) {
        run(input);
        ++done;
    }
    std::fprintf(stderr, "fuzz driver: %zu inputs run (seed %llu)\n", corpus.size(), static_cast<unsigned long long>(seed));

    Mutator mutator(seed, max_len);
    const std::vector<std::string> words = seed_words(corpus);
    long long mutated = 0;
    while ((runs < 0 || mutated < runs) && (max_seconds <= 0.0 ? runs >= 0 : elapsed() < max_seconds)) {
        const Bytes& base = corpus[mutator.below(corpus.size())];
        const Bytes& other = corpus[mutator.below(corpus.size())];
        run(mutator.mutate(base, other, words));
        ++done;
        ++mutated;
    }
    std::fprintf(stderr, "Done %llu runs in %.0f second(s)\n", done, elapsed());
    return 0;
}
