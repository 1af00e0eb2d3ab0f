// Fakes of the update's seams: an HTTPS client that answers from a script and records what
// it was asked, and an installer file in memory that can be told to fail.
#pragma once

#include <cstdint>
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/https.h"
#include "platform/installer_file.h"

namespace testing_support {

struct ScriptedReply {
    tx::HttpsHead head{200, std::nullopt, std::nullopt};
    std::vector<std::string> pieces;        // the body, piece by piece
    std::optional<std::size_t> fail_after;  // a transport failure after this many pieces
    bool no_connection = false;             // fails before any head
    std::uint32_t error = 0;                // the client's code of its transport failure

    ScriptedReply(tx::HttpsHead head_ = {200, std::nullopt, std::nullopt}, std::vector<std::string> pieces_ = {},
                  std::optional<std::size_t> fail_after_ = std::nullopt, bool no_connection_ = false,
                  std::uint32_t error_ = 0)
        : head(std::move(head_)), pieces(std::move(pieces_)), fail_after(fail_after_), no_connection(no_connection_),
          error(error_) {}
};

class FakeHttps final : public tx::HttpsClient {
public:
    std::map<std::string, ScriptedReply> replies;  // by host + path
    std::vector<tx::HttpsRequest> asked;

    tx::HttpsEnd exchange(const tx::HttpsRequest& request, const std::function<bool(const tx::HttpsHead&)>& on_head,
                          const std::function<bool(std::span<const std::uint8_t>)>& on_body) override {
        asked.push_back(request);
        error_ = 0;
        const auto found = replies.find(request.address.host + request.address.path);
        if (found == replies.end()) return tx::HttpsEnd::Transport;
        const ScriptedReply& reply = found->second;
        const auto transport = [&] {
            error_ = reply.error;
            return tx::HttpsEnd::Transport;
        };
        if (reply.no_connection) return transport();
        if (!on_head(reply.head)) return tx::HttpsEnd::Stopped;
        for (std::size_t i = 0; i < reply.pieces.size(); ++i) {
            if (reply.fail_after && i == *reply.fail_after) return transport();
            const std::string& piece = reply.pieces[i];
            if (!on_body({reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()})) return tx::HttpsEnd::Stopped;
        }
        if (reply.fail_after && *reply.fail_after >= reply.pieces.size()) return transport();
        return tx::HttpsEnd::Done;
    }
    std::uint32_t last_error() const override { return error_; }

private:
    std::uint32_t error_ = 0;
};

class FakeInstallerFile final : public tx::InstallerFile {
public:
    bool fail_create = false, fail_write = false, fail_finish = false;
    std::string name, bytes;
    bool open = false, held = false, discarded = false;
    std::size_t read_at = 0;
    // What another program changes in the file between its writing and the check (a held
    // file cannot be changed, so a real one never sees this; the fake shows the check reads
    // the file and not the bytes it was sent).
    std::string replaced_before_check;

    bool create(std::string_view file_name) override {
        if (fail_create) return false;
        name = std::string(file_name);
        open = true;
        return true;
    }
    bool write(std::span<const std::uint8_t> data) override {
        if (fail_write || !open) return false;
        bytes.append(reinterpret_cast<const char*>(data.data()), data.size());
        return true;
    }
    bool finish() override {
        if (fail_finish || !open) return false;
        open = false;
        held = true;
        if (!replaced_before_check.empty()) bytes = replaced_before_check;
        return true;
    }
    std::ptrdiff_t read(std::span<std::uint8_t> into) override {
        if (!held) return -1;
        // Short reads, so the digest is fed in uneven pieces.
        const std::size_t n = std::min({into.size(), bytes.size() - read_at, std::size_t{1000}});
        std::copy_n(bytes.data() + read_at, n, into.data());
        read_at += n;
        return static_cast<std::ptrdiff_t>(n);
    }
    void discard() override {
        open = held = false;
        discarded = true;
        bytes.clear();
    }
    std::string path() const override { return "C:\\Temp\\fresh\\" + name; }
};

}  // namespace testing_support
