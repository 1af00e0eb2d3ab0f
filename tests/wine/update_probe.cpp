// The update's Windows half on Wine's system libraries. Without arguments: the BCrypt hasher
// against the standard vectors, fed whole and split at and around its 64-byte blocks, and the
// installer file (a fresh folder under the temporary folder, the file held against writes and
// deletion while its digest is read back, nothing left after a discard). With "untrusted"
// and a port: WinHTTP refuses the loopback server whose certificate nobody trusts. With
// "trusted", a port, the certificate (DER) and the served file's digest: the certificate is
// added to the user's root store for the request (and removed after it), and the file comes
// over WinHTTP into the installer file with the digest expected.
#include <windows.h>
#include <wincrypt.h>
#include <winhttp.h>

#include <cctype>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "launcher/download.h"
#include "launcher/fetch.h"
#include "launcher/text.h"
#include "probe_checks.h"
#include "support/log.h"
#include "win32/diagnostics_win32.h"
#include "win32/https_winhttp.h"
#include "win32/installer_win32.h"
#include "win32/sha256_bcrypt.h"
#include "win32/wide.h"

namespace {

std::string digest_of(tx::Sha256& hasher, const std::string& bytes, std::size_t piece) {
    if (!hasher.start()) return "no hash";
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const std::size_t n = bytes.size() - at < piece ? bytes.size() - at : piece;
        if (!hasher.add({reinterpret_cast<const std::uint8_t*>(bytes.data()) + at, n})) return "add failed";
    }
    const auto digest = hasher.finish();
    return digest ? tx::launcher::hex_digest(*digest) : "finish failed";
}

// The digest of a held installer file as it reads back, and how many bytes it read.
std::string held_digest(tx::InstallerFile& file, std::size_t& total) {
    tx::BcryptSha256 hasher;
    if (!hasher.start()) return "no hash";
    std::vector<std::uint8_t> piece(65536);
    total = 0;
    for (std::ptrdiff_t n; (n = file.read(piece)) > 0;) {
        hasher.add({piece.data(), static_cast<std::size_t>(n)});
        total += static_cast<std::size_t>(n);
    }
    const auto digest = hasher.finish();
    return digest ? tx::launcher::hex_digest(*digest) : "finish failed";
}

void hasher_vectors() {
    struct Vector {
        std::string text;
        const char* want;
    };
    const Vector vectors[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    tx::BcryptSha256 hasher;  // one hasher, started again for every digest
    for (const Vector& v : vectors) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{65}, std::size_t{65536},
                                        std::size_t{1} << 20}) {
            if (v.text.size() > 100000 && piece < 63) continue;
            const std::string got = digest_of(hasher, v.text, piece);
            probe::report(got == v.want,
                          "BCrypt SHA-256 of " + std::to_string(v.text.size()) + " bytes in pieces of " + std::to_string(piece),
                          got);
        }
    }
}

