// The maintenance access code. The program never holds the code itself, only
// a salted PBKDF2-HMAC-SHA256 hash of it in the settings file; the default
// hash is that of the code the radio's dealers have always used. The code is
// typed in lowercase (the Password dialog turns capitals into lowercase), so
// both hashing and checking take it in lowercase.
#pragma once

#include <optional>
#include <string>

#include "core/app/settings_store.h"

namespace tq47 {

// "pbkdf2-sha256:<iterations>:<salt hex>:<hash hex>"
extern const char* const kDefaultAccessCodeHash;

// A new salted hash of `code` with a fresh random salt; empty on failure.
std::string HashAccessCode(const std::string& code);
// The hash with a given salt (hex) and iteration count; empty on failure.
std::string HashAccessCode(const std::string& code, const std::string& saltHex, int iterations);

// True when `code` matches `storedHash`. The hashes are compared in constant
// time; a malformed stored hash matches nothing.
bool VerifyAccessCode(const std::string& code, const std::string& storedHash);

// The stored hash of the settings file, the default when there is none.
std::string StoredAccessCodeHash(const SettingsStore& store);
// Hashes `code` into the settings store; false on failure (empty code or no
// random salt). The caller flushes the store.
bool SetAccessCode(SettingsStore& store, const std::string& code);

// What typing into the lowercase-only password field leaves of `text`.
std::string LowercaseInput(const std::string& text);

// AskMaintenancePassword: maintenance mode only on a request, an entered code
// (nothing when the dialog was cancelled) and a match.
bool CheckMaintenanceRequest(bool requested, const std::optional<std::string>& entered, const SettingsStore& store);

}  // namespace tq47
