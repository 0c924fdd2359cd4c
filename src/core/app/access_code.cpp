/*
 * Stores and checks the maintenance access code as a PBKDF2-HMAC-SHA256 string of the form
 * "scheme:iterations:salt hex:hash hex". SetAccessCode gets a fresh 16-byte random salt through
 * HashAccessCode, which derives the hash and formats the string. VerifyAccessCode parses a stored
 * string back, derives again with the stored salt and count, and compares the results in constant
 * time. Derive lowercases the code on both paths, so "ABC" and "abc" give the same hash. Failures
 * come back as an empty string or false; nothing is thrown.
 */
#include "core/app/access_code.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cctype>
#include <charconv>
#include <vector>

#include "core/base/text.h"

namespace tq47 {

const char* const kDefaultAccessCodeHash =
    "pbkdf2-sha256:600000:04f97dc49186c80603fc192c772a3c99:"
    "be7a1d00d2c1d988491e021ddda126295b8dd3614af4d309f81fcfb0dfc4bbc4";

namespace {

constexpr const char* kScheme = "pbkdf2-sha256";
constexpr int kIterations = 600000;  // current guidance for PBKDF2-HMAC-SHA256
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
constexpr int kMaxIterations = 10000000;  // a garbage count must not hang the check

// Two lowercase hex digits per byte, high nibble first: byte 0xA5 becomes "a5".
std::string ToHex(const unsigned char* data, std::size_t size) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        out += kHex[data[i] >> 4];
        out += kHex[data[i] & 15];
    }
    return out;
}

// Decodes the text two characters at a time. Empty or odd-length text fails, and so does any pair
// that is not wholly hex, such as "0g". `out` may be left partly filled on failure, so callers use
// it only after a true return.
bool FromHex(const std::string& hex, std::vector<unsigned char>& out) {
    if (hex.empty() || hex.size() % 2) return false;
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        const auto [ptr, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        if (ec != std::errc{} || ptr != hex.data() + i + 2) return false;
        out.push_back(static_cast<unsigned char>(value));
    }
    return true;
}

struct ParsedHash {
    int iterations = 0;
    std::vector<unsigned char> salt;
    std::vector<unsigned char> hash;
};

// Splits at every colon, so exactly four fields are required; an extra colon adds a field and the
// parse fails. The count must be all digits and lie within 1..kMaxIterations, and the hash must
// decode to exactly kHashBytes bytes. The salt only has to be non-empty, even-length hex.
bool Parse(const std::string& text, ParsedHash& parsed) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t colon; (colon = text.find(':', start)) != std::string::npos; start = colon + 1) {
        parts.push_back(text.substr(start, colon - start));
    }
    parts.push_back(text.substr(start));
    if (parts.size() != 4 || parts[0] != kScheme) return false;
    const auto [ptr, ec] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), parsed.iterations);
    if (ec != std::errc{} || ptr != parts[1].data() + parts[1].size()) return false;
    if (parsed.iterations < 1 || parsed.iterations > kMaxIterations) return false;
    return FromHex(parts[2], parsed.salt) && FromHex(parts[3], parsed.hash) && parsed.hash.size() == kHashBytes;
}

// Lowercasing here makes hashing and checking agree whatever case was typed. OpenSSL's PBKDF2
// returns 1 on success, and any other result counts as failure.
bool Derive(const std::string& code, const std::vector<unsigned char>& salt, int iterations,
            unsigned char (&out)[kHashBytes]) {
    const std::string lower = LowercaseInput(code);
    return PKCS5_PBKDF2_HMAC(lower.data(), static_cast<int>(lower.size()), salt.data(), static_cast<int>(salt.size()),
                             iterations, EVP_sha256(), kHashBytes, out) == 1;
}

std::string Format(const std::vector<unsigned char>& salt, int iterations, const unsigned char (&hash)[kHashBytes]) {
    return std::string(kScheme) + ":" + std::to_string(iterations) + ":" + ToHex(salt.data(), salt.size()) + ":" +
           ToHex(hash, kHashBytes);
}

}  // namespace

std::string LowercaseInput(const std::string& text) { return Lower(text); }

// A bad salt or an out-of-range count gives the same empty result as a failed derivation.
std::string HashAccessCode(const std::string& code, const std::string& saltHex, int iterations) {
    std::vector<unsigned char> salt;
    if (!FromHex(saltHex, salt) || iterations < 1 || iterations > kMaxIterations) return {};
    unsigned char hash[kHashBytes];
    if (!Derive(code, salt, iterations, hash)) return {};
    return Format(salt, iterations, hash);
}

std::string HashAccessCode(const std::string& code) {
    unsigned char salt[kSaltBytes];
    // When no random salt is available, the result is an empty string and nothing is hashed.
    if (RAND_bytes(salt, kSaltBytes) != 1) return {};
    return HashAccessCode(code, ToHex(salt, kSaltBytes), kIterations);
}

bool VerifyAccessCode(const std::string& code, const std::string& storedHash) {
    ParsedHash parsed;
    if (!Parse(storedHash, parsed)) return false;
    unsigned char hash[kHashBytes];
    if (!Derive(code, parsed.salt, parsed.iterations, hash)) return false;
    // CRYPTO_memcmp takes the same time wherever the bytes differ. Parse has already ensured that
    // parsed.hash holds exactly kHashBytes bytes.
    return CRYPTO_memcmp(hash, parsed.hash.data(), kHashBytes) == 0;
}

std::string StoredAccessCodeHash(const SettingsStore& store) { return ReadString(store, settings_key::AccessCode()); }

bool SetAccessCode(SettingsStore& store, const std::string& code) {
    // An empty code is refused before hashing. On any failure nothing is written, and this
    // function never flushes the store.
    if (code.empty()) return false;
    const std::string hash = HashAccessCode(code);
    if (hash.empty()) return false;
    WriteString(store, settings_key::AccessCode(), hash);
    return true;
}

bool CheckMaintenanceRequest(bool requested, const std::optional<std::string>& entered, const SettingsStore& store) {
    // Short-circuits: without a request, or with a cancelled dialog (nullopt), the store is not
    // read and PBKDF2 does not run.
    return requested && entered && VerifyAccessCode(*entered, StoredAccessCodeHash(store));
}

}  // namespace tq47