void installer_file() {
    const std::string body = "MZ" + std::string(200000, 'i');
    tx::TempInstallerFile file;
    probe::report(file.create("Tessellux-Setup-1.1.0.exe"), "installer file created");
    probe::report(file.write({reinterpret_cast<const std::uint8_t*>(body.data()), body.size()}), "installer file written");
    const std::wstring part = tx::widen(file.path().substr(0, file.path().size() - 4) + ".part");
    HANDLE other = CreateFileW(part.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    probe::report(other == INVALID_HANDLE_VALUE, "the part file is shared with nobody while it is written");
    if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
    probe::report(file.finish(), "installer file renamed and held");

    const std::string path = file.path();
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    const std::string temp_text = tx::narrow(std::wstring_view(temp, length));
    const std::string folder = path.substr(0, path.rfind('\\'));
    probe::report(path.starts_with(temp_text) && folder.find("Tessellux-update-") != std::string::npos &&
                      path.ends_with("\\Tessellux-Setup-1.1.0.exe"),
                  "the installer lies in a fresh folder of its own under the temporary folder", path);
    const std::wstring wide = tx::widen(path);
    HANDLE writer = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    probe::report(writer == INVALID_HANDLE_VALUE, "the held installer cannot be opened for writing");
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
    probe::report(!DeleteFileW(wide.c_str()), "the held installer cannot be deleted");
    HANDLE reader = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    probe::report(reader != INVALID_HANDLE_VALUE, "the held installer can still be opened for reading (to run it)");
    if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);

    std::size_t total = 0;
    const std::string got = held_digest(file, total);
    tx::BcryptSha256 expected;
    probe::report(total == body.size() && got == digest_of(expected, body, 4096),
                  "the held file reads back with the digest of what was written");
    file.discard();
    probe::report(GetFileAttributesW(tx::widen(folder).c_str()) == INVALID_FILE_ATTRIBUTES,
                  "a discarded installer leaves no folder behind");

    // An installer that does not start (here: not a program at all; on Windows also one whose
    // elevation the user declined) is not left in the temporary folder.
    tx::TempInstallerFile broken;
    const std::string junk(4096, 'x');
    if (!probe::report(broken.create("Tessellux-Setup-1.1.0.exe") &&
                           broken.write({reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size()}) && broken.finish(),
                       "a second installer file written and held"))
        return;
    const std::string broken_path = broken.path();
    const std::string broken_folder = broken_path.substr(0, broken_path.rfind('\\'));
    const bool started = tx::start_installer({1, broken_path, broken.release()});
    if (started) {
        probe::info("the system started a file that is no program; the folder stays with it");
    } else {
        probe::report(GetFileAttributesW(tx::widen(broken_folder).c_str()) == INVALID_FILE_ATTRIBUTES,
                      "an installer that did not start leaves no folder behind", broken_folder);
    }
}

struct Fetched {
    tx::launcher::FetchEnd end = tx::launcher::FetchEnd::Transport;
    bool got_head = false;
    unsigned status = 0;
    DWORD error = 0;
};

Fetched fetch_loopback(int port, tx::InstallerFile* into, const char* path = "/probe.bin") {
    tx::WinHttpClient client;
    tx::HttpsRequest request;
    request.address = {"localhost", static_cast<std::uint16_t>(port), path};
    request.deadline = tx::launcher::deadline_in(std::chrono::seconds(20));
    Fetched result;
    result.end = tx::launcher::fetch(
        client, request, tx::launcher::RedirectRule::SameHost,
        [&](const tx::HttpsHead& head) {
            result.got_head = true;
            result.status = head.status;
            return into == nullptr || into->create("Tessellux-Setup-9.9.9.exe");
        },
        [&](std::span<const std::uint8_t> bytes) { return into == nullptr || into->write(bytes); });
    result.error = client.last_error();
    return result;
}

void untrusted(int port) {
    const Fetched fetched = fetch_loopback(port, nullptr);
    probe::info("WinHTTP's error for the untrusted certificate: %lu", fetched.error);
    probe::report(fetched.end == tx::launcher::FetchEnd::Transport && !fetched.got_head,
                  "WinHTTP refuses the loopback server whose certificate is not trusted");
    probe::report(fetched.error == ERROR_WINHTTP_SECURE_FAILURE || fetched.error == ERROR_WINHTTP_SECURE_INVALID_CA ||
                      fetched.error == ERROR_WINHTTP_SECURE_INVALID_CERT || fetched.error == ERROR_WINHTTP_SECURE_CERT_CN_INVALID ||
                      // Wine reports a refused certificate as a failed secure channel.
                      fetched.error == ERROR_WINHTTP_SECURE_CHANNEL_ERROR,
                  "the refusal is a certificate failure", std::to_string(fetched.error));
    probe::report(tx::launcher::transport_failure(fetched.error) == tx::launcher::TransportFailure::Secure,
                  "and a check's log would call it a failed secure connection", std::to_string(fetched.error));
}

// The test's certificate in the user's root store, or out of the user's and the machine's
// root stores again. The system reads the stores when a process first checks a chain, so the
// fetch runs in a process of its own.
bool set_trust(const wchar_t* cert_path, bool trust) {
    std::ifstream in(cert_path, std::ios::binary);
    const std::vector<char> der((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PCCERT_CONTEXT cert =
        der.empty() ? nullptr
                    : CertCreateCertificateContext(X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()),
                                                   static_cast<DWORD>(der.size()));
    if (cert == nullptr) return false;
    bool ok = true;
    for (const DWORD where : {CERT_SYSTEM_STORE_CURRENT_USER, CERT_SYSTEM_STORE_LOCAL_MACHINE}) {
        HCERTSTORE store = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, where, L"Root");
        if (store == nullptr) {
            ok = false;
            continue;
        }
        if (trust && where == CERT_SYSTEM_STORE_CURRENT_USER) {
            ok = CertAddCertificateContextToStore(store, cert, CERT_STORE_ADD_REPLACE_EXISTING, nullptr) && ok;
        } else if (!trust) {
            while (PCCERT_CONTEXT found = CertFindCertificateInStore(store, X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, cert, nullptr))
                if (!CertDeleteCertificateFromStore(found)) {
                    ok = false;
                    break;
                }
        }
        CertCloseStore(store, 0);
    }
    if (!trust) {
        // And the user's registry copy by its thumbprint, which Wine keeps past the delete.
        BYTE hash[20];
        DWORD size = sizeof hash;
        if (CertGetCertificateContextProperty(cert, CERT_SHA1_HASH_PROP_ID, hash, &size)) {
            std::wstring key = L"Software\\Microsoft\\SystemCertificates\\Root\\Certificates\\";
            static constexpr wchar_t HEX[] = L"0123456789ABCDEF";
            for (DWORD i = 0; i < size; ++i) key.append({HEX[hash[i] >> 4], HEX[hash[i] & 15]});
            RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
        }
    }
    CertFreeCertificateContext(cert);
    return ok;
}

void trusted(int port, const std::string& want) {
    // A redirect that names another host is not followed, by WinHTTP or by the program.
    const Fetched away = fetch_loopback(port, nullptr, "/away");
    probe::report(away.end == tx::launcher::FetchEnd::Refused && !away.got_head,
                  "a redirect to another host is refused, not followed");
    // One on the same host is followed to the file.
    tx::TempInstallerFile file;
    const Fetched fetched = fetch_loopback(port, &file, "/here");
    probe::info("WinHTTP's error with the trusted certificate: %lu", fetched.error);
    probe::report(fetched.end == tx::launcher::FetchEnd::Done && fetched.status == 200,
                  "WinHTTP fetches from the loopback server once its certificate is trusted",
                  "status " + std::to_string(fetched.status) + ", error " + std::to_string(fetched.error));
    if (fetched.end == tx::launcher::FetchEnd::Done && file.finish()) {
        std::size_t total = 0;
        const std::string got = held_digest(file, total);
        probe::report(got == want, "the downloaded installer on disk has the served file's digest", got);
    }
    file.discard();
}

// The diagnostics report as this system builds it: the Windows version read without a
// program, and the profile path (in another letter case and in its short form), the user's
// and the computer's names taken out of the log's tail.
void report_facts() {
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    const std::wstring appdata = std::wstring(temp, length) + L"update-probe-appdata";
    _wputenv_s(L"APPDATA", appdata.c_str());
    const std::string profile = tx::narrow(_wgetenv(L"USERPROFILE") != nullptr ? _wgetenv(L"USERPROFILE") : L"");
    const std::string user = tx::narrow(_wgetenv(L"USERNAME") != nullptr ? _wgetenv(L"USERNAME") : L"");
    wchar_t computer[256];
    DWORD size = 256;
    const std::string host = GetComputerNameW(computer, &size) ? tx::narrow(std::wstring_view(computer, size)) : "";
    std::string shouted = profile;
    for (char& c : shouted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    wchar_t short_path[MAX_PATH];
    const DWORD short_length = GetShortPathNameW(tx::widen(profile).c_str(), short_path, MAX_PATH);
    const std::string short_profile = short_length > 0 && short_length < MAX_PATH ? tx::narrow(std::wstring_view(short_path, short_length)) : "";
    std::string quiet = user, forward = profile;
    for (char& c : quiet) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : forward) c = c == '\\' ? '/' : c;
    tx::log_line("probe line: " + shouted + "\\x, short " + short_profile + "\\y, on " + host + " for " + user + " alias " +
                 quiet + " at " + forward + "/z");
    const std::string report = tx::build_diagnostics_report("1.0.2", "worlds running: none\nupdate available: no");
    probe::info("report head: %s", report.substr(0, report.find('\n')).c_str());
    probe::report(report.starts_with("Tessellux 1.0.2 on Microsoft Windows [Version "),
                  "the report names the Windows version, read without cmd", report.substr(0, 80));
    const std::size_t line = report.find("probe line: ");
    probe::report(line != std::string::npos, "the report carries the log's tail");
    const std::string tail = line == std::string::npos ? std::string() : report.substr(line);
    probe::info("scrubbed: %s", tail.c_str());
    const auto absent = [&](const std::string& value) {
        return value.size() < 3 || tx::launcher::ascii_ifind(tail, value) == std::string::npos;
    };
    const bool slashed_gone = forward.size() < 3 || tx::launcher::ascii_ifind(tail, forward) == std::string::npos;
    probe::report(absent(profile) && absent(short_profile) && absent(host) && absent(user) && slashed_gone,
                  "the profile path in any case, with either slash and in its short form, the user's name in any case and "
                  "the computer's name are gone");
    std::error_code ec;
    std::filesystem::remove_all(appdata, ec);
}

// Another program posts the launcher download outcomes and failures: none of them may start
// an install or show a message, the update button stays hidden, and the launcher still
// closes on a world's request (no download runs). Waits past the first update check first.
void forged_messages() {
    HWND window = nullptr;
    for (int i = 0; i < 400 && (window = FindWindowW(L"TesselluxLauncher", nullptr)) == nullptr; ++i) Sleep(50);
    if (!probe::report(window != nullptr, "the launcher window is there")) return;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    const UINT download_message = WM_APP + 7;
    for (const LPARAM forged : {LPARAM{1}, LPARAM{2}, LPARAM{0}, (LPARAM{1} << 8) | 1, (LPARAM{0x7FFFFFFF} << 8) | 1, LPARAM{-1}})
        for (const WPARAM value : {WPARAM{100}, WPARAM{1}})
            PostMessageW(window, download_message, value, forged);
    // Diagnostics results with no send running, of any number.
    for (const WPARAM forged : {WPARAM{0}, WPARAM{1}, WPARAM{0xFFFFFFFFu}})
        PostMessageW(window, WM_APP + 8, forged, 0);
    Sleep(1500);
    HWND button = GetDlgItem(window, 110);
    probe::report(button != nullptr && !IsWindowVisible(button), "forged download messages leave the update button hidden");
    struct Found {
        DWORD pid;
        bool box = false;
    } found{pid};
    EnumWindows(
        [](HWND w, LPARAM param) -> BOOL {
            auto* f = reinterpret_cast<Found*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            wchar_t name[16]{};
            GetClassNameW(w, name, 16);
            if (owner == f->pid && std::wcscmp(name, L"#32770") == 0 && IsWindowVisible(w)) f->box = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    probe::report(!found.box, "forged download and diagnostics messages show no message box");
    probe::report(IsWindow(window) != 0, "the launcher is still open");
    // The first check runs 6 s after the window's timer started.
    Sleep(8000);
    PostMessageW(window, WM_APP + 79, 0, 0);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::printf("info update probe\n");
    std::fflush(stdout);
    if (argc >= 3 && std::wcscmp(argv[1], L"untrusted") == 0) {
        untrusted(_wtoi(argv[2]));
    } else if (argc >= 3 && (std::wcscmp(argv[1], L"trust") == 0 || std::wcscmp(argv[1], L"untrust") == 0)) {
        const bool trust = std::wcscmp(argv[1], L"trust") == 0;
        probe::report(set_trust(argv[2], trust),
                      trust ? "the test certificate is added to the user's root store" : "the test certificate is removed again");
    } else if (argc >= 2 && std::wcscmp(argv[1], L"report") == 0) {
        report_facts();
    } else if (argc >= 2 && std::wcscmp(argv[1], L"forge") == 0) {
        forged_messages();
    } else if (argc >= 4 && std::wcscmp(argv[1], L"trusted") == 0) {
        trusted(_wtoi(argv[2]), tx::narrow(argv[3]));
    } else {
        hasher_vectors();
        installer_file();
    }
    return probe::failures;
}
